// Cursor identifiers, the identifier tables of colours, cursors and character sets, the published
// properties of TFont, which control definitions stream as "Font.Name", "Font.Style" and so on, and those
// of image lists.
#include "toolkit/controls/ControlTypes.h"

#include "toolkit/classes/PropInfo.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

namespace {

// Translates cursors and character sets between numbers and names, and lists the streamed
// properties of fonts and image lists with the getter and setter of each. The two identifier
// tables each serve a pair of lookups, one per direction. RegisterControlIdentifiers ties those
// pairs, and the colour lookups, to type infos; the property tables name the same type infos,
// which is how a colour or character set property comes to be written by name. FontMetrics stands
// apart and measures a font on the screen.
constexpr TIdentMapEntry kCursors[] = {
    {crDefault, "crDefault"},
    {crArrow, "crArrow"},
    {crCross, "crCross"},
    {crIBeam, "crIBeam"},
    {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},
    {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
    {crSize, "crSize"},
    {crNone, "crNone"},
};

// The strings are the spelling that definitions hold, so changing one makes definitions that use
// it unreadable. Windows also knows the Korean set as HANGUL_CHARSET with the same value; only the
// HANGEUL spelling has an entry here.
constexpr TIdentMapEntry kCharsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// Unlike the cursor pair, these two are local to this unit and are reached from outside through
// the addresses given to RegisterIntegerConsts.
bool CharsetToIdent(Longint charset, AnsiString& ident) { return IntToIdent(charset, ident, kCharsets); }
bool IdentToCharset(std::string_view ident, Longint& charset) {
  return IdentToInt(ident, charset, kCharsets);
}

// TFont keeps its style in a set type of its own; the stream form is the published set.
TSet<TFontStyle> GetFontStyle(TFont* font) { return TSet<TFontStyle>::FromBits(font->Style().Bits()); }
// Both set types use the same bit positions, so the bits are carried over as a number, without
// mapping member by member. The cast keeps the low eight bits: 0x05 arrives as 0x05, while a
// member at bit 8 or above would be dropped.
void SetFontStyle(TFont* font, TSet<TFontStyle> value) {
  font->SetStyle(TFontStyles::FromBits(static_cast<Byte>(value.Bits())));
}

// The table of a class we do not declare: registered under TFont's class, like the tables classes
// declare for themselves. Height is stored; Size follows from it.
const TPropertyTable fontProperties{
    &TFont::ClassInfo,
    {
        detail::MakeProperty<TFont, &TFont::Charset, &TFont::SetCharset>("Charset",
                                                                         TK_TYPE(&FontCharsetTypeInfo)),
        detail::MakeProperty<TFont, &TFont::Color, &TFont::SetColor>("Color", TK_TYPE(&ColorTypeInfo)),
        detail::MakeProperty<TFont, &TFont::Height, &TFont::SetHeight>("Height"),
        detail::MakeProperty<TFont, &TFont::Name, &TFont::SetName>("Name"),
        detail::MakeProperty<TFont, &TFont::Pitch, &TFont::SetPitch>("Pitch", TK_DEFAULT(fpDefault)),
        detail::MakeProperty<TFont, &TFont::Size, &TFont::SetSize>("Size", TK_NOT_STORED),
        detail::MakeProperty<TFont, &GetFontStyle, &SetFontStyle>("Style"),
    }};

// Image lists live in the graphics unit, below the colours' identifiers; their table is declared here.
const TPropertyTable imageListProperties{
    &TCustomImageList::ClassInfo,
    {
        detail::MakeProperty<TCustomImageList, &TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy>(
            "AllocBy", TK_DEFAULT(4)),
        detail::MakeProperty<TCustomImageList, &TCustomImageList::BlendColor,
                             &TCustomImageList::SetBlendColor>("BlendColor", TK_DEFAULT(clNone),
                                                               TK_TYPE(&ColorTypeInfo)),
        detail::MakeProperty<TCustomImageList, &TCustomImageList::BkColor, &TCustomImageList::SetBkColor>(
            "BkColor", TK_DEFAULT(clNone), TK_TYPE(&ColorTypeInfo)),
        detail::MakeProperty<TCustomImageList, &TCustomImageList::DrawingStyle,
                             &TCustomImageList::SetDrawingStyle>("DrawingStyle", TK_DEFAULT(dsNormal)),
        detail::MakeProperty<TCustomImageList, &TCustomImageList::Height, &TCustomImageList::SetHeight>(
            "Height", TK_DEFAULT(16)),
        detail::MakeProperty<TCustomImageList, &TCustomImageList::ImageType, &TCustomImageList::SetImageType>(
            "ImageType", TK_DEFAULT(itImage)),
        detail::MakeProperty<TCustomImageList, &TCustomImageList::Masked, &TCustomImageList::SetMasked>(
            "Masked", TK_DEFAULT(true)),
        detail::MakeProperty<TCustomImageList, &TCustomImageList::ShareImages,
                             &TCustomImageList::SetShareImages>("ShareImages", TK_DEFAULT(false)),
        detail::MakeProperty<TCustomImageList, &TCustomImageList::Width, &TCustomImageList::SetWidth>(
            "Width", TK_DEFAULT(16)),
        detail::MakeProperty<TCustomImageList, &TCustomImageList::OnChange, &TCustomImageList::OnChange>(
            "OnChange"),
    }};

}  // namespace

// Builds a temporary font from the description, selects it into a screen device context, measures
// it, and then undoes each step in reverse. The font object itself is only read, and its own
// handle is never asked for.
TEXTMETRICW FontMetrics(const TFont* font) {
  const LOGFONTA lf = font->LogFont();
  HFONT handle = CreateFontIndirectA(&lf);
  // A null window gives the context of the whole screen, so the metrics are in pixels at screen
  // resolution.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, handle);
  // Starts zeroed, so that a measuring call that fills in nothing yields zeros and not stack
  // contents.
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The old font must go back first: GDI does not delete a font while it is selected into a device
  // context, so the temporary one would leak.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(handle);
  return metrics;
}

// Each call pairs a type info with its two lookups, name to number first and number to name
// second. The address of the type info links the parts: "Font.Color" is declared with
// ColorTypeInfo, so its value uses the colour names. Only identifiers are registered by this call;
// the property tables are constants at namespace scope, set up by their own initialisation.
void RegisterControlIdentifiers() {
  RegisterIntegerConsts(&ColorTypeInfo, &IdentToColor, &ColorToIdent);
  RegisterIntegerConsts(&CursorTypeInfo, &IdentToCursor, &CursorToIdent);
  RegisterIntegerConsts(&FontCharsetTypeInfo, &IdentToCharset, &CharsetToIdent);
}

// crSizeAll and crSize are both -22, so the number alone cannot tell which of the two names a
// definition used. Cursors that an application numbers from 1 up have no entry in the table.
bool CursorToIdent(Longint cursor, AnsiString& ident) { return IntToIdent(cursor, ident, kCursors); }
bool IdentToCursor(std::string_view ident, Longint& cursor) { return IdentToInt(ident, cursor, kCursors); }

}  // namespace tk
