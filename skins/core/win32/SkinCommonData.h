// TsCommonData: the link of one skinned control, form or dialog to its skin manager and its section of
// the skin. It keeps the section's indexes into the manager's model (resolved on every skin, section or
// manager change, so that painting never searches names), the owner's cache bitmap and state flags, and
// answers the command message's common sub-commands (SkinCommandHandler.h) and the control messages every
// skinned control reacts to alike (SkinControlMessages.h).
//   FSkinData = Own(new TsCommonData(this, /*createCacheBmp=*/true));
//   FSkinData->ControlKind = 2;              // an edit: section "EDIT" unless SkinSection says otherwise
//   FSkinData->ApplySkin();
//   if (FSkinData->IsSkinned(false)) ... FSkinData->SkinManager()->Model().Section(FSkinData->SectionIndex)
#pragma once

#include <cstdint>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/TextGlowMask.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TControl;
class TCustomForm;
class TsSkinManager;
class TWinControl;
struct TsGeneralData;
struct TsGenState;
struct TsMaskData;

// StateFlags bits.
enum : Word {
  kStatePlainColor = 0x1,      // the control paints as one plain colour
  kStatePlainPending = 0x2,    // set by every index update until the plain state is computed
  kStatePrinting = 0x200,      // the control is being printed into PrintTarget
  kStateFormProvider = 0x400,  // the form provider's own flag
  kStateInUpdate = 0x800,      // between BeginUpdate and EndUpdate
};

// BackgroundKind bits: what the section's background depends on.
enum : std::int16_t {
  kBackgroundByWidth = 0x1,   // a gradient running across
  kBackgroundByHeight = 0x2,  // a gradient running down
  kBackgroundTexture = 0x4,   // a texture shows
};

// The lParam of CmdSetSection and CmdGetSkinIndex.
struct TskSectionInfo {
  Longint SectionIndex = -1;
  AnsiString SectionName;
  Byte Reserved = 0;
};

// What a control kind (TsCommonData::ControlKind) implies; kinds above 255 are in none of the sets.
bool KindHasNoHoverLook(Longint kind);
bool KindNeverGlows(Longint kind);
// The owner's Color and font colour follow the skin.
bool KindFollowsSkinColors(Longint kind);
// The section a control of `kind` uses when its SkinSection is empty; empty for a kind without one (the
// owner's class name is used then).
AnsiString DefaultSectionOfKind(Longint kind);

class TsCommonData;

// The section whose font colours a control's text takes: walking up from `control`'s parent past sections
// more than half transparent in `state`, the first other one when it gives its own font, else
// `defaultSection`.
int FindFontSection(TControl* control, int defaultSection, TsSkinManager* manager, int state);

class TsCommonData : public TPersistent {
  TK_CLASS(TsCommonData)
  TK_PUBLISHED_PROPERTIES

  // `owner` is the control, form provider or window handler the data belongs to (borrowed). With
  // `createCacheBmp`, an empty 32-bit cache bitmap is made at once.
  TsCommonData(TPersistent* owner, bool createCacheBmp);
  ~TsCommonData() override;

  // ---- published
  // The manager as assigned; nil means the default manager (GetSkinManager answers the one in use).
  TsSkinManager* SkinManager() const { return FSkinManager; }
  void SetSkinManager(TsSkinManager* value);
  bool IsSkinManagerStored() const { return FSkinManager != nullptr; }
  // Upper case; an empty value becomes "UNKNOWN".
  const AnsiString& SkinSection() const { return FSkinSection; }
  void SetSkinSection(const AnsiString& value);
  // The owner keeps its own Color, or its own font colour.
  bool CustomColor() const { return FCustomColor; }
  void SetCustomColor(bool value);
  bool CustomFont() const { return FCustomFont; }
  void SetCustomFont(bool value);

  // The assigned manager, else the default one; nil when there is none.
  TsSkinManager* GetSkinManager() const;
  // Lets go of an assigned manager that is being destroyed, without a word to the owner.
  void ForgetSkinManager() { FSkinManager = nullptr; }

  // ---- the section
  // A section is set and resolved, the manager and owner are not being destroyed (and, with
  // `checkActive`, the manager's skin is active). Never raises.
  bool IsSkinned(bool checkActive = false) const;
  // Resolves the section and its items again in the manager's model.
  void UpdateIndexes();
  // The indexes of SkinSection, or the default section of ControlKind when SkinSection is empty.
  void UpdateSkinSection();
  // The section resolved, handlers asked for and the owner's colours taken from the skin.
  void ApplySkin();
  // The owner's Color and font colour from the section, for kinds that follow the skin's colours.
  void UpdateColors(bool repaint);
  void UpdateBackgroundKind();
  // 0 the background is not one colour, 1 it is, 2 not known yet (the parent has no handle).
  int ComputePlainState();
  // Recomputes the plain-colour bit; with `children`, every child control recomputes its own.
  void UpdatePlainState(bool children);
  // True unless the control paints as a plain colour and is not hot.
  bool HasComplexBackground();
  // The owner shows its hot look: it has the focus, or the mouse is over a kind that has a hover look.
  bool IsHot();
  // The section with its state (Props[1] for `state` > 0 when the section has more than one state).
  const TsGeneralData* Section() const;
  const TsGenState* SectionState(int state) const;
  // The section's border mask; nil without one.
  const TsMaskData* BorderMask() const;

  // ---- updating
  void BeginUpdate();
  void EndUpdate(bool repaint);
  // Painting must wait: this control or a parent is updating.
  bool CheckUpdating();
  void RefreshUpdating(bool reset);
  void SetUpdating(bool value) { IsUpdating = value; }
  // Marks the background changed and repaints the owner (`updateNow`: at once).
  void Invalidate(bool updateNow);

  // ---- background
  // What lies behind shows through: the owner is not opaque in its skin.
  bool DependsOnParentBackground();
  // The colour the owner's background shows in `state`; `wnd` is the window asked for a parent colour
  // when the owner is not a control.
  TColor GetBackgroundColor(int state, HWND wnd);
  // The answer to CmdGetBackground: what the owner shows at `info`'s area.
  void FillBackgroundInfo(TsBackgroundInfo& info, int state, HWND wnd = nullptr);
  // The answer of what lies behind the owner (its form's or control's parent, else `wnd`'s), moved to the
  // owner's coordinates: what a see-through owner shows.
  void FillParentBackgroundInfo(TsBackgroundInfo& info, HWND wnd);
  // Makes the cache bitmap when missing and sizes it to the owner.
  void PrepareCacheBmp();
  // The widest margin of the border mask; 0 without one or when it paints nothing in state 0.
  int GetMaxBorderWidth();
  // What lies behind the owner, as the painters read it.
  void GetParentBackgroundCache(TsBackgroundCache& cache);
  // What lies behind window `wnd`.
  void GetWndParentBackgroundCache(HWND wnd, TsBackgroundCache& cache);
  // Copies `dstRect` of the cache (from `srcPos`'s top-left) into `dc`, leaving out the children of
  // `control` that paint themselves (placed at their position plus the offsets).
  void CopyCacheExcludingChildren(TControl* control, const TRect& srcPos, int offsetY, int offsetX,
                                  bool fillCorners, HDC dc, const TRect& dstRect);
  // The same for the child windows of `wnd`; a group box is left out only where it paints.
  void CopyCacheExcludingChildWindows(HWND wnd, const TRect& srcPos, int offsetY, int offsetX,
                                      bool fillCorners, HDC dc, const TRect& dstRect);

  // ---- glow
  // Shows the section's glow around the owner (or `wnd`), or hides it where it must not show.
  void ShowGlow(bool checkOnly, HWND wnd);
  void HideGlow();

  // ---- the owner
  // The owner is a form provider; its form otherwise nil.
  TCustomForm* ProviderForm() const;
  bool OwnerIsLoading() const;
  bool OwnerIsDestroying() const;
  bool OwnerIsDesigning() const;
  // The owner control as a windowed control; nil for a graphic control or no control.
  TWinControl* OwnerWindowed() const;

  // ---- fields (read and written by the handlers)
  Longint UpdateCounter = 0;
  Longint ControlHueOffset = 0;
  Longint ControlSaturation = 0;
  Longint GlowHandle = -1;
  bool IsUpdating = false;
  Longint BorderMaskIndex = -1;
  Longint SectionIndex = -1;
  Longint PatternIndex = -1;
  Longint HotPatternIndex = -1;
  bool PaintUrgently = false;
  bool BackgroundChanged = true;
  bool PartlyVisible = true;
  TControl* OwnerControl = nullptr;    // borrowed: the owner when it is a control
  TPersistent* OwnerObject = nullptr;  // borrowed: the owner given to the constructor
  TOwned<TBitmap> CacheBitmap;         // the owner's rendered image
  TsTextGlowMask TextGlow;             // the glow mask of the owner's text, kept between paints
  Longint ControlKind = 0;
  bool HasFocus = false;
  bool MouseInside = false;
  Word StateFlags = kStatePlainPending;
  std::int16_t BackgroundKind = 0;
  HDC PrintTarget = nullptr;
  TRect HorzScrollRect{}, VertScrollRect{};  // the form provider's scroll bars

 private:
  // The owner is placed (has a parent or is a form) and not loading, reading or being destroyed.
  bool OwnerIsPlaced() const;
  // CmdRefresh when the section resolved, else CmdRemoveSkin, to the owner.
  void NotifyOwnerOfSkin(TsSkinManager* manager);
  // The parent's answer to a sub-command; `none` without a parent that can answer.
  LRESULT AskParent(Word command, LRESULT none);

  AnsiString FSkinSection;
  bool FCustomFont = false;
  bool FCustomColor = false;
  TsSkinManager* FSkinManager = nullptr;  // borrowed
};

}  // namespace tk
