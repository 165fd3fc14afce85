// The identifiers of the named and system colours, and the text form of a colour for streaming.
#include "toolkit/rtl/ColorNames.h"

#include <array>

#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// Maps colours to identifiers and back by scanning one constant table from the top, so position
// decides which of two names for a colour is written, while reading accepts either. ColorToString
// and StringToColor build the text form on these lookups and fall back to a number: hexadecimal on
// output, whatever StrToInt reads on input. The lookups report a miss through their result, and
// text that is neither a name nor a number ends in StrToInt's EConvertError.
struct ColorIdent {
  TColor Color;
  std::string_view Name;
};

// Named colours first, so that a colour with two names (clSilver, clLtGray) answers with the first.
constexpr std::array kColorIdents{
    ColorIdent{clBlack, "clBlack"},
    ColorIdent{clMaroon, "clMaroon"},
    ColorIdent{clGreen, "clGreen"},
    ColorIdent{clOlive, "clOlive"},
    ColorIdent{clNavy, "clNavy"},
    ColorIdent{clPurple, "clPurple"},
    ColorIdent{clTeal, "clTeal"},
    ColorIdent{clGray, "clGray"},
    ColorIdent{clSilver, "clSilver"},
    ColorIdent{clRed, "clRed"},
    ColorIdent{clLime, "clLime"},
    ColorIdent{clYellow, "clYellow"},
    ColorIdent{clBlue, "clBlue"},
    ColorIdent{clFuchsia, "clFuchsia"},
    ColorIdent{clAqua, "clAqua"},
    ColorIdent{clWhite, "clWhite"},
    ColorIdent{clMoneyGreen, "clMoneyGreen"},
    ColorIdent{clSkyBlue, "clSkyBlue"},
    ColorIdent{clCream, "clCream"},
    ColorIdent{clMedGray, "clMedGray"},
    ColorIdent{clLtGray, "clLtGray"},
    ColorIdent{clDkGray, "clDkGray"},
    ColorIdent{clScrollBar, "clScrollBar"},
    ColorIdent{clBackground, "clBackground"},
    ColorIdent{clActiveCaption, "clActiveCaption"},
    ColorIdent{clInactiveCaption, "clInactiveCaption"},
    ColorIdent{clMenu, "clMenu"},
    ColorIdent{clWindow, "clWindow"},
    ColorIdent{clWindowFrame, "clWindowFrame"},
    ColorIdent{clMenuText, "clMenuText"},
    ColorIdent{clWindowText, "clWindowText"},
    ColorIdent{clCaptionText, "clCaptionText"},
    ColorIdent{clActiveBorder, "clActiveBorder"},
    ColorIdent{clInactiveBorder, "clInactiveBorder"},
    ColorIdent{clAppWorkSpace, "clAppWorkSpace"},
    ColorIdent{clHighlight, "clHighlight"},
    ColorIdent{clHighlightText, "clHighlightText"},
    ColorIdent{clBtnFace, "clBtnFace"},
    ColorIdent{clBtnShadow, "clBtnShadow"},
    ColorIdent{clGrayText, "clGrayText"},
    ColorIdent{clBtnText, "clBtnText"},
    ColorIdent{clInactiveCaptionText, "clInactiveCaptionText"},
    ColorIdent{clBtnHighlight, "clBtnHighlight"},
    ColorIdent{cl3DDkShadow, "cl3DDkShadow"},
    ColorIdent{cl3DLight, "cl3DLight"},
    ColorIdent{clInfoText, "clInfoText"},
    ColorIdent{clInfoBk, "clInfoBk"},
    ColorIdent{clHotLight, "clHotLight"},
    ColorIdent{clGradientActiveCaption, "clGradientActiveCaption"},
    ColorIdent{clGradientInactiveCaption, "clGradientInactiveCaption"},
    ColorIdent{clMenuHighlight, "clMenuHighlight"},
    ColorIdent{clMenuBar, "clMenuBar"},
    ColorIdent{clNone, "clNone"},
    ColorIdent{clDefault, "clDefault"},
};

}  // namespace

bool ColorToIdent(TColor color, AnsiString& ident) {
  for (const auto& entry : kColorIdents) {
    if (entry.Color == color) {
      ident = entry.Name;
      return true;
    }
  }
  // A miss leaves `ident` as the caller had it, so test the result before using it.
  return false;
}

bool IdentToColor(std::string_view ident, TColor& color) {
  for (const auto& entry : kColorIdents) {
    // The name must match in full apart from case. "clLtGray" is found here, yet its colour is
    // written back as "clSilver".
    if (SameText(entry.Name, ident)) {
      color = entry.Color;
      return true;
    }
  }
  return false;
}

AnsiString ColorToString(TColor color) {
  AnsiString ident;
  if (ColorToIdent(color, ident)) return ident;
  // Padded to eight digits: an unnamed colour of value 0x123456 becomes "$00123456", which
  // StringToColor reads back through the "$" form.
  return Format("$%.8x", {color});
}

TColor StringToColor(std::string_view s) {
  TColor color;
  // Blanks are not stripped for the name lookup, so " clRed" misses the table and then fails as a
  // number, while " $123456" is read.
  if (IdentToColor(s, color)) return color;
  // Hexadecimal text may use all 32 bits, so "$FFFFFFFF" arrives as -1; a decimal value must fit a
  // signed int.
  return StrToInt(s);
}

}  // namespace tk
