// The action links of the Unicode controls: one per kind of the toolkit's control links, each taking the
// wide caption and hint the action means; and the routines a Unicode control uses to pick its link class
// and to take an action's wide texts.
#pragma once

#include <functional>

#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/ComboBoxEx.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/ToolBar.h"

namespace tk {

class TBasicAction;
class TControl;

// Declares a link that adds the wide caption and hint to the toolkit's link `Base`.
#define TK_UNI_ACTION_LINK(Self, Base)                 \
  class Self : public Base {                           \
    TK_CLASS(Self)                                     \
    explicit Self(TObject* client) : Base(client) {}   \
    bool IsCaptionLinked() override;                   \
    bool IsHintLinked() override;                      \
    void SetCaption(const AnsiString& value) override; \
    void SetHint(const AnsiString& value) override;    \
  };

TK_UNI_ACTION_LINK(TUniControlActionLink, TControlActionLink)
TK_UNI_ACTION_LINK(TUniWinControlActionLink, TWinControlActionLink)
TK_UNI_ACTION_LINK(TUniButtonActionLink, TButtonActionLink)
TK_UNI_ACTION_LINK(TUniListViewActionLink, TListViewActionLink)
TK_UNI_ACTION_LINK(TUniComboBoxExActionLink, TComboBoxExActionLink)
TK_UNI_ACTION_LINK(TUniSpeedButtonActionLink, TSpeedButtonActionLink)
TK_UNI_ACTION_LINK(TUniToolButtonActionLink, TToolButtonActionLink)

#undef TK_UNI_ACTION_LINK

// The Unicode link class for `control`: list view, extended combo box, speed button, tool button, button
// control, windowed control or any control, the first that fits. Asserts that it derives straight from
// `inherited`, the class the toolkit's control would use.
TActionLinkClass GetWideActionLinkClass(TControl* control, TActionLinkClass inherited);
// For an action with wide texts: the control takes its wide caption unless `checkDefaults` is on and the
// control has a caption of its own (one that is neither empty nor its name), and its wide hint unless
// `checkDefaults` is on and the control has a hint. Decided first, applied after `inherited` (the
// toolkit's ActionChange, which gives the control the action's 8-bit texts widened). Other actions: only
// `inherited`.
void WideControlActionChange(TControl* control, TObject* action, bool checkDefaults,
                             const std::function<void()>& inherited);

}  // namespace tk
