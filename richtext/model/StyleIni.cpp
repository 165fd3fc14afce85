// INI storage of text styles, paragraph styles and their parts: keys from the caller's pattern, integers
// written only when they differ from their defaults, Booleans as "Yes" and "No".
#include "richtext/model/StyleIni.h"

#include <algorithm>

#include "richtext/model/ParaStyle.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/classes/CustomIniFile.h"
#include "toolkit/rtl/AnsiStrings.h"

namespace tk {

// Stores styles in an INI section and reads them back. Each SaveToINI and LoadFromINI wraps file,
// section and key pattern in a TIniKeys, which builds a key by putting a word in place of the
// first "%s"; a pattern without one comes back unchanged. Derived styles run the inherited method
// first and then add their own keys under the same pattern, while borders, backgrounds and tabs
// get a nested pattern. Values equal to their default are mostly not written, so the default in a
// save method must match the one in its load method. Loading also forces many numbers into a valid
// range.
AnsiString IniKey(std::string_view keyFormat, std::string_view word) {
  AnsiString key(keyFormat);
  const size_t p = key.find("%s");
  if (p != AnsiString::npos) key.replace(p, 2, word);
  return key;
}

// A skipped value comes back only through the default of the reading side. Changing def here or in
// a caller without changing the reader alters what a file means.
void IniWriteIntegerIfChanged(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                              Longint value, Longint def) {
  if (value != def) ini->WriteInteger(section, key, value);
}

void IniWriteBooleanIfChanged(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                              bool value, bool def) {
  if (value != def) ini->WriteString(section, key, value ? "Yes" : "No");
}

// The default takes the same path as stored text, as "Yes" or "No". Letter case does not matter,
// but any other text, such as "1" or "True", reads as false.
bool IniReadBoolean(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key, bool def) {
  return AnsiUpperCase(ini->ReadString(section, key, def ? "Yes" : "No")) == "YES";
}

// A text of 1200 characters gives chunks of 500, 500 and 200 under the numbers 0, 1 and 2.
void IniWriteLongString(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                        std::string_view value) {
  // Reading goes by chunk number and not by length, so texts stored with another chunk size still
  // load.
  constexpr size_t kChunk = 500;
  for (size_t i = 0, n = 0; i < value.size(); i += kChunk, ++n)
    ini->WriteString(section, key + "_" + std::to_string(n), AnsiString(value.substr(i, kChunk)));
}

AnsiString IniReadLongString(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key) {
  AnsiString r;
  for (size_t n = 0;; ++n) {
    const AnsiString chunk = ini->ReadString(section, key + "_" + std::to_string(n), "");
    if (chunk.empty()) return r;
    r += chunk;
  }
}

// Defined here because the header only forward-declares TCustomIniFile.
Longint TIniKeys::ReadInt(std::string_view word, Longint def) const {
  return Ini->ReadInteger(Section, Key(word), def);
}

// The name is written even when it equals the loader's default, as that default differs between
// text and paragraph styles. Standard is stored as 1 or 0, unlike the other Booleans, and
// LoadBaseKeys reads it as a number.
void SaveBaseKeys(const TIniKeys& k, const TCustomRPInfo& s) {
  k.Ini->WriteString(k.Section, k.Key("StyleName"), s.StyleName);
  k.Int("BaseStyleNo", s.BaseStyleNo, -1);
  k.Int("Standard", s.Standard ? 1 : 0, 1);
}

// A BaseStyleNo of -1 means no base. The index is not compared with the size of a collection,
// which is not known here; TRPStyle::SaveCSSToStream makes that test before using it.
void LoadBaseKeys(const TIniKeys& k, TCustomRPInfo& s, const char* defaultName) {
  s.StyleName = k.Ini->ReadString(k.Section, k.Key("StyleName"), defaultName);
  s.BaseStyleNo = k.ReadInt("BaseStyleNo", -1);
  s.Standard = k.ReadInt("Standard", 1) != 0;
}

void TCustomRPFontInfo::SaveToINI(TCustomIniFile* ini, const AnsiString& section,
                                  const AnsiString& keyFormat) {
  // TIniKeys keeps a reference to the section and a view of the pattern, so both must outlive it.
  const TIniKeys k{ini, section, keyFormat};
  SaveBaseKeys(k, *this);
  ini->WriteString(section, k.Key("Name"), FontName);
  // Written for either value, because LoadFromINI treats a missing key as "not stated" and not as
  // "No".
  ini->WriteString(section, k.Key("Jump"), Jump ? "Yes" : "No");
  k.Int("Size", Size, 10);
  k.Int("Color", Color, clWindowText);
  k.Int("BackColor", BackColor, clNone);
  k.Int("HoverBackColor", HoverBackColor, clNone);
  k.Int("HoverColor", HoverColor, clNone);
  k.Int("JumpCursor", JumpCursor, crJump);
  k.Int("Charset", Charset, 1);
  k.Int("CharScale", CharScale, 100);
  k.Int("CharSpacing", CharSpacing, 0);
  k.Int("BiDiMode", BiDiMode, 0);
  k.Bool("Bold", Style.Contains(fsBold), false);
  k.Bool("Underline", Style.Contains(fsUnderline), false);
  k.Bool("StrikeOut", Style.Contains(fsStrikeOut), false);
  k.Bool("Italic", Style.Contains(fsItalic), false);
  k.Bool("Overline", StyleEx.Contains(rpfsOverline), false);
  k.Bool("Caps", StyleEx.Contains(rpfsAllCaps), false);
  // The protection set is stored as one number holding its low ten bits; LoadFromINI applies the
  // same mask.
  k.Int("Protection", static_cast<Longint>(Protection.Bits() & 0x3FF), 0);
  k.Bool("RTFCode", Options.Contains(rpteoRTFCode), false);
  k.Bool("HTMLCode", Options.Contains(rpteoHTMLCode), false);
  k.Int("VShift", VShift, 0);
}

// Replaces the stored properties of the style, with defaults for missing keys. The caller decides
// through jumpByDefault and defJumpCursor what a style becomes when the file does not say whether
// it is a link.
void TCustomRPFontInfo::LoadFromINI(TCustomIniFile* ini, const AnsiString& section,
                                    const AnsiString& keyFormat, bool jumpByDefault, TCursor defJumpCursor) {
  const TIniKeys k{ini, section, keyFormat};
  LoadBaseKeys(k, *this, "Font Style");
  FontName = ini->ReadString(section, k.Key("Name"), "Arial");
  // The "?" stands for a missing key, which "Yes" or "No" as default could not show.
  const AnsiString jump = ini->ReadString(section, k.Key("Jump"), "?");
  if (jump == "?") {
    // Here the cursor comes from the caller too, and a stored JumpCursor is not looked at.
    Jump = jumpByDefault;
    JumpCursor = defJumpCursor;
  } else {
    Jump = AnsiUpperCase(jump) == "YES";
    JumpCursor = static_cast<TCursor>(k.ReadInt("JumpCursor", crJump));
  }
  // Out-of-range sizes move to the nearest limit: 5000 becomes 1638 and 0 becomes 1.
  Size = k.ReadClamped("Size", 10, rpFontSizeRange);
  Color = k.ReadInt("Color", clWindowText);
  BackColor = k.ReadInt("BackColor", clNone);
  HoverBackColor = k.ReadInt("HoverBackColor", clNone);
  HoverColor = k.ReadInt("HoverColor", clNone);
  Charset = static_cast<Byte>(k.ReadInt("Charset", 1));
  CharScale = k.ReadClamped("CharScale", 100, rpCharScaleRange);
  CharSpacing = k.ReadClamped("CharSpacing", 0, rpCharSpacingRange);
  // Clamped before the cast, so that a stray number cannot become an undefined enumeration value.
  BiDiMode = static_cast<TRPBiDiMode>(std::clamp<Longint>(k.ReadInt("BiDiMode", 0), 0, 2));
  // The reads below only add members, so the sets must start empty or flags from before the load
  // would survive.
  Style = {};
  StyleEx = {};
  Options = {};
  if (k.ReadBool("Bold", false)) Style.Include(fsBold);
  if (k.ReadBool("Underline", false)) Style.Include(fsUnderline);
  if (k.ReadBool("StrikeOut", false)) Style.Include(fsStrikeOut);
  if (k.ReadBool("Italic", false)) Style.Include(fsItalic);
  if (k.ReadBool("Overline", false)) StyleEx.Include(rpfsOverline);
  if (k.ReadBool("Caps", false)) StyleEx.Include(rpfsAllCaps);
  if (k.ReadBool("RTFCode", false)) Options.Include(rpteoRTFCode);
  if (k.ReadBool("HTMLCode", false)) Options.Include(rpteoHTMLCode);
  // This replaces the whole set, so it has to come before SingleSymbols adds its members.
  Protection = TRPProtectOptions::FromBits(static_cast<std::uint32_t>(k.ReadInt("Protection", 0)) & 0x3FF);
  // SaveToINI does not write this key. Where a file has it, it stands for two protection options,
  // which a later save stores within Protection.
  if (k.ReadBool("SingleSymbols", false)) {
    Protection.Include(rpprStyleProtect);
    Protection.Include(rpprDoNotAutoSwitch);
  }
  VShift = k.ReadClamped("VShift", 0, rpVShiftRange);
}

// Both parts share one pattern, so a key added here must not repeat a word the inherited method
// uses.
void TFontInfo::SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  TCustomRPFontInfo::SaveToINI(ini, section, keyFormat);
  const TIniKeys k{ini, section, keyFormat};
  k.Int("NextStyleNo", NextStyleNo, -1);
  k.Bool("Unicode", Unicode, false);
}

void TFontInfo::LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat,
                            bool jumpByDefault, TCursor defJumpCursor) {
  TCustomRPFontInfo::LoadFromINI(ini, section, keyFormat, jumpByDefault, defJumpCursor);
  const TIniKeys k{ini, section, keyFormat};
  // As with BaseStyleNo, -1 means that no style is named.
  NextStyleNo = k.ReadInt("NextStyleNo", -1);
  Unicode = k.ReadBool("Unicode", false);
}

// The words are plain side names, so the pattern must tell rectangles apart. Under
// "BorderOffsets%s" the left side is stored as "BorderOffsetsLeft".
void TRPRect::SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  k.Int("Left", Left, 0);
  k.Int("Right", Right, 0);
  k.Int("Top", Top, 0);
  k.Int("Bottom", Bottom, 0);
}

// The range reaches below zero, so negative offsets are kept.
void TRPRect::LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  Left = k.ReadClamped("Left", 0, rpIndentRange);
  Right = k.ReadClamped("Right", 0, rpIndentRange);
  Top = k.ReadClamped("Top", 0, rpIndentRange);
  Bottom = k.ReadClamped("Bottom", 0, rpIndentRange);
}

// Sides are visible by default, so only hidden ones leave a key, with the value "No".
void TRPBooleanRect::SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  k.Bool("Left", Left, true);
  k.Bool("Right", Right, true);
  k.Bool("Top", Top, true);
  k.Bool("Bottom", Bottom, true);
}

void TRPBooleanRect::LoadFromINI(TCustomIniFile* ini, const AnsiString& section,
                                 const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  Left = k.ReadBool("Left", true);
  Right = k.ReadBool("Right", true);
  Top = k.ReadBool("Top", true);
  Bottom = k.ReadBool("Bottom", true);
}

void TRPBorder::SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  k.Int("Width", Width, 1);
  k.Int("Style", Style, 0);
  k.Int("Color", Color, clWindowText);
  k.Int("InternalWidth", InternalWidth, 1);
  // Nesting puts the inner pattern in place of "%s" and so leaves a new "%s" for the next word:
  // "Border%s" becomes "BorderOffsets%s".
  BorderOffsets.SaveToINI(ini, section, k.Nested("Offsets%s"));
  VisibleBorders.SaveToINI(ini, section, k.Nested("Visible%s"));
}

void TRPBorder::LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  Width = k.ReadClamped("Width", 1, rpBorderWidthRange);
  // The upper limit is the last style accepted, so a border style added after rpbThickOutside
  // would load as rpbThickOutside until this line is changed.
  Style = static_cast<TRPBorderStyle>(std::clamp<Longint>(k.ReadInt("Style", 0), 0, rpbThickOutside));
  Color = k.ReadInt("Color", clWindowText);
  InternalWidth = k.ReadClamped("InternalWidth", 1, rpBorderWidthRange);
  BorderOffsets.LoadFromINI(ini, section, k.Nested("Offsets%s"));
  VisibleBorders.LoadFromINI(ini, section, k.Nested("Visible%s"));
}

void TRPBackgroundRect::SaveToINI(TCustomIniFile* ini, const AnsiString& section,
                                  const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  // clNone means no background, which is also how the CSS export reads it.
  k.Int("Color", Color, clNone);
  BorderOffsets.SaveToINI(ini, section, k.Nested("Offsets%s"));
}

void TRPBackgroundRect::LoadFromINI(TCustomIniFile* ini, const AnsiString& section,
                                    const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  Color = k.ReadInt("Color", clNone);
  BorderOffsets.LoadFromINI(ini, section, k.Nested("Offsets%s"));
}

// Tabs are numbered from 0 with the number at the end of the key. Under the pattern "P%s" the
// first position is stored as "PTabPos0" and the second as "PTabPos1".
void TRPTabInfos::SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  k.Int("TabCount", Count(), 0);
  for (int i = 0; i < Count(); ++i) {
    // The pattern needs a named variable, because t holds only a view of it and a temporary would
    // be gone before the first key is built.
    const AnsiString pattern = IniKey(keyFormat, "") + "Tab%s" + std::to_string(i);
    const TIniKeys t{ini, section, pattern};
    const TRPTabInfo* tab = GetItem(i);
    t.Int("Pos", tab->Position(), 0);
    t.Int("Align", tab->Align, 0);
    if (!tab->Leader.empty()) ini->WriteString(section, t.Key("Leader"), tab->Leader);
  }
}

void TRPTabInfos::LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  // Loading replaces the list; without this the tabs read would be added to those already there.
  Clear();
  const TIniKeys k{ini, section, keyFormat};
  // A damaged count must not make the loop allocate without end: a tab list of a paragraph stays small.
  const Longint count = std::clamp<Longint>(k.ReadInt("TabCount", 0), 0, 10000);
  for (Longint i = 0; i < count; ++i) {
    const AnsiString pattern = IniKey(keyFormat, "") + "Tab%s" + std::to_string(i);
    const TIniKeys t{ini, section, pattern};
    TRPTabInfo* tab = Add();
    // A missing position reads as 0, the same value SaveToINI leaves out, so each counted tab is
    // created even if it has no keys of its own.
    tab->SetPosition(t.ReadClamped("Pos", 0, rpTabPositionRange));
    tab->Align = static_cast<TRPTabAlign>(std::clamp<Longint>(t.ReadInt("Align", 0), 0, rptaCenter));
    tab->Leader = ini->ReadString(section, t.Key("Leader"), "");
  }
}

void TCustomRPParaInfo::SaveToINI(TCustomIniFile* ini, const AnsiString& section,
                                  const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  SaveBaseKeys(k, *this);
  k.Int("SpaceBefore", SpaceBefore, 0);
  k.Int("SpaceAfter", SpaceAfter, 0);
  k.Int("LeftIndent", LeftIndent, 0);
  k.Int("RightIndent", RightIndent, 0);
  k.Int("FirstIndent", FirstIndent, 0);
  k.Int("LineSpacing", LineSpacing, 100);
  k.Int("LSType", LineSpacingType, 0);
  k.Int("Alignment", Alignment, 0);
  k.Int("BiDiMode", BiDiMode, 0);
  k.Bool("NoWrap", Options.Contains(rppaoNoWrap), false);
  k.Bool("ReadOnly", Options.Contains(rppaoReadOnly), false);
  k.Bool("StyleProtect", Options.Contains(rppaoStyleProtect), false);
  k.Bool("DoNotWantReturns", Options.Contains(rppaoDoNotWantReturns), false);
  k.Bool("KeepLinesTogether", Options.Contains(rppaoKeepLinesTogether), false);
  k.Bool("KeepWithNext", Options.Contains(rppaoKeepWithNext), false);
  Border.SaveToINI(ini, section, k.Nested("Border%s"));
  Background.SaveToINI(ini, section, k.Nested("Background%s"));
  // The list adds its own "Tab" to this prefix, so under "P%s" the count is stored as
  // "PTabTabCount" and the first position as "PTabTabPos0". The doubled word is part of the stored
  // format, and LoadFromINI builds the same keys.
  Tabs.SaveToINI(ini, section, k.Nested("Tab%s"));
}

void TCustomRPParaInfo::LoadFromINI(TCustomIniFile* ini, const AnsiString& section,
                                    const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  LoadBaseKeys(k, *this, "Paragraph Style");
  SpaceBefore = k.ReadClamped("SpaceBefore", 0, rpIndentRange);
  SpaceAfter = k.ReadClamped("SpaceAfter", 0, rpIndentRange);
  LeftIndent = k.ReadClamped("LeftIndent", 0, rpIndentRange);
  RightIndent = k.ReadClamped("RightIndent", 0, rpIndentRange);
  FirstIndent = k.ReadClamped("FirstIndent", 0, rpIndentRange);
  // The number is clamped alike for every spacing type; LineSpacingType decides whether it is a
  // percentage, with 100 as the default.
  LineSpacing = k.ReadClamped("LineSpacing", 100, rpLineSpacingRange);
  LineSpacingType = static_cast<TRPLineSpacingType>(std::clamp<Longint>(k.ReadInt("LSType", 0), 0, 1));
  // The CSS export uses Alignment as an index into a table of four words, so the value must not
  // pass rpaJustify.
  Alignment = static_cast<TRPAlignment>(std::clamp<Longint>(k.ReadInt("Alignment", 0), 0, rpaJustify));
  BiDiMode = static_cast<TRPBiDiMode>(std::clamp<Longint>(k.ReadInt("BiDiMode", 0), 0, 2));
  // SetBit below sets or clears each option that has a key; clearing first also drops options that
  // have none.
  Options = {};
  SetBit(Options, rppaoNoWrap, k.ReadBool("NoWrap", false));
  SetBit(Options, rppaoReadOnly, k.ReadBool("ReadOnly", false));
  SetBit(Options, rppaoStyleProtect, k.ReadBool("StyleProtect", false));
  SetBit(Options, rppaoDoNotWantReturns, k.ReadBool("DoNotWantReturns", false));
  SetBit(Options, rppaoKeepLinesTogether, k.ReadBool("KeepLinesTogether", false));
  SetBit(Options, rppaoKeepWithNext, k.ReadBool("KeepWithNext", false));
  // The nested patterns must be the same as in SaveToINI, or the parts would silently load as
  // defaults.
  Border.LoadFromINI(ini, section, k.Nested("Border%s"));
  Background.LoadFromINI(ini, section, k.Nested("Background%s"));
  Tabs.LoadFromINI(ini, section, k.Nested("Tab%s"));
}

void TParaInfo::SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  TCustomRPParaInfo::SaveToINI(ini, section, keyFormat);
  const TIniKeys k{ini, section, keyFormat};
  k.Int("NextParaNo", NextParaNo, -1);
  // DefStyleNo refers to a text style and NextParaNo to a paragraph style, so the two numbers
  // index different collections.
  k.Int("DefStyleNo", DefStyleNo, -1);
}

// The inherited load must get the same pattern, since both parts of the style lie in one key
// family. Neither number is checked against a collection here.
void TParaInfo::LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  TCustomRPParaInfo::LoadFromINI(ini, section, keyFormat);
  const TIniKeys k{ini, section, keyFormat};
  NextParaNo = k.ReadInt("NextParaNo", -1);
  DefStyleNo = k.ReadInt("DefStyleNo", -1);
}

}  // namespace tk
