// INI storage of list styles and their levels, and the text form of a marker font.
#include <vector>

#include "richtext/model/ListStyle.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/StyleIni.h"
#include "richtext/model/StyleLimits.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/classes/CustomIniFile.h"
#include "toolkit/rtl/ColorNames.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

// Stores list styles and their levels as keys in an INI section, and turns a marker font into one
// comma-separated string and back. A list style writes its base keys and level count, then gives
// each level a key pattern that carries the level's index; loading rebuilds the levels from that
// count. A level saves its font through FontToString and reads it through StringToFont, so the two
// must agree on the order of the six fields. Level keys come from the section and the key format,
// so loading needs the same pair as saving.
AnsiString FontToString(const TRPMarkerFont& f) {
  AnsiString styles;
  static constexpr std::pair<TFontStyle, char> kLetters[] = {
      {fsBold, 'B'}, {fsItalic, 'I'}, {fsUnderline, 'U'}, {fsStrikeOut, 'S'}};
  for (auto [style, letter] : kLetters)
    if (f.Style.Contains(style)) styles += letter;
  // The height is written, not the size: 8 points at 96 pixels per inch is 10.67, rounded and
  // negated, so a new font's text starts with "Arial,-11,,".
  return f.Name + "," + std::to_string(f.Height()) + "," + styles + "," +
         std::to_string(static_cast<int>(f.Pitch)) + "," + ColorToString(f.Color) + "," +
         std::to_string(f.Charset);
}

// Cuts the text at its commas, then applies the fields by position. Fields missing at the end
// leave the font's values alone, and fields past the sixth are ignored.
void StringToFont(std::string_view s, TRPMarkerFont& f) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = s.find(',');
    // Without a comma substr takes the rest, so the last field is stored before the loop ends, and
    // an empty text still gives one empty field.
    fields.push_back(s.substr(0, comma));
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  int n = 0;
  if (fields.size() > 0) f.Name = AnsiString(fields[0]);
  if (fields.size() > 1 && TryStrToInt(fields[1], n)) f.SetHeight(n);
  // The set is replaced as a whole: an empty third field clears the styles, an absent one keeps
  // them.
  if (fields.size() > 2) {
    TFontStyles styles;
    for (char c : fields[2]) {
      switch (c) {
        case 'B':
        case 'b':
          styles.Include(fsBold);
          break;
        case 'I':
        case 'i':
          styles.Include(fsItalic);
          break;
        case 'U':
        case 'u':
          styles.Include(fsUnderline);
          break;
        case 'S':
        case 's':
          styles.Include(fsStrikeOut);
          break;
        default:
          break;
      }
    }
    f.Style = styles;
  }
  // The range test comes before the cast, so a number outside the enumeration leaves the pitch
  // unchanged.
  if (fields.size() > 3 && TryStrToInt(fields[3], n) && n >= fpDefault && n <= fpFixed)
    f.Pitch = static_cast<TFontPitch>(n);
  if (fields.size() > 4) {
    TColor color;
    if (IdentToColor(fields[4], color) || TryStrToInt(fields[4], color)) f.Color = color;
  }
  if (fields.size() > 5 && TryStrToInt(fields[5], n)) f.Charset = static_cast<Byte>(n);
  // The size is limited last because SetHeight derives it from a number in the text. Height -11 at
  // 96 pixels per inch comes back as 8.25, hence size 8.
  f.Size = rpFontSizeRange(f.Size);
}

void TRPListLevel::SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  k.Int("ListType", ListType, rplstBullet);
  k.Int("ImageIndex", ImageIndex, 0);
  // Written without a default, since a missing key loads as an empty pattern and not as a new
  // level's middle dot.
  ini->WriteString(section, k.Key("FormatString"), FormatString);
  k.Int("LeftIndent", LeftIndent, 0);
  k.Int("FirstIndent", FirstIndent, 10);
  k.Int("MarkerIndent", MarkerIndent, 0);
  k.Int("MarkerAlignment", MarkerAlignment, rpmaLeft);
  SavePictureToINI(ini, section, keyFormat);
  // A level without a font of its own gets no key, which LoadFromINI takes as the order to remove
  // the font.
  if (FFont) ini->WriteString(section, k.Key("Font"), FontToString(*FFont));
  k.Bool("Continuous", Options.Contains(rploContinuous), true);
  k.Bool("LevelReset", Options.Contains(rploLevelReset), true);
  // The units go out as the hex form of their raw bytes, two bytes to a unit.
  if (!FormatStringW.empty())
    ini->WriteString(section, k.Key("FormatStringW"),
                     StringToHex(std::string_view(reinterpret_cast<const char*>(FormatStringW.data()),
                                                  FormatStringW.size() * 2)));
}

// The defaults here repeat those given in SaveToINI; change them in both places or levels will
// load differently from how they were saved.
void TRPListLevel::LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  // Clamping keeps a damaged number within the enumeration before the cast.
  ListType =
      static_cast<TRPListType>(k.ReadClamped("ListType", rplstBullet, rplstBullet, rplstUnicodeBullet));
  ImageIndex = k.ReadInt("ImageIndex", 0);
  FormatString = ini->ReadString(section, k.Key("FormatString"), "");
  LeftIndent = k.ReadClamped("LeftIndent", 0, rpIndentRange);
  FirstIndent = k.ReadClamped("FirstIndent", 10, rpIndentRange);
  MarkerIndent = k.ReadClamped("MarkerIndent", 0, rpIndentRange);
  MarkerAlignment =
      static_cast<TRPMarkerAlignment>(k.ReadClamped("MarkerAlignment", rpmaLeft, rpmaLeft, rpmaCenter));
  LoadPictureFromINI(ini, section, keyFormat);
  const AnsiString font = ini->ReadString(section, k.Key("Font"), "");
  if (font.empty())
    SetFont(nullptr);
  else
    StringToFont(font, *Font());
  Options = {};
  SetBit(Options, rploContinuous, k.ReadBool("Continuous", true));
  SetBit(Options, rploLevelReset, k.ReadBool("LevelReset", true));
  // UTF-16 bytes; an odd count drops the last byte.
  FormatStringW = RawUnicodeUnits(HexToString(ini->ReadString(section, k.Key("FormatStringW"), "")));
}

namespace {

// The pattern of level i: the list's pattern formatted with an empty word, then "Lvl%s" and i.
AnsiString LevelPattern(const AnsiString& keyFormat, int i) {
  // The first %s is used up here and a new one is left for the level's key names: "A%s" with level
  // 2 gives "ALvl%s2", so the level's font key is "ALvlFont2".
  return IniKey(keyFormat, "") + "Lvl%s" + std::to_string(i);
}

}  // namespace

void TRPListInfo::SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  SaveBaseKeys(k, *this);
  k.Int("LevelsCount", Levels.Count(), 0);
  IniWriteBooleanIfChanged(ini, section, "OneLevelPreview", OneLevelPreview, false);
  for (int i = 0; i < Levels.Count(); ++i) Levels[i]->SaveToINI(ini, section, LevelPattern(keyFormat, i));
}

void TRPListInfo::LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) {
  const TIniKeys k{ini, section, keyFormat};
  LoadBaseKeys(k, *this, "List Style");
  OneLevelPreview = IniReadBoolean(ini, section, "OneLevelPreview", false);
  // A damaged count must not make the loop allocate without end: nesting depths stay small.
  const Longint count = k.ReadClamped("LevelsCount", 0, 0, 100);
  // Old levels go first, so loading into a style that is already filled replaces its levels
  // instead of adding to them.
  Levels.Clear();
  for (Longint i = 0; i < count; ++i)
    Levels.Add()->LoadFromINI(ini, section, LevelPattern(keyFormat, static_cast<int>(i)));
}

}  // namespace tk
