// The RTF list table and list-override table: each list style as nine levels (or one for a one-level
// list) with its numbering pattern as level text and level numbers.
#include <algorithm>
#include <array>

#include "richtext/formats/RTFWriter.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

namespace {

// The \levelnfc of a list type.
int NumberFormat(TRPListType type) {
  switch (type) {
    case rplstDecimal:
    case rplstImageListCounter:
      return 0;
    case rplstUpperRoman:
      return 1;
    case rplstLowerRoman:
      return 2;
    case rplstUpperAlpha:
      return 3;
    case rplstLowerAlpha:
      return 4;
    default:
      return 23;  // bullets, pictures, images
  }
}

// The length byte of a level text: RTF keeps it in one byte, so longer texts are cut to 255.
constexpr size_t kMaxLevelText = 255;

AnsiString LengthByte(size_t n) { return Format("\\'%.2x", {static_cast<Longint>(n)}); }

// Level text and level numbers of a numbered level: the pattern formatted with the level placeholders
// \'00..\'08, its literal characters escaped, and the 1-based positions of the placeholders.
void NumberedLevelText(const AnsiString& pattern, AnsiString& text, AnsiString& numbers) {
  static const std::array<char, 9> kLevelChars = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  const AnsiString formatted =
      Format(pattern, {kLevelChars[0], kLevelChars[1], kLevelChars[2], kLevelChars[3], kLevelChars[4],
                       kLevelChars[5], kLevelChars[6], kLevelChars[7], kLevelChars[8]});
  const std::string_view chars = std::string_view(formatted).substr(0, kMaxLevelText);
  text = LengthByte(chars.size());
  numbers.clear();
  for (size_t p = 0; p < chars.size(); ++p) {
    const auto c = static_cast<Byte>(chars[p]);
    if (c <= 8) {
      text += Format("\\'%.2x", {static_cast<Longint>(c)});
      numbers += Format("\\'%.2x", {static_cast<Longint>(p + 1)});
    } else {
      // The level counts bytes: each goes alone, as a character of its own.
      text += MakeRtfText(chars.substr(p, 1), platform::cpAnsi, /*isRtfCode=*/false, /*useNamedChars=*/false);
    }
  }
}

}  // namespace

void TRPRTFWriter::WriteLevel(const TRPListLevel& level) {
  const int nfc = NumberFormat(level.ListType);
  static const int kJustify[] = {0, 2, 1};  // rpmaLeft, rpmaRight, rpmaCenter
  AnsiString s = Format("{\\listlevel\\levelnfc%d\\leveljc%d\\li%d\\fi%d\\jclisttab\\tx%d",
                        {nfc, kJustify[level.MarkerAlignment], Twips(level.LeftIndent),
                         Twips(level.MarkerIndent) - Twips(level.LeftIndent),
                         Twips(level.LeftIndent) + Twips(level.FirstIndent)});
  if (nfc != 23) s += Format("\\levelstartat%d", {level.StartFrom});
  if (level.Options.Contains(rploLegalStyleNumbering)) s += "\\levellegal1";
  if (!level.Options.Contains(rploLevelReset)) s += "\\levelnorestart1";
  AnsiString text, numbers;
  switch (level.ListType) {
    case rplstBullet: {
      const std::string_view bullet = std::string_view(level.FormatString).substr(0, kMaxLevelText);
      text = LengthByte(bullet.size()) +
             MakeRtfText(bullet, Style->DefCodePage, /*isRtfCode=*/false, /*useNamedChars=*/false);
      break;
    }
    case rplstPicture:
    case rplstImageList:
      text = "\\'00";
      break;
    case rplstUnicodeBullet: {
      const std::u16string_view bullet = std::u16string_view(level.FormatStringW).substr(0, kMaxLevelText);
      TMemoryStream buffer;
      WriteRtfUnicodeText(&buffer, WideToRawUnicode(bullet), Style->DefCodePage,
                          Options.Contains(rprtfDuplicateUnicode), false);
      text = LengthByte(bullet.size()) +
             AnsiString(static_cast<const char*>(static_cast<const TMemoryStream&>(buffer).Memory()),
                        static_cast<size_t>(buffer.Size()));
      break;
    }
    default:
      NumberedLevelText(level.FormatString, text, numbers);
      break;
  }
  s += Format("{\\leveltext%s;}{\\levelnumbers%s;}", {text, numbers});
  Write(s);
  if (level.HasFont())
    WriteRTFFontProps(Stream, *const_cast<TRPListLevel&>(level).Font(), ColorList, Style, FontTable);
  WriteStreamLine(Stream, "}");
}

void TRPRTFWriter::WriteListTables() {
  TRPListInfos* lists = Style->ListStyles();
  if (lists->Count() == 0) {
    WriteStreamLine(Stream, "");
    return;
  }
  std::vector<Longint> chosen;  // template and list ids, each used once
  const auto newId = [&] {
    Longint id;
    do id = Random(2147483647);  // 0 .. 2^31 - 2
    while (std::find(chosen.begin(), chosen.end(), id) != chosen.end());
    chosen.push_back(id);
    return id;
  };
  std::vector<Longint> listIds;
  Write("{\\*\\listtable");
  for (int i = 0; i < lists->Count(); ++i) {
    TRPListLevelCollection& levels = lists->GetItem(i)->Levels;
    Write(Format("{\\list\\listtemplateid%d", {newId()}));
    if (levels.Count() == 1) Write("\\listsimple1");
    WriteStreamLine(Stream, "");
    if (levels.Count() > 0) {
      const int shown = levels.Count() == 1 ? 1 : 9;
      for (int k = 0; k < shown; ++k) WriteLevel(*levels[std::min(k, levels.Count() - 1)]);
    }
    listIds.push_back(newId());
    WriteStreamLine(Stream, Format("\\listid%d}", {listIds.back()}));
  }
  WriteStreamLine(Stream, "}");
  WriteStreamLine(Stream, "{\\*\\listoverridetable");
  Longint n = 1;
  for (int i = 0; i < lists->Count(); ++i) {
    WriteStreamLine(Stream,
                    Format("{\\listoverride\\listid%d\\listoverridecount0\\ls%d}", {listIds[i], n++}));
    n = WriteMarkerOverrides(i, listIds[i], n);
  }
  WriteStreamLine(Stream, "}");
  // The per-list counts become the numbers of each list's base override.
  Longint base = 1;
  for (int i = 0; i < ListBase->Count(); ++i) {
    const Longint count = ListBase->GetItem(i);
    ListBase->SetItem(i, base);
    base += count;
  }
  ListCounter->Assign(*ListBase);
}

}  // namespace tk
