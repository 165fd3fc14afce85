// The skin command message's common handler.
#include "skins/core/win32/SkinCommandHandler.h"

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Color.h"

namespace tk {

namespace {

// Serves the skin command message for one control out of its TsCommonData. HandleSkinCommand
// splits wParam into the sub-command and its argument and hands the longer jobs to the helpers
// before it. Where it returns true, message.Result holds the answer; where it returns false, the
// data may have changed already and the caller's handler goes on. Questions about what lies behind
// a see-through control climb from parent to parent by the same message, while cache resets and
// invalidations travel down to the children. Commands from a manager count only if it is the one
// the control uses.
bool CarriesPointer(Word command) {
  switch (command) {
    case CmdSetNewSkin:
    case CmdRemoveSkin:
    case CmdRefresh:
    case CmdSetSection:
    case CmdUpdateColors:
    case CmdAttachHandlers:
    case CmdGetSkinIndex:
    case CmdMouseEnter:
    case CmdMouseLeave:
    case CmdGetBackground:
    case CmdGetEditState:
    // This command and CmdGetApplication are listed for their answer: Result is an object's
    // address, while lParam is not read.
    case CmdGetCommonData:
    case CmdGetApplication:
      return true;
    default:
      return false;
  }
}

// Each of the red, green and blue bytes of `section` moved towards `parent` by `transparency` / 256 (the
// skin's formula, kept as skins were drawn against it); the fourth byte is the parent's.
Cardinal BlendTowardsParent(Cardinal section, Cardinal parent, int transparency) {
  // With section channel 200, parent channel 100 and transparency 50 the result is (51200 - 5000)
  // >> 8 = 180, not the 150 of a true halfway mix.
  Cardinal result = parent & 0xFF000000u;
  for (int channel = 0; channel < 3; ++channel) {
    const int s = ChannelOf(section, channel), p = ChannelOf(parent, channel);
    result |= Cardinal(((256 * s + transparency * (p - s)) >> 8) & 0xFF) << (8 * channel);
  }
  return result;
}

// Needs an OwnerControl; the caller checks it. For a see-through section GetControlBgColor asks
// the parent the same question, so the search climbs until a control has a colour of its own.
LRESULT BackgroundColorAnswer(TsCommonData& data) {
  TControl* owner = data.OwnerControl;
  const TsGeneralData* section = data.IsSkinned() ? data.Section() : nullptr;
  // A colour set by the user wins over the section's, just as a missing skin does.
  if (!section || data.CustomColor()) return ColorToRGB(owner->Color());
  const int transparency = section->Transparency;
  if (transparency == 0) return ColorToRGB(section->Color);
  TWinControl* parent = owner->Parent();
  if (transparency == 100) {
    if (!parent) return ColorToRGB(owner->Color());
    const TColor behind = GetControlBgColor(parent);
    // Fuchsia stands for "no colour known" here, so the parent's own Color is taken instead of
    // passing the marker on.
    return behind == clFuchsia ? ColorToRGB(parent->Color()) : behind;
  }
  // Between 1 and 99 both colours are needed; without a parent the owner's Color takes the place
  // of what lies behind.
  const TColor behind = parent ? GetControlBgColor(parent) : ColorToRGB(owner->Color());
  return BlendTowardsParent(ColorToRGB(section->Color), behind, transparency);
}

// 1 when the owner's background is not one colour; asked through the parent while it shows through.
LRESULT NonUniformAnswer(TsCommonData& data) {
  // The section is dereferenced unchecked: the caller has made sure that there is one.
  const TsGeneralData& section = *data.Section();
  TWinControl* parent = data.OwnerControl ? data.OwnerControl->Parent() : nullptr;
  if (section.Transparency > 0 && parent) {
    // A parent without a window cannot be asked, and its background then counts as one colour.
    if (!parent->HandleAllocated()) return 0;
    return SendSkinCommand(parent->Handle(), CmdHasNonUniformBg, 0) & 0x7F;
  }
  // Either percentage above zero is enough, since a gradient or a texture already varies from
  // pixel to pixel.
  if (section.GradientPercent + section.ImagePercent > 0 || data.DependsOnParentBackground()) return 1;
  const TsMaskData* border = data.BorderMask();
  // The same DrawMode bit keeps ComputePlainState from calling the control plain.
  return border && (border->DrawMode & 4) ? 1 : 0;
}

void RemoveSkin(TsCommonData& data, TsSkinManager* manager) {
  // The link is dropped only if the manager itself is going and is the one stored here; a manager
  // that merely loses its skin stays linked, ready for the next one.
  if (manager->ComponentState().Contains(csDestroying) && data.SkinManager() == manager)
    data.ForgetSkinManager();
  // With SectionIndex at -1, IsSkinned and Section report no skin from here on, so later code
  // takes its native branch.
  data.BorderMaskIndex = data.SectionIndex = data.PatternIndex = data.HotPatternIndex = -1;
  // From now on CmdIsUpdating answers 1, until CmdRefresh or another reset clears the flag.
  data.IsUpdating = true;
  if (data.CacheBitmap) data.CacheBitmap->SetSize(0, 0);
  TWinControl* windowed = data.OwnerWindowed();
  if (!windowed) return;
  // An edit gets the system's window colours back, except those marked as custom, and its frame is
  // redrawn because the border lies outside the client area.
  if (auto* edit = dynamic_cast<TCustomEdit*>(windowed)) {
    if (!data.CustomColor()) edit->SetColor(clWindow);
    if (!data.CustomFont()) edit->Font()->SetColor(clWindowText);
    if (edit->HandleAllocated()) RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return;
  }
  // Only labels placed directly on the control are reset; those deeper down belong to their own
  // parent's turn.
  for (int i = 0; i < windowed->ControlCount(); ++i)
    if (auto* label = dynamic_cast<TLabel*>(windowed->Controls(i))) label->Font()->SetColor(clWindowText);
}

// A control without a cache ends the walk: its children are not told either. Otherwise each child
// window gets the command and carries it further down through its own handler.
void ResetCache(TsCommonData& data) {
  if (!data.CacheBitmap) return;
  if (TWinControl* windowed = data.OwnerWindowed())
    for (int i = 0; i < windowed->ControlCount(); ++i)
      if (auto* child = dynamic_cast<TWinControl*>(windowed->Controls(i)); child && child->HandleAllocated())
        SendSkinCommand(child->Handle(), CmdResetCache, 0);
  data.CacheBitmap->SetSize(0, 0);
  // Both flags mark the emptied bitmap as stale, so that it is not taken for a finished picture.
  data.BackgroundChanged = true;
  data.IsUpdating = true;
}

// Marks the control's background and, if it shows its parent's, passes the news on to its
// children.
void InvalidateCommand(TsCommonData& data, bool redrawNow) {
  const bool depends = data.DependsOnParentBackground();
  data.BackgroundChanged = redrawNow || depends;
  TWinControl* windowed = data.OwnerWindowed();
  if (!windowed) return;
  // The redraw is only queued: without RDW_UPDATENOW nothing is painted inside this call.
  if (redrawNow && windowed->HandleAllocated())
    RedrawWindow(windowed->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_NOERASE | RDW_NOINTERNALPAINT | RDW_ALLCHILDREN);
  if (!depends) return;
  for (int i = 0; i < windowed->ControlCount(); ++i) {
    TControl* child = windowed->Controls(i);
    // The children get argument 0, so none of them starts a redraw of its own; a child marks its
    // background only if it depends on the parent's.
    if (!child->ComponentState().Contains(csDestroying)) SendSkinCommandToControl(child, CmdInvalidate, 0);
  }
}

}  // namespace

// The window plays no part: the sub-command alone decides.
bool SkinCommandCarriesPointer(HWND, WPARAM wParam) { return CarriesPointer(HIWORD(wParam)); }

// The data must outlive the call, as it is used throughout. Result is written only where a command
// has an answer, so a caller that gets false must not read it as one, CmdGetApplication excepted.
bool HandleSkinCommand(TMessage& message, TsCommonData* data) {
  if (!data || message.Msg != SkinCommandMessage) return false;
  const Word argument = LOWORD(message.WParam);
  auto* manager = reinterpret_cast<TsSkinManager*>(message.LParam);
  auto answer = [&](LRESULT result) {
    message.Result = result;
    return true;
  };
  switch (HIWORD(message.WParam)) {
    case CmdSetNewSkin:
      // A broadcast also reaches controls linked to another manager; they must keep their own
      // skin. GetSkinManager includes the default manager, so controls without a link of their own
      // take part.
      if (manager && manager == data->GetSkinManager()) {
        data->UpdateIndexes();
        // UpdateIndexes settles the plain state only if it finds a section; this call covers the
        // case without one.
        data->UpdatePlainState(false);
      }
      return false;
    case CmdRemoveSkin:
      if (manager && manager == data->GetSkinManager()) RemoveSkin(*data, manager);
      return false;
    case CmdRefresh:
      if (manager && manager == data->GetSkinManager()) {
        data->BackgroundChanged = true;
        // Cleared before the colours are set, which ends the waiting state that RemoveSkin leaves
        // behind.
        data->IsUpdating = false;
        data->UpdateColors(true);
        data->UpdatePlainState(false);
      }
      return false;
    case CmdIsHandled:
      return answer(1);
    case CmdSetUpdating:
      // Any argument but 1 clears the flag.
      data->IsUpdating = argument == 1;
      return false;
    case CmdSetUrgent:
      data->PaintUrgently = argument == 1;
      return false;
    case CmdIsUpdating:
      // A stale background counts as updating too, because a child would copy outdated pixels from
      // it.
      return answer(data->BackgroundChanged || data->IsUpdating ? 1 : 0);
    case CmdIsPartlyVisible:
      return answer(data->PartlyVisible ? 1 : 0);
    case CmdSectionChanged:
      // The section that changed is named nowhere in this library: only a control without a section
      // matches it.
      if (data->SkinSection().empty()) data->Invalidate(false);
      return false;
    case CmdSetSection:
      if (message.LParam)
        data->SetSkinSection(reinterpret_cast<TskSectionInfo*>(message.LParam)->SectionName);
      return false;
    case CmdBackgroundChanged:
      data->BackgroundChanged = true;
      return false;
    case CmdHasNonUniformBg:
      if (!data->Section()) return false;
      // The answer is left in lParam as well as in Result.
      message.LParam = NonUniformAnswer(*data);
      return answer(message.LParam);
    case CmdInvalidate:
      InvalidateCommand(*data, argument == 1);
      return false;
    case CmdGetBgColor:
      // BackgroundColorAnswer uses the owner without a check, so data without a control is turned
      // away here.
      if (!data->OwnerControl) return false;
      return answer(BackgroundColorAnswer(*data));
    case CmdSetPartlyVisible:
      data->PartlyVisible = true;
      return false;
    case CmdGetSkinIndex:
      if (!message.LParam) return false;
      // The index may be -1 for a control without a section; the answer is 1 all the same.
      reinterpret_cast<TskSectionInfo*>(message.LParam)->SectionIndex = data->SectionIndex;
      return answer(1);
    case CmdResetCache:
      ResetCache(*data);
      return false;
    case CmdGetBackground:
      if (!message.LParam) return false;
      data->FillBackgroundInfo(*reinterpret_cast<TsBackgroundInfo*>(message.LParam), 0);
      return answer(1);
    case CmdPlainState:
      // With 1 the state is computed anew for the whole subtree. Any other value computes it only
      // while it is pending, so repeated questions cost no more than reading the flags.
      if (message.LParam == 1)
        data->UpdatePlainState(true);
      else if (data->StateFlags == kStatePlainPending)
        data->UpdatePlainState(false);
      return answer(data->StateFlags);
    case CmdGetCommonData:
      return answer(LRESULT(data));
    case CmdSetPrintTarget:
      // A DC sets the printing flag and 0 clears it, so flag and PrintTarget change together.
      if (message.LParam)
        data->StateFlags |= kStatePrinting;
      else
        data->StateFlags &= Word(~kStatePrinting);
      data->PrintTarget = reinterpret_cast<HDC>(message.LParam);
      return answer(1);
    case CmdGetApplication:
      // Answered in Result but left to the handlers as not handled: they answer it too.
      message.Result = LRESULT(Application);
      return false;
    default:
      return false;
  }
}

}  // namespace tk
