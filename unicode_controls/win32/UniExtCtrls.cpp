// The Unicode panel, image and bevel, and TUniHintAction.
#include "unicode_controls/win32/UniExtCtrls.h"

#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/WideStreamProps.h"

namespace tk {

namespace {
// Registers the Unicode panel, image, bevel and hint action with the toolkit and supplies the few
// steps in which they differ from their base classes. The panel is the one that creates a Unicode
// window; the image swaps in a wide picture object when constructed. The three controls share the
// hint handling of UNI_CONTROL_MEMBERS, hooked up by the property and message tables here, while
// the hint action carries its wide texts through assignment and streaming itself.
const TUnitRegistration kUniExtCtrlsUnit({TUnitId::UniControls,
                                          [] {
                                            // TUniCustomPanel is left out, being only the base of
                                            // TUniPanel. The list must match the one in the
                                            // finalizer below.
                                            for (TClass c :
                                                 {&TUniPanel::ClassInfo, &TUniImage::ClassInfo,
                                                  &TUniBevel::ClassInfo, &TUniHintAction::ClassInfo})
                                              RegisterClass(c);
                                          },
                                          [] {
                                            for (TClass c :
                                                 {&TUniPanel::ClassInfo, &TUniImage::ClassInfo,
                                                  &TUniBevel::ClassInfo, &TUniHintAction::ClassInfo})
                                              UnregisterClass(c);
                                          }});
}  // namespace

// ---- TUniCustomPanel

TK_IMPLEMENT_CLASS(TUniCustomPanel, TCustomPanel)
TK_IMPLEMENT_CLASS(TUniPanel, TUniCustomPanel)
TK_PROPERTIES(TUniCustomPanel, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniCustomPanel, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

void TUniCustomPanel::CreateWindowHandle(const TCreateParams& params) {
  // No system class stands behind a panel, so the null name makes CreateUnicodeHandle skip the
  // lookup of a default procedure.
  CreateUnicodeHandle(this, params, nullptr);
}

// ---- TUniImage

TK_IMPLEMENT_CLASS(TUniImage, TImage)
TK_PROPERTIES(TUniImage, TK_PROPERTY(Picture, Picture, SetPicture),
              TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniImage, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

TUniImage::TUniImage(TComponent* owner) : TImage(owner) { ReplacePicture(std::make_unique<TUniPicture>()); }

// ---- TUniBevel

TK_IMPLEMENT_CLASS(TUniBevel, TBevel)
TK_PROPERTIES(TUniBevel, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniBevel, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

// ---- TUniHintAction

TK_IMPLEMENT_CLASS(TUniHintAction, THintAction)
TK_PROPERTIES(TUniHintAction, TK_PROPERTY(Hint, Hint, SetHint))

void TUniHintAction::Assign(TPersistent* source) {
  THintAction::Assign(source);
  AssignWideActionTexts(this, source);
}

void TUniHintAction::DefineProperties(TFiler* filer) {
  // The same two calls that UNI_CONTROL_MEMBERS gives the controls, written out because the action
  // does not use that macro.
  THintAction::DefineProperties(filer);
  DefineWideStreamProperties(filer, this);
}

}  // namespace tk
