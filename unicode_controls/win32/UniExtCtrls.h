// The Unicode panel, image and bevel, and the hint action that carries a wide hint to status bars.
#pragma once

#include "toolkit/controls/Action.h"
#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Panel.h"
#include "unicode_controls/win32/UniActions.h"
#include "unicode_controls/win32/UniControlHelpers.h"
#include "unicode_controls/win32/WideCanvas.h"

namespace tk {

// A panel with a Unicode window and a wide caption, drawn wide.
class TUniCustomPanel : public TCustomPanel {
  TK_CLASS(TUniCustomPanel)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TCustomPanel)
  UNI_ACTION_MEMBERS(TCustomPanel)

  explicit TUniCustomPanel(TComponent* owner) : TCustomPanel(owner) {}

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
};

class TUniPanel : public TUniCustomPanel {
  TK_CLASS(TUniPanel)
  explicit TUniPanel(TComponent* owner) : TUniCustomPanel(owner) {}
};

// An image whose picture is a TUniPicture, with a wide hint.
class TUniImage : public TImage {
  TK_CLASS(TUniImage)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TImage)
  UNI_ACTION_MEMBERS(TImage)

  explicit TUniImage(TComponent* owner);

  TUniPicture* Picture() const { return static_cast<TUniPicture*>(TImage::Picture()); }
  void SetPicture(TPicture* value) { TImage::SetPicture(value); }
};

// A bevel with a wide hint.
class TUniBevel : public TBevel {
  TK_CLASS(TUniBevel)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TBevel)
  UNI_ACTION_MEMBERS(TBevel)

  explicit TUniBevel(TComponent* owner) : TBevel(owner) {}
};

// The hint action the Unicode application object runs for a wide application hint: status bars that know
// it take its wide Hint. Its wide texts are kept as every wide action keeps them.
class TUniHintAction : public THintAction, public IWideCaptionAction {
  TK_CLASS(TUniHintAction)
  TK_PUBLISHED_PROPERTIES
  TK_INTERFACES(THintAction, IWideCaptionAction)

  explicit TUniHintAction(TComponent* owner) : THintAction(owner) {}

  // Wide beside the 8-bit hint of the action, which follows it.
  WideString Hint() { return GetWideActionHint(this); }
  void SetHint(const WideString& value) { SetWideActionHint(this, value); }
  // The toolkit's assignment, then the wide texts.
  void Assign(TPersistent* source) override;
  void DefineProperties(TFiler* filer) override;
};

}  // namespace tk
