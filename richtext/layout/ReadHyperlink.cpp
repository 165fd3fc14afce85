// Hyperlinks read into a control's document (an RTF field, a link dropped on an editor): the control's
// OnReadHyperlink decides what the link becomes.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/ViewerHost.h"
#include "richtext/model/CustomRPItemInfo.h"

namespace tk {

void TRichPaneRPData::DoReadHyperlink(const AnsiString& target, const AnsiString& extras,
                                      TRPLoadFormat format, Longint& styleNo, TRPTag& tag,
                                      AnsiString& itemText) {
  if (!FHost->HasOnReadHyperlink())
    return TRPControlData::DoReadHyperlink(target, extras, format, styleNo, tag, itemText);
  // The handler is offered the kinds that can be links: a bullet or picture inside a link is one.
  if (styleNo == rpsnBullet) styleNo = rpsnHotspot;
  if (styleNo == rpsnPicture) styleNo = rpsnHotPicture;
  FHost->DoReadHyperlink(target, extras, format, styleNo, tag, itemText);
}

}  // namespace tk
