// The skin engine's start-up and shut-down work.
#include "skins/core/win32/SkinStartUp.h"

#include "skins/core/SkinCaptions.h"
#include "skins/core/SkinVersionSwitch.h"
#include "skins/core/YearFormat.h"
#include "skins/core/win32/ApplicationIcons.h"
#include "skins/core/win32/DefaultShadows.h"
#include "skins/core/win32/EditButtonGlyphs.h"
#include "skins/core/win32/ExcludedFormClasses.h"
#include "skins/core/win32/GlowEffects.h"
#include "skins/core/win32/HotControl.h"
#include "skins/core/win32/PostedMenuItems.h"
#include "skins/core/win32/ShellObjects.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinBroadcast.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinnedForms.h"
#include "skins/core/win32/SystemStrings.h"
#include "toolkit/controls/MessageDialog.h"

namespace tk {

namespace {

void StartSkinManager() {
  RegisterSkinLoader();
  RegisterSkinBroadcast();
  RegisterHotControl();
  LoadDefaultShadows();
  if (SkinVersionAsked()) ShowMessage(kSkinVersionText);
}

// No step of its own: the glow windows' blend record, constant from the first (their services are a
// step); the desktop window manager's functions, the layered-window ones and SetWindowTheme, bound on
// their first use (as the shell's objects, OLE and the program's icons are made on theirs); and the
// version answers, which are the toolkit's.
const TUnit kSkinUnits[] = {
    {TUnitId::SkinConstants,
     [] {
       InitSkinConstants();
       LoadCaptions();
     },
     [] { FreeCaptions(); }},
    {TUnitId::SkinGradients, &LoadGradientFill, &FreeGradientFill},
    {TUnitId::SkinGlow, &RegisterGlowEffects, &FreeGlowEffects},
    {TUnitId::SkinUser32, &LoadUser32Strings, &FreeUser32Strings},
    {TUnitId::SkinEditButtons, &LoadEditButtonGlyphs, &FreeEditButtonGlyphs},
    {TUnitId::SkinDateFormat, &InitFourDigitYear, nullptr},
    {TUnitId::SkinComctl32, &LoadComctl32String, &FreeComctl32String},
    {TUnitId::SkinShell, &StartShellObjects, &StopShellObjects},
    {TUnitId::SkinFormClasses, &MakeExcludedFormClasses, &FreeExcludedFormClasses},
    {TUnitId::SkinScrollBars, &LoadScrollBarFunctions, &FreeScrollBarFunctions},
    {TUnitId::SkinAppIcons, nullptr,
     [] {
       FreeApplicationIcons();
       ClearSkinnedForms();
       ClearPostedMenuItems();
     }},
    {TUnitId::SkinManager, &StartSkinManager, &FreeDefaultShadows},
    {TUnitId::SkinGraphics, &InitCheckBoxGlyphSize, nullptr},
    {TUnitId::SkinKernel, &LoadKernelFunctions, nullptr},
    {TUnitId::SkinCommands, &InitSkinCommandMessage, nullptr},
};

const struct TSkinUnitsRegistration {
  TSkinUnitsRegistration() {
    for (const TUnit& unit : kSkinUnits) RegisterUnit(unit);
  }
} kRegistration;

}  // namespace

std::span<const TUnit> SkinUnits() { return kSkinUnits; }

}  // namespace tk
