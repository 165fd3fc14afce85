// A skinned control's link to its manager and section: construction, the published properties, the
// section's indexes, the plain-colour state, updating and the hot look.
#include "skins/core/win32/SkinCommonData.h"

#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ScrollingWinControl.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Ties a control, or the object that provides a form's skin, to a skin manager and to one section
// of its skin. Changing the manager, the section or the skin leads to UpdateIndexes, which looks
// up the section and derives the mask, texture and plain-state values from it; painting and
// message code then read these cached results. Most methods treat a form provider apart from a
// control: ProviderForm names its form, and commands go to that form's window. BackgroundChanged
// marks the cached picture as stale and IsUpdating holds painting back. Indexes are meaningful
// only for the skin they were looked up in.
TK_IMPLEMENT_CLASS(TsCommonData, TPersistent)
TK_PROPERTIES(TsCommonData, TK_PROPERTY(CustomColor, CustomColor, SetCustomColor, TK_DEFAULT(false)),
              TK_PROPERTY(CustomFont, CustomFont, SetCustomFont, TK_DEFAULT(false)),
              TK_PROPERTY(SkinManager, SkinManager, SetSkinManager, TK_STORED(IsSkinManagerStored)),
              TK_PROPERTY(SkinSection, SkinSection, SetSkinSection))

namespace {

// The section a form provider's or control's skin is read from: the manager must have loaded one.
bool HasSections(const TsSkinManager* manager) { return manager && !manager->Model().GeneralData().empty(); }

// Accepts null, which counts as not being destroyed, so the result of a failed cast can be passed
// straight in.
bool Destroying(const TComponent* component) {
  return component && component->ComponentState().Contains(csDestroying);
}

// Starts at 0 by 0; PrepareCacheBmp gives it the control's size. The canvas handler is removed so
// that drawing into the cache raises no change notice.
TOwned<TBitmap> NewCacheBitmap() {
  TOwned<TBitmap> bmp = CreateBmp32(0, 0);
  bmp->Canvas()->OnChange = {};
  return bmp;
}

}  // namespace

// For an owner that is no control OwnerControl stays null and only OwnerObject names it, so code
// must test OwnerControl before using it.
TsCommonData::TsCommonData(TPersistent* owner, bool createCacheBmp)
    : OwnerControl(dynamic_cast<TControl*>(owner)), OwnerObject(owner) {
  if (createCacheBmp) CacheBitmap = NewCacheBitmap();
}

TsCommonData::~TsCommonData() {
  // Comes first, while the glow's number is still known; otherwise the glow would stay on the
  // screen with nobody to remove it.
  HideGlow();
  BorderMaskIndex = SectionIndex = PatternIndex = HotPatternIndex = -1;
  OwnerControl = nullptr;
  OwnerObject = nullptr;
  FSkinManager = nullptr;
}

// ---- the owner

TCustomForm* TsCommonData::ProviderForm() const {
  // Null if no provider part has registered its service or the owner provides no form; the callers
  // then go on as for an ordinary control.
  auto query = SkinManagerServices().ProviderForm;
  return query && OwnerObject ? query(OwnerObject) : nullptr;
}

bool TsCommonData::OwnerIsLoading() const {
  auto* component = dynamic_cast<const TComponent*>(OwnerObject);
  return component && component->ComponentState().Contains(csLoading);
}

bool TsCommonData::OwnerIsDestroying() const {
  return Destroying(dynamic_cast<const TComponent*>(OwnerObject));
}

bool TsCommonData::OwnerIsDesigning() const {
  auto* component = dynamic_cast<const TComponent*>(OwnerObject);
  return component && component->ComponentState().Contains(csDesigning);
}

TWinControl* TsCommonData::OwnerWindowed() const { return dynamic_cast<TWinControl*>(OwnerControl); }

// True once the control has a parent, or is itself a form, and is neither being read in nor torn
// down. Before that, a notice would reach a half-built control.
bool TsCommonData::OwnerIsPlaced() const {
  if (!OwnerControl || (!OwnerControl->Parent() && !dynamic_cast<TCustomForm*>(OwnerControl))) return false;
  const TComponentState state = OwnerControl->ComponentState();
  return !state.Contains(csLoading) && !state.Contains(csReading) && !state.Contains(csDestroying);
}

// Needs a non-null OwnerControl, which OwnerIsPlaced guarantees to the callers. Perform hands the
// command straight to the control, so this works before its window exists.
void TsCommonData::NotifyOwnerOfSkin(TsSkinManager* manager) {
  const bool skinned = HasSections(manager) && SectionIndex >= 0;
  OwnerControl->Perform(SkinCommandMessage, SkinCommandParam(skinned ? CmdRefresh : CmdRemoveSkin),
                        LPARAM(manager));
}

// `none` lets the caller tell "there is no parent window to ask" from an answer: ComputePlainState
// passes 2 for it, CheckUpdating 0.
LRESULT TsCommonData::AskParent(Word command, LRESULT none) {
  TWinControl* parent = OwnerControl ? OwnerControl->Parent() : nullptr;
  if (!parent || !parent->HandleAllocated()) return none;
  return SendSkinCommand(parent->Handle(), TSkinCommand(command), 0);
}

// ---- published

TsSkinManager* TsCommonData::GetSkinManager() const { return FSkinManager ? FSkinManager : DefaultManager; }

void TsCommonData::SetSkinManager(TsSkinManager* value) {
  // The default manager is stored as null, so the control follows along if another manager becomes
  // the default.
  TsSkinManager* stored = value == DefaultManager ? nullptr : value;
  if (stored == FSkinManager) return;
  FSkinManager = stored;
  // While the owner is loading only the link is kept; the section may not have been read yet.
  if (OwnerIsLoading()) return;
  // nil goes back to the default manager, whose skin the owner takes then.
  TsSkinManager* used = GetSkinManager();
  // Looked up before the owner is notified, because NotifyOwnerOfSkin chooses between refresh and
  // removal by SectionIndex.
  if (HasSections(used))
    UpdateIndexes();
  else
    SectionIndex = -1;
  if (ProviderForm()) return;
  if (OwnerIsPlaced()) NotifyOwnerOfSkin(used);
}

void TsCommonData::SetSkinSection(const AnsiString& value) {
  // Names are kept in upper case, so "Button" and "BUTTON" are the same section and setting one
  // after the other does nothing. An empty name is stored as "UNKNOWN".
  const AnsiString upper = value.empty() ? AnsiString("UNKNOWN") : UpperCase(value);
  if (upper == FSkinSection) return;
  FSkinSection = upper;
  TsSkinManager* manager = GetSkinManager();
  if (HasSections(manager))
    UpdateIndexes();
  else
    SectionIndex = -1;
  // A provider is only marked as stale; its form gets no command from here.
  if (ProviderForm()) {
    BackgroundChanged = true;
    return;
  }
  if (!OwnerIsPlaced()) return;
  // Inside an update the notice is held back, though the indexes are already new.
  if (!IsUpdating) NotifyOwnerOfSkin(manager);
  // A glow on show was made for the old section's name and margin.
  HideGlow();
}

void TsCommonData::SetCustomColor(bool value) {
  if (value == FCustomColor) return;
  FCustomColor = value;
  // Switching the flag off brings the section's colour back at once; switching it on leaves the
  // present colour and only repaints.
  if (OwnerObject && !OwnerIsLoading()) UpdateColors(true);
}

void TsCommonData::SetCustomFont(bool value) {
  if (value == FCustomFont) return;
  FCustomFont = value;
  if (OwnerObject && !OwnerIsLoading()) UpdateColors(true);
}

// ---- the section

bool TsCommonData::IsSkinned(bool checkActive) const {
  try {
    TsSkinManager* manager = GetSkinManager();
    if (FSkinSection.empty() || !manager || Destroying(manager)) return false;
    // The index is checked against the model now in use, since a new skin may have fewer sections
    // than the one it came from.
    if (!manager->Model().IsValidSectionIndex(SectionIndex) || OwnerIsDestroying()) return false;
    // The skin's own Active flag counts only on request, so a control can already be skinned while
    // a new skin is still being brought in.
    return !checkActive || manager->CommonSkinData().Active;
  } catch (...) {
    return false;  // a half-destroyed owner or manager: not skinned
  }
}

const TsGeneralData* TsCommonData::Section() const {
  TsSkinManager* manager = GetSkinManager();
  if (!manager || !manager->Model().IsValidSectionIndex(SectionIndex)) return nullptr;
  // Points into the manager's model, so it must be fetched again after a skin change, not kept.
  return &manager->Model().GeneralData()[size_t(SectionIndex)];
}

const TsGenState* TsCommonData::SectionState(int state) const {
  const TsGeneralData* section = Section();
  if (!section) return nullptr;
  // There are two looks: state 0 takes the first, while 1, 2 and higher all take the second,
  // provided the section has more than one state.
  return &section->Props[state > 0 && section->States > 1 ? 1 : 0];
}

const TsMaskData* TsCommonData::BorderMask() const {
  TsSkinManager* manager = GetSkinManager();
  if (!manager || !manager->Model().IsValidMaskIndex(BorderMaskIndex)) return nullptr;
  return &manager->Model().Masks()[size_t(BorderMaskIndex)];
}

void TsCommonData::UpdateIndexes() {
  // Everything derived from the old section is dropped first, even if the same name is found
  // again.
  BackgroundChanged = true;
  TextGlow.Clear();
  TsSkinManager* manager = GetSkinManager();
  // The manager's own Active, not its skin's: a new skin goes out to the windows before the skin is
  // marked active, and each must find its section in it then.
  const bool active = manager && manager->Active();
  // Must precede the rest: UpdateBackgroundKind, Section and the texture lookups all go by this
  // index.
  SectionIndex = active ? manager->Model().GetSectionIndex(FSkinSection) : -1;
  UpdateBackgroundKind();
  StateFlags = kStatePlainPending;
  if (const TsGeneralData* section = Section()) {
    const TsSkinModel& model = manager->Model();
    // Set before UpdatePlainState, which reads the border mask through it.
    BorderMaskIndex = section->BordersMaskIndex;
    PatternIndex = model.GetTextureIndex(SectionIndex, FSkinSection, "PATTERN");
    HotPatternIndex = model.GetTextureIndex(SectionIndex, FSkinSection, "HOTPATTERN");
    UpdatePlainState(false);
  } else {
    // An index of the previous skin would name another item of the next one.
    BorderMaskIndex = PatternIndex = HotPatternIndex = -1;
  }
}

void TsCommonData::UpdateSkinSection() {
  // A name already chosen is kept and merely looked up again. Otherwise the control's kind
  // supplies the name, and failing that the owner's class name.
  if (!FSkinSection.empty()) return UpdateIndexes();
  AnsiString section = DefaultSectionOfKind(ControlKind);
  if (section.empty() && OwnerObject) section = OwnerObject->ClassName();
  SetSkinSection(section);
}

void TsCommonData::ApplySkin() {
  UpdateSkinSection();
  if (!IsSkinned() || !OwnerIsPlaced()) return;
  // Asked before the colours are set, and only for windowed controls, as the handler is attached
  // to a window.
  if (OwnerWindowed()) RequestSkinHandler(OwnerControl);
  UpdateColors(false);
}

void TsCommonData::UpdateColors(bool repaint) {
  // Some kinds of control keep their own colours; for them not even the repaint at the end
  // happens.
  if (!IsSkinned() || !OwnerControl || !KindFollowsSkinColors(ControlKind)) return;
  if (TWinControl* windowed = OwnerWindowed(); windowed && !windowed->HandleAllocated()) return;
  const TsGeneralData& section = *Section();
  // The hue is turned first and the saturation applied to the result, as for both the background
  // and the font.
  auto turned = [&](TColor color) {
    return ApplySaturation(ChangeColorHue(ControlHueOffset, color), ControlSaturation);
  };
  if (!FCustomColor) {
    const TColor color = turned(section.Color);
    // Setting an equal colour is avoided, because a control may answer any assignment with a
    // repaint.
    if (OwnerControl->Color() != color) OwnerControl->SetColor(color);
  }
  if (!FCustomFont) {
    const TColor color = turned(section.Props[0].FontColor[0]);
    if (OwnerControl->Font()->Color() != color) OwnerControl->Font()->SetColor(color);
  }
  if (repaint) Invalidate(false);
}

// Notes which changes of size alter the background: a vertical gradient depends on the height, a
// horizontal one on the width, triangles on both. A section with a texture and a vertical gradient
// gets kBackgroundTexture and kBackgroundByHeight together.
void TsCommonData::UpdateBackgroundKind() {
  BackgroundKind = 0;
  const TsGeneralData* section = Section();
  if (!section) return;
  if (section->ImagePercent != 0) BackgroundKind |= kBackgroundTexture;
  if (section->GradientPercent == 0 || section->GradientArray->empty()) return;
  // Only the first gradient entry is looked at; a mode not listed adds no flag.
  switch (TsGradientMode(section->GradientArray->front().Mode)) {
    case TsGradientMode::Vertical:
      BackgroundKind |= kBackgroundByHeight;
      break;
    case TsGradientMode::Horizontal:
      BackgroundKind |= kBackgroundByWidth;
      break;
    case TsGradientMode::Triangles:
      BackgroundKind |= kBackgroundByWidth | kBackgroundByHeight;
      break;
  }
}

// ---- the plain-colour state

int TsCommonData::ComputePlainState() {
  TsSkinManager* manager = GetSkinManager();
  const TsGeneralData* section = Section();
  // The result is 1 for one plain colour, 0 for anything else and 2 for "cannot be told yet".
  // Without a skin the control counts as plain.
  if (!manager || !section) return 1;
  const TsSkinModel& model = manager->Model();
  if (const TsMaskData* border = BorderMask()) {
    // Left and right borders of 15 each make 30 and still pass; 15 and 16 make 31 and rule the
    // control out. Top and bottom are judged the same way.
    if ((border->DrawMode & 4) || border->BorderLeft + border->BorderRight > 30 ||
        border->BorderTop + border->BorderBottom > 30)
      return 0;
  }
  if (section->Transparency == 100) {
    // Masked whole tiles leave holes in the control's own image.
    if (model.IsValidMaskIndex(section->TextureIndex) &&
        model.Masks()[size_t(section->TextureIndex)].DrawMode == 10)
      return 0;
    if (!OwnerControl || !OwnerControl->Parent()) return 0;
    // A fully transparent control looks like its parent, so the parent's answer is taken over; 2
    // comes back while the parent has no window.
    return int(AskParent(CmdPlainState, 2));
  }
  // A partly transparent section mixes in the parent, so it is never plain, whatever the parent
  // looks like.
  if (section->Transparency != 0 || section->ImagePercent != 0 || section->GradientPercent != 0) return 0;
  if (auto showsPicture = SkinManagerServices().ProviderShowsPicture;
      showsPicture && ProviderForm() && showsPicture(OwnerObject))
    return 0;
  // One valid corner picture is enough to break the single colour.
  for (Longint corner :
       {section->ImgTopLeft, section->ImgTopRight, section->ImgBottomLeft, section->ImgBottomRight})
    if (model.IsValidMaskIndex(corner)) return 0;
  return 1;
}

void TsCommonData::UpdatePlainState(bool children) {
  // Cleared first, so a control whose state stays undecided is treated as not plain, the slower
  // but correct way to paint.
  StateFlags &= Word(~kStatePlainColor);
  if (TCustomForm* form = ProviderForm()) {
    // An MDI form is not marked plain even if its section is.
    if (ComputePlainState() == 1 && form->FormStyle() != fsMDIForm) StateFlags |= kStatePlainColor;
    StateFlags &= Word(~kStatePlainPending);
    return;
  }
  // Only these containers are judged; for other controls the plain flag stays off and the pending
  // flag is left as it was.
  if (dynamic_cast<TPanel*>(OwnerControl) || dynamic_cast<TScrollingWinControl*>(OwnerControl) ||
      dynamic_cast<TPageControl*>(OwnerControl)) {
    const int plain = ComputePlainState();
    // With 2 the pending flag survives, so the next CmdPlainState tries again, perhaps with a
    // parent window by then.
    if (plain != 2) {
      if (plain == 1) StateFlags |= kStatePlainColor;
      StateFlags &= Word(~kStatePlainPending);
    }
  }
  if (!children) return;
  // Runs after the control's own state is settled, because transparent children ask their parent
  // for it. Each child repeats this for its own children through the command handler.
  if (TWinControl* windowed = OwnerWindowed())
    for (int i = 0; i < windowed->ControlCount(); ++i)
      SendSkinCommandToControl(windowed->Controls(i), CmdPlainState, 1);
}

// A hot control counts as complex even if its section is plain, since its hot look may differ from
// the plain colour.
bool TsCommonData::HasComplexBackground() { return !(StateFlags & kStatePlainColor) || IsHot(); }

bool TsCommonData::IsHot() {
  // Tested before everything else, so a disabled control or one being designed is not hot even
  // with the focus or the mouse on it.
  if (OwnerControl && (!OwnerControl->Enabled() || OwnerIsDestroying() || OwnerIsDesigning())) return false;
  if (HasFocus) return true;
  // The system's focus is asked as well, for when HasFocus is not set; a panel holding the focus
  // does not turn hot by this.
  if (TWinControl* windowed = OwnerWindowed(); windowed && windowed->HandleAllocated() &&
                                               GetFocus() == windowed->Handle() &&
                                               !dynamic_cast<TCustomPanel*>(windowed))
    return true;
  return MouseInside && !KindHasNoHoverLook(ControlKind);
}

// ---- updating

void TsCommonData::BeginUpdate() {
  // Calls may be nested, and each needs its EndUpdate: the counter decides which one is the last.
  ++UpdateCounter;
  IsUpdating = true;
  StateFlags |= kStateInUpdate;
  if (TCustomForm* form = ProviderForm()) {
    if (form->HandleAllocated()) SendSkinCommand(form->Handle(), CmdBeginUpdate, 0);
  } else if (OwnerControl) {
    OwnerControl->Perform(SkinCommandMessage, SkinCommandParam(CmdBeginUpdate), 0);
  }
}

void TsCommonData::EndUpdate(bool repaint) {
  --UpdateCounter;
  IsUpdating = false;
  StateFlags &= Word(~kStateInUpdate);
  // After two BeginUpdate calls the first EndUpdate leaves the counter at 1 and stops here; the
  // second reaches 0, sends CmdEndUpdate and repaints if asked.
  if (UpdateCounter > 0) return;
  if (TCustomForm* form = ProviderForm()) {
    if (form->HandleAllocated()) SendSkinCommand(form->Handle(), CmdEndUpdate, 0);
  } else if (OwnerControl) {
    OwnerControl->Perform(SkinCommandMessage, SkinCommandParam(CmdEndUpdate), 0);
  }
  if (repaint) Invalidate(false);
}

bool TsCommonData::CheckUpdating() {
  TsSkinManager* manager = GetSkinManager();
  // Without a manager, or with one being designed, painting does not wait.
  if (!manager || manager->ComponentState().Contains(csDesigning)) return false;
  // A plain control needs no pixels from its parent, so only its own flag counts.
  if ((StateFlags & kStatePlainColor) || OwnerIsDestroying()) return IsUpdating;
  if (IsUpdating) return true;
  if (TCustomForm* form = ProviderForm()) {
    TWinControl* parent = form->Parent();
    return parent && parent->HandleAllocated() && SendSkinCommand(parent->Handle(), CmdIsUpdating, 0) == 1;
  }
  // A control that may show its parent has to wait for it. Only the direct parent is asked, and 0
  // stands in for a missing one.
  return AskParent(CmdIsUpdating, 0) == 1;
}

// Without `reset` the flag can only be raised; with it, an old wait is dropped and the parent's
// state decides afresh.
void TsCommonData::RefreshUpdating(bool reset) {
  if (reset) IsUpdating = false;
  if (CheckUpdating()) IsUpdating = true;
}

void TsCommonData::Invalidate(bool updateNow) {
  if (OwnerIsLoading() || OwnerIsDestroying()) return;
  // Set even if no window exists yet, so the first painting builds the cache anew.
  BackgroundChanged = true;
  constexpr UINT kRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
  if (TCustomForm* form = ProviderForm()) {
    if (form->HandleAllocated()) RedrawWindow(form->Handle(), nullptr, nullptr, kRedraw);
  } else if (TWinControl* windowed = OwnerWindowed()) {
    if (windowed->HandleAllocated())
      RedrawWindow(windowed->Handle(), nullptr, nullptr, kRedraw | (updateNow ? RDW_UPDATENOW : 0));
  } else if (OwnerControl && OwnerControl->Parent() && OwnerControl->Parent()->HandleAllocated()) {
    OwnerControl->Repaint();
  }
}

// ---- the cache

void TsCommonData::PrepareCacheBmp() {
  // Can be called before each painting: what already fits is kept, and only the size follows the
  // control.
  if (!CacheBitmap) CacheBitmap = NewCacheBitmap();
  if (CacheBitmap->PixelFormat() != pf32bit) CacheBitmap->SetPixelFormat(pf32bit);
  CacheBitmap->SetHandleType(bmDIB);
  // Negative sizes are raised to 0. Without a control the size stays as it is and is up to the
  // caller.
  if (OwnerControl)
    CacheBitmap->SetSize(std::max(OwnerControl->Width(), 0), std::max(OwnerControl->Height(), 0));
}

int TsCommonData::GetMaxBorderWidth() {
  const TsMaskData* border = BorderMask();
  // A valid border mask also proves that there is a manager, so it is used below without a test.
  if (!border || (border->DrawMode & 2)) return 0;
  const TsSkinModel& model = GetSkinManager()->Model();
  // The widest side counts for all four: widths of 3, 5, 3 and 4 give 5.
  return int(std::max({model.GetMaskWidthLeft(BorderMaskIndex), model.GetMaskWidthTop(BorderMaskIndex),
                       model.GetMaskWidthRight(BorderMaskIndex), model.GetMaskWidthBottom(BorderMaskIndex)}));
}

// ---- glow

void TsCommonData::HideGlow() {
  // A negative number means that no glow is shown, so repeated calls do no harm.
  if (GlowHandle < 0) return;
  // A number whose glow went with all the others names nothing any more, and is dropped all the same.
  if (auto hide = SkinManagerServices().HideGlowEffect) hide(GlowHandle);
  GlowHandle = -1;
}

void TsCommonData::ShowGlow(bool checkOnly, HWND wnd) {
  TsSkinManager* manager = GetSkinManager();
  const TsGeneralData* section = Section();
  auto show = SkinManagerServices().ShowGlowEffect;
  if (!manager || !manager->Effects()->AllowGlowing() || !section || section->Glow < 1) return;
  if (OwnerControl) {
    // The glow goes as soon as the mouse leaves or the left button is pressed, before any look at
    // the form.
    if (!MouseInside || OwnerControl->ControlState().Contains(csLButtonDown) ||
        (checkOnly && GlowHandle >= 0)) {
      HideGlow();
      return;
    }
    // For an MDI child the main form's window is handed on in place of the child's.
    TCustomForm* form = OwnerControl->GetParentForm();
    if (form && form->FormStyle() == fsMDIChild && Application && Application->MainForm())
      form = Application->MainForm();
    // A glow already shown is kept, so at most one belongs to this object and its number is not
    // overwritten.
    if (GlowHandle >= 0 || !show || !form || !form->HandleAllocated()) return;
    const TPoint origin = OwnerControl->ClientToScreen(TPoint{0, 0});
    const TRect controlRect = Bounds(origin.X, origin.Y, OwnerControl->Width(), OwnerControl->Height());
    // What the ancestors' client areas leave visible of the control.
    TRect visible = controlRect;
    // A control from x = 90 to 130 in a parent whose client area ends at 100 stays visible from 90
    // to 100. Every ancestor may cut off more, so the walk goes to the top.
    for (TWinControl* parent = OwnerControl->Parent(); parent; parent = parent->Parent()) {
      const TPoint p = parent->ClientToScreen(TPoint{0, 0});
      IntersectRect(visible, visible, Bounds(p.X, p.Y, parent->ClientWidth(), parent->ClientHeight()));
    }
    // The number is the only way to remove the glow later; HideGlow passes it back.
    GlowHandle =
        show(controlRect, visible, FSkinSection, manager, form->Handle(), 0, section->GlowMargin, "GLOW");
  } else if (wnd) {
    if (checkOnly && GlowHandle >= 0) return HideGlow();
    if (GlowHandle >= 0 || !show) return;
    RECT r;
    GetWindowRect(wnd, &r);
    // A bare window has no ancestors to walk here, so its whole rectangle serves as the visible
    // part too.
    const TRect windowRect{r.left, r.top, r.right, r.bottom};
    GlowHandle = show(windowRect, windowRect, FSkinSection, manager, wnd, 0, section->GlowMargin, "GLOW");
  }
}

}  // namespace tk
