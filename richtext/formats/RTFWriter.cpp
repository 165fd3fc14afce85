// Writing a document, or its selection, as RTF: the header with the font, colour, style-sheet and list
// tables, then each paragraph with its properties and each run with its character properties, links as
// HYPERLINK fields; non-text items write their own RTF.
#include "richtext/formats/RTFWriter.h"

#include <algorithm>
#include <cmath>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFFontTable.h"
#include "richtext/formats/RTFLinkTargets.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/SystemColors.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Turns a range of document items into an RTF stream. WriteRTF is the entry point: at nesting
// level 0 it builds the font, colour and list tables, has the header written from them and then
// writes the body, while a nested call writes only a body with the tables it is handed. The tables
// must be complete before the header goes out, because body and header refer to fonts and colours
// by position. WriteBody walks the items and starts paragraphs, links and bookmarks, and WriteRun
// or WriteNonTextItem writes the content. CurStyleNo and CurParaNo remember what the reader was
// last told, so that unchanged character properties are not repeated; -1 in CurStyleNo forces them
// to be written again.
TK_IMPLEMENT_CLASS(TRPRTFFontTableItem, TObject)
TK_IMPLEMENT_CLASS(TRPRTFFontTable, TRPList)

int TRPRTFFontTable::IndexOfFont(std::string_view name, Byte charset) const {
  // The charset is part of the key: one font name used with two charsets takes two entries, since
  // each entry carries its own \fcharset.
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Charset == charset && AnsiCompareText(GetItem(i)->FontName, AnsiString(name)) == 0)
      return i;
  return -1;
}

// Returns the position of the font, which is also its number in "\fN", so entries must not be
// moved or removed once an index has been handed out.
int TRPRTFFontTable::AddFont(std::string_view name, Byte charset) {
  const int found = IndexOfFont(name, charset);
  if (found >= 0) return found;
  auto* item = Create<TRPRTFFontTableItem>();
  item->FontName = AnsiString(name);
  item->Charset = charset;
  return Add(item);
}

namespace {

// Charset 1 names no particular code page, so the code below treats it as "use the document's".
constexpr Byte kDefaultCharset = 1;

// The charset whose code page is `codePage`; the default charset for a code page no charset names.
Byte CodePageCharset(Cardinal codePage) {
  // Charsets 1, 77 and 255 give the pseudo code pages 0 to 2 (the system's), not a code page of their own.
  if (codePage > 2)
    for (int charset = 0; charset < 256; ++charset)
      if (CharsetToCodePage(static_cast<Byte>(charset)) == codePage) return static_cast<Byte>(charset);
  // Reached for code pages 0 to 2 and for one that no charset maps to. WriteHeader has to cope
  // with getting the default charset back.
  return kDefaultCharset;
}

}  // namespace

// An inch is 1440 twips, so a 96 dpi screen gives 15 twips per pixel. The lower limit of 1 keeps a
// resolution of 0 from dividing by zero.
double GetTwipsPerPixel() { return 1440.0 / std::max<Longint>(1, GetScreenPixelsPerInch()); }

// With 15 twips per pixel, 10 pixels become 150 twips. The result is rounded and limited by
// RoundScaledLength, so a huge length saturates and does not wrap.
Longint PixelsToTwips(Longint pixels, double twipsPerPixel) {
  return RoundScaledLength(pixels * twipsPerPixel);
}

// Limits are applied while the value is still a double, because converting a double outside the
// integer's range is undefined in C++. NaN is caught first, since a clamp would let it through.
// With halves going to even, 2.5 gives 2 and 3.5 gives 4.
Longint RoundScaledLength(double value) {
  if (std::isnan(value)) return 0;
  const double v = std::nearbyint(value);  // the default rounding mode: halves to even
  return static_cast<Longint>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// A colour missing from the list gives the same answer as entry 0, so the list has to hold the
// document's colours before properties are written, or they come out as automatic.
int ColorListIndex(const TRPColorList* list, TColor color) {
  for (int i = 0; i < list->Count(); ++i)
    if (list->GetItem(i) == static_cast<Longint>(color)) return i;
  return 0;  // the automatic colour
}

// Writes a marker font's properties without a closing space; the caller must put a delimiter
// before any text that follows. The font is looked up, not added: if the table lacks it, "\f" is
// left out and the reader keeps its current font.
void WriteRTFFontProps(TStream* stream, const TRPMarkerFont& font, TRPColorList* colorList, TRPStyle* style,
                       TRPRTFFontTable* fontTable) {
  AnsiString s;
  const int index = fontTable->IndexOfFont(font.Name, font.Charset);
  if (index >= 0) s += Format("\\f%d", {index});
  if (font.Style.Contains(fsBold)) s += "\\b";
  if (font.Style.Contains(fsItalic)) s += "\\i";
  if (font.Style.Contains(fsUnderline)) s += "\\ul";
  if (font.Style.Contains(fsStrikeOut)) s += "\\strike";
  // \fs counts half points, so size 10 is written as \fs20.
  s += Format("\\fs%d", {font.Size * 2});
  // Text style 0 sets the document language in the header, so only a charset that differs from its
  // charset needs a \lang here.
  const Byte base = style ? style->TextStyles()->GetItem(0)->Charset : 1;
  if (font.Charset != 1 && font.Charset != base)
    s += Format("\\lang%d", {static_cast<Longint>(CharsetToLanguageId(font.Charset))});
  if (font.Color != clWindowText) s += Format("\\cf%d", {ColorListIndex(colorList, font.Color)});
  WriteStreamString(stream, s);
}

// ---------------------------------------------------------------------------------------------- properties

void TRPRTFWriter::Write(std::string_view s) { WriteStreamString(Stream, s); }

// Uses the writer's own scale, which a nested call receives from its caller, so lengths inside and
// outside agree.
Longint TRPRTFWriter::Twips(Longint pixels) const { return PixelsToTwips(pixels, TwipsPerPixel); }

int TRPRTFWriter::ColorIndex(TColor color) const { return ColorListIndex(ColorList, color); }

// Writes the properties of a paragraph style, both for a style sheet entry and for a paragraph in
// the body. It does not reset earlier properties: WriteParaStart writes "\pard" before calling it.
void TRPRTFWriter::WriteParaProps(Longint paraNo, bool inStyleSheet) {
  TParaInfo* p = Style->ParaStyles()->GetItem(paraNo);
  // CurParaNo describes the last paragraph of the body; a style sheet entry does not change what
  // the body's reader has in force.
  if (!inStyleSheet) CurParaNo = paraNo;
  AnsiString s;
  // With \slmult1, 240 stands for single spacing: 150 percent gives 150 * 240 / 100 = 360.
  // Percentages of 100 or less write nothing and leave the reader's single spacing.
  if (p->LineSpacingType == rplsPercent && p->LineSpacing > 100)
    s += Format("\\sl%d\\slmult1", {p->LineSpacing * 240 / 100});
  if (p->Options.Contains(rppaoKeepLinesTogether)) s += "\\keep";
  if (p->Options.Contains(rppaoKeepWithNext)) s += "\\keepn";
  // List markers with their levels are not among the item kinds yet: the paragraph's own indents.
  s += Format("\\fi%d\\li%d", {Twips(p->FirstIndent), Twips(p->LeftIndent)});
  const Longint listTextPos = 0;
  for (int i = 0; i < p->Tabs.Count(); ++i) {
    TRPTabInfo* tab = p->Tabs.GetItem(i);
    // Tab stops at position 0 or to the left of it are left out.
    if (tab->Position() <= listTextPos) continue;
    if (tab->Align == rptaRight) s += "\\tqr";
    if (tab->Align == rptaCenter) s += "\\tqc";
    if (!tab->Leader.empty()) {
      // The cast matters for 0xB7: where plain char is signed, that byte would be negative and
      // never match the case. A leader that begins with any other character becomes dots.
      switch (static_cast<Byte>(tab->Leader[0])) {
        case '-':
          s += "\\tlhyph";
          break;
        case '=':
          s += "\\tleq";
          break;
        case '_':
          s += "\\tlul";
          break;
        case 0xB7:
          s += "\\tlmdot";
          break;
        default:
          s += "\\tldot";
          break;
      }
    }
    // \tx completes the tab stop, and the alignment and leader words apply to the \tx that follows
    // them, so it has to come last.
    s += Format("\\tx%d", {Twips(tab->Position())});
  }
  // Indexed by the numeric value of the alignment, so this order must follow the order of the
  // enumeration.
  static const char* const kAlign[] = {"l", "r", "c", "j"};
  s += Format("\\q%s\\ri%d\\sb%d\\sa%d",
              {kAlign[p->Alignment], Twips(p->RightIndent), Twips(p->SpaceBefore), Twips(p->SpaceAfter)});
  if (p->BiDiMode == rpbdLeftToRight) s += "\\ltrpar";
  if (p->BiDiMode == rpbdRightToLeft) s += "\\rtlpar";
  if (p->Background.Color != clNone) s += Format("\\cbpat%d", {ColorIndex(p->Background.Color)});
  const TRPBorder& b = p->Border;
  if (b.Style != rpbNone && b.Color != clNone) {
    s += "\\brdrbtw";
    // The two uneven styles double the width below: a width of 1 pixel at 15 twips per pixel is
    // written as \brdrw30.
    Longint width = b.Width;
    AnsiString k = "\\brdr", k2;
    switch (b.Style) {
      case rpbSingle:
        k += "s";
        break;
      case rpbDouble:
        k += "db";
        break;
      case rpbTriple:
        k += "triple";
        break;
      case rpbThickInside:
        k += "thtnmg", width *= 2;
        break;
      default:
        k += "tnthmg", width *= 2;
        break;
    }
    // k serves the left and top sides, k2 the right and bottom ones. The thick-and-thin styles are
    // not symmetrical, so the opposite sides need the mirrored word to keep the thick line on the
    // same side of the frame all round; even styles use one word for both.
    k2 = b.Style == rpbThickInside ? "\\brdrtnthmg" : b.Style == rpbThickOutside ? "\\brdrthtnmg" : k;
    const AnsiString tail = Format("\\brdrcf%d\\brdrw%d", {ColorIndex(b.Color), Twips(width)});
    k += tail, k2 += tail;
    if (b.VisibleBorders.Left) s += Format("\\brdrl\\brsp%d", {Twips(b.BorderOffsets.Left)}) + k;
    if (b.VisibleBorders.Top) s += Format("\\brdrt\\brsp%d", {Twips(b.BorderOffsets.Top)}) + k;
    if (b.VisibleBorders.Right) s += Format("\\brdrr\\brsp%d", {Twips(b.BorderOffsets.Right)}) + k2;
    if (b.VisibleBorders.Bottom) s += Format("\\brdrb\\brsp%d", {Twips(b.BorderOffsets.Bottom)}) + k2;
  }
  // Table nesting belongs to a paragraph's place in the document, not to its style, so the style
  // sheet leaves it out.
  if (!inStyleSheet) {
    s += Format("\\itap%d", {NestingLevel});
    if (NestingLevel == 1) s += "\\intbl";
  }
  s += Data->DoSaveRTFExtra(rp_rtfs_ParaStyle, p, -1, -1, inStyleSheet);
  // The space ends the last control word. Without it, letters or digits that follow would be read
  // as part of that word; the reader swallows the space itself.
  s += ' ';
  Write(s);
}

void TRPRTFWriter::WriteTextStyleProps(Longint styleNo, bool inStyleSheet) {
  // Keeps the number as requested, before an invalid one is replaced by 0. WriteRun compares with
  // the requested number, so a second run with the same number is still recognised as unchanged.
  if (!inStyleSheet) CurStyleNo = styleNo;
  TFontInfos* styles = Style->TextStyles();
  if (styleNo < 0 || styleNo >= styles->Count()) styleNo = 0;
  TFontInfo* f = styles->GetItem(styleNo);
  // FontIndices translates a text style number to a font table position, as several styles can
  // share one font. It must hold an entry for each text style, which FillFontTable sees to.
  AnsiString s = Format("\\f%d", {FontIndices->GetItem(styleNo)});
  if (f->Style.Contains(fsBold)) s += "\\b";
  if (f->Style.Contains(fsItalic)) s += "\\i";
  if (f->Style.Contains(fsUnderline)) s += "\\ul";
  if (f->Style.Contains(fsStrikeOut)) s += "\\strike";
  if (f->VShift < 0) s += "\\sub";
  if (f->VShift > 0) s += "\\super";
  if (f->CharScale != 100) s += Format("\\charscalex%d", {f->CharScale});
  if (f->CharSpacing != 0) s += Format("\\expndtw%d", {Twips(f->CharSpacing)});
  if (f->StyleEx.Contains(rpfsAllCaps)) s += "\\caps";
  if (f->BiDiMode == rpbdLeftToRight) s += "\\ltrch";
  if (f->BiDiMode == rpbdRightToLeft) s += "\\rtlch";
  const Cardinal lang = CharsetToLanguageId(f->Charset);
  if (f->Charset != 1 && f->Charset != styles->GetItem(0)->Charset && lang != 0)
    s += Format("\\lang%d", {static_cast<Longint>(lang)});
  // In half points: size 10 gives \fs20, and \fs40 for a raised or lowered style.
  s += Format("\\fs%d", {f->VShift != 0 ? f->Size * 4 : f->Size * 2});
  if (f->BackColor != clNone) s += Format("\\chcbpat%d", {ColorIndex(f->BackColor)});
  if (f->Color != clWindowText) s += Format("\\cf%d", {ColorIndex(f->Color)});
  s += Data->DoSaveRTFExtra(rp_rtfs_TextStyle, f, -1, -1, inStyleSheet);
  s += ' ';
  Write(s);
}

// ---------------------------------------------------------------------------------------------- header

void TRPRTFWriter::FillFontTable() {
  // Both lists are rebuilt together. Text styles with the fonts Arial, Courier New, Arial and
  // equal charsets give two fonts and the indices 0, 1, 0. Text styles go first, so font 0 is the
  // font of style 0, which the header names with \deff0. List level fonts come after them and get
  // no entry in FontIndices, which has to stay parallel to the text styles.
  FontTable->Clear();
  FontIndices->Clear();
  TFontInfos* styles = Style->TextStyles();
  for (int i = 0; i < styles->Count(); ++i)
    FontIndices->Add(FontTable->AddFont(styles->GetItem(i)->FontName, styles->GetItem(i)->Charset));
  TRPListInfos* lists = Style->ListStyles();
  for (int i = 0; i < lists->Count(); ++i) {
    TRPListLevelCollection& levels = lists->GetItem(i)->Levels;
    for (int j = 0; j < levels.Count(); ++j)
      if (levels[j]->HasFont()) FontTable->AddFont(levels[j]->Font()->Name, levels[j]->Font()->Charset);
  }
}

// Needs the font and colour tables already filled. It leaves the outermost group open; WriteRTF
// closes it after the body.
void TRPRTFWriter::WriteHeader() {
  const Cardinal lang = CharsetToLanguageId(Style->TextStyles()->GetItem(0)->Charset);
  Write(Format("{\\rtf1\\ansi\\ansicpg%d\\uc1\\deff0\\deflang%d\\deflangfe%d",
               {static_cast<Longint>(CodePage), static_cast<Longint>(lang), static_cast<Longint>(lang)}));
  const TRPBiDiMode bidi = Data->GetBiDiMode();
  if (bidi == rpbdLeftToRight) Write("\\ltrdoc");
  if (bidi == rpbdRightToLeft) Write("\\rtldoc");
  // A font of the default charset names the document's code page, in which its 8-bit text is written:
  // other readers take DEFAULT_CHARSET for no code page at all and show such text as unknown characters.
  const Byte documentCharset = CodePageCharset(CodePage);
  Write("{\\fonttbl");
  for (int i = 0; i < FontTable->Count(); ++i) {
    const Byte stored = FontTable->GetItem(i)->Charset;
    const Byte charset = stored == kDefaultCharset ? documentCharset : stored;
    // Readers take the name's bytes in the code page of the font's charset, as they take its text.
    const Cardinal codePage = charset == kDefaultCharset ? CodePage : CharsetToCodePage(charset);
    Write(Format(
        "{\\f%d\\fnil\\fcharset%d %s;}",
        {i, static_cast<Longint>(charset), MakeRtfFontName(FontTable->GetItem(i)->FontName, codePage)}));
  }
  Write("}");
  Write("{\\colortbl;");
  // Starts at 1 because the lone semicolon above already is entry 0, the automatic colour. This
  // keeps position i in ColorList equal to the number in "\cf" and "\cbpat".
  for (int i = 1; i < ColorList->Count(); ++i) {
    // ColorToRGB turns system colours into plain values, with red in the lowest byte: 0x0000FF is
    // written as \red255\green0\blue0.
    const auto rgb = static_cast<Cardinal>(platform::ColorToRGB(static_cast<TColor>(ColorList->GetItem(i))));
    Write(Format("\\red%d\\green%d\\blue%d;",
                 {static_cast<Longint>(rgb & 0xFF), static_cast<Longint>(rgb >> 8 & 0xFF),
                  static_cast<Longint>(rgb >> 16 & 0xFF)}));
  }
  Write("}");
  if (Options.Contains(rprtfSaveStyleSheet)) {
    Write("{\\stylesheet");
    TParaInfos* paras = Style->ParaStyles();
    for (int i = 0; i < paras->Count(); ++i) {
      // Skipped styles leave gaps in the numbering. The numbers must stay the list positions,
      // because WriteParaStart writes the same ones.
      if (!paras->GetItem(i)->Standard) continue;
      Write(Format("{\\s%d", {i}));
      WriteParaProps(i, true);
      Write(MakeRtfQuotedText(paras->GetItem(i)->StyleName, CodePage));
      Write(";}");
    }
    TFontInfos* texts = Style->TextStyles();
    for (int i = 0; i < texts->Count(); ++i) {
      if (!texts->GetItem(i)->Standard) continue;
      // Character styles are numbered after the paragraph styles so that no number is used twice:
      // with 5 paragraph styles, text style 2 becomes \cs7. WriteRun computes the number the same
      // way.
      Write(Format("{\\*\\cs%d", {i + paras->Count()}));
      WriteTextStyleProps(i, true);
      Write(MakeRtfQuotedText(texts->GetItem(i)->StyleName, CodePage));
      Write(";}");
    }
    Write("}");
  }
  WriteListTables();
  WriteStreamLine(Stream, Data->DoSaveRTFExtra(rp_rtfs_Doc, nullptr, -1, -1, false));
}

// ---------------------------------------------------------------------------------------------- body

void TRPRTFWriter::WriteBookmark(const TRPCPInfo* cp) {
  // A name with nothing usable left for RTF is replaced by a fixed prefix and the counter. The
  // counter also advances for named bookmarks, so generated names do not repeat but may skip
  // numbers.
  AnsiString name = MakeRtfBookmarkName(cp->Name, CodePage);
  if (name.empty()) name = "RichPaneCheckpoint" + std::to_string(BookmarkCounter);
  // Start and end stand side by side because a checkpoint marks a point and not a stretch of text.
  Write(Format("{\\*\\bkmkstart %s}{\\*\\bkmkend %s}", {name, name}));
  ++BookmarkCounter;
}

// \pard drops the properties of the paragraph before, which RTF would otherwise carry over. The
// style number only labels the paragraph: its properties are still written in full, since a reader
// need not apply the style by itself.
void TRPRTFWriter::WriteParaStart(const TCustomRPItemInfo* item) {
  Write("\\pard");
  if (Options.Contains(rprtfSaveStyleSheet) && Style->ParaStyles()->GetItem(item->ParaNo)->Standard)
    Write(Format("\\s%d", {item->ParaNo}));
  WriteParaProps(item->ParaNo, false);
}

// The document's event gets the first chance to supply the RTF; the item writes itself only when
// the event declines.
void TRPRTFWriter::WriteNonTextItem(int itemNo) {
  AnsiString supplied;
  if (Data->DoSaveItemToFile(Path, Data, itemNo, supplied, false, TRPSaveFormat::rpsfRTF))
    Write(supplied);
  else
    SaveItemRTF(Data->GetItem(itemNo), Data->GetItemText(itemNo));
  // The item's own RTF may have changed the character properties, so the next run must write its
  // style in full.
  CurStyleNo = -1;
}

// Writes the list marker of a paragraph that the selection enters after its start. When the
// selection begins at the paragraph's first item, WriteBody writes the marker itself.
void TRPRTFWriter::WriteStartListText(int startNo) {
  const int paraStart = Data->GetParaStart(startNo);
  if (paraStart == startNo || Data->GetItem(paraStart)->StyleNo != rpsnListMarker) return;
  WriteStreamLine(Stream, "");
  WriteParaStart(Data->GetItem(paraStart));
  WriteNonTextItem(paraStart);
  // The paragraph has been started here, so the next one that WriteBody starts needs a \par before
  // it.
  Data->State &= ~rpstFirstParaPending;
}

// Returns true when a field was opened; the caller must then write the link's content and close
// two groups, the result and the field. False means that nothing was written.
bool TRPRTFWriter::OpenLinkField(int itemNo) {
  AnsiString target, extras;
  Data->DoWriteHyperlink(Data->GetItem(itemNo)->JumpID + Data->FirstJumpNo, Data, itemNo,
                         TRPSaveFormat::rpsfRTF, target, extras);
  if (target.empty() && extras.empty()) return false;
  // A quote would end the argument and let the rest of the target pass for switches of the field.
  ReplaceAllStr(target, "\"", "%22");
  const Longint uc = Options.Contains(rprtfDuplicateUnicode) ? 1 : 0;
  extras = MakeRtfLinkText(extras, CodePage, /*argument=*/false, uc);
  if (!extras.empty()) extras.insert(0, " ");
  // The place after a "#" goes in the \l switch, as the reader joins it and other writers write it.
  const size_t hash = target.find('#');
  const auto argument = [&](std::string_view s) {
    return " \"" + MakeRtfLinkText(s, CodePage, /*argument=*/true, uc) + "\"";
  };
  AnsiString field = "{\\field{\\*\\fldinst HYPERLINK";
  // "page.htm#top" gives the argument "page.htm" and then the switch with "top". "#top" gives only
  // the switch, and a target without "#" only the argument, as substr then takes the whole string.
  if (hash != 0) field += argument(std::string_view(target).substr(0, hash));
  // The literal puts two backslashes into the stream. RTF reads them as one escaped backslash,
  // which makes \l part of the field's instruction and not a control word.
  if (hash != AnsiString::npos) field += " \\\\l" + argument(std::string_view(target).substr(hash + 1));
  Write(field + extras + "}{\\fldrslt ");
  // Makes the run inside the result group write its full properties.
  CurStyleNo = -1;
  return true;
}

// Writes the items startNo to endNo, both included; the offsets cut only the first and the last of
// them. "\par" goes before each later paragraph and not after each finished one, so the last
// paragraph ends without a mark.
void TRPRTFWriter::WriteBody(int startNo, int endNo, int startOffs, int endOffs) {
  LastWritten = nullptr;
  for (int i = startNo; i <= endNo; ++i) {
    TCustomRPItemInfo* item = Data->GetItem(i);
    const bool text = item->StyleNo >= 0;
    const AnsiString& stored = Data->GetItemText(i);
    // An item at the edge of the range is skipped when the selection only touches it. From the end
    // of item 3 to the start of item 6, only 4 and 5 are written. Items with empty text are kept,
    // or blank lines at the edges would vanish. A lone text item is also kept: CutToRange trims
    // it.
    if (!(startNo == endNo && text)) {
      if (i == startNo && startOffs >= Data->GetOffsAfterItem(i) && !stored.empty()) continue;
      if (i == endNo && endOffs <= Data->GetOffsBeforeItem(i) && !stored.empty()) continue;
    }
    if (!item->GetJoinsPrevious()) {
      WriteStreamLine(Stream, "");
      const bool fullLine = item->GetBoolProperty(TRPItemBoolProperty::ibpFullLine);
      if (fullLine && item->GetPageBreakBefore()) Write("\\page ");
      if (item->GetLineBreakBefore()) {
        Write("\\line ");
      } else {
        // The pending flag means that no paragraph has been started yet, and a \par now would add
        // an empty one at the top. Skipped items leave the flag set.
        if (!(Data->State & rpstFirstParaPending)) {
          // After a paragraph that begins with a list marker, the character properties are reset
          // before its mark is written. As \plain undoes the last run's style, CurStyleNo is
          // cleared too. The test of i keeps the lookup off item -1.
          if (i > 0 && Data->GetItem(Data->GetParaStart(i - 1))->StyleNo == rpsnListMarker) {
            Write("\\plain");
            CurStyleNo = -1;
          }
          Write("\\par ");
        }
        if (!fullLine && item->GetPageBreakBefore()) Write("\\page ");
        // Properties are left out only for a list marker whose paragraph style is the one written
        // last.
        if (item->ParaNo != CurParaNo || item->StyleNo != rpsnListMarker) WriteParaStart(item);
      }
    }
    Data->State &= ~rpstFirstParaPending;
    // Comes after the paragraph start, so that the bookmark lies in the item's paragraph and not
    // at the end of the one before.
    if (item->Checkpoint) WriteBookmark(item->Checkpoint);
    // OpenLinkField writes to the stream, so it must stay behind the jump test and be called once
    // per item.
    const bool link =
        item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbJump, Style) && OpenLinkField(i);
    // A non-text item can have a text style of its own and then goes through WriteRun, which sets
    // that style before the item is written. A negative number means it has none; the test below
    // keeps such a number from being used as an index.
    Longint styleNo = text ? Data->GetActualStyleNo(item) : item->GetAssociatedTextStyleNo();
    if ((text || styleNo >= 0) && ShouldSaveTextToRTF(Data, styleNo))
      WriteRun(i, styleNo, text ? CutToRange(i, startNo, endNo, startOffs, endOffs) : AnsiString());
    else
      WriteNonTextItem(i);
    if (link) {
      // Closes the result group and the field group. Their end brings back the properties from
      // before the link, which CurStyleNo no longer knows.
      Write("}}");
      CurStyleNo = -1;
    }
    LastWritten = item;
  }
  // A checkpoint not attached to any item is written after the last one.
  if (Data->NotAddedCP) WriteBookmark(Data->NotAddedCP);
}

// Offsets count from 1, and the end offset is the first character not taken: for "Hello" with
// offsets 3 and 5 the result is "ll". Items inside the range use 1 and len + 1, the whole text.
AnsiString TRPRTFWriter::CutToRange(int itemNo, int startNo, int endNo, int startOffs, int endOffs) const {
  const AnsiString& stored = Data->GetItemText(itemNo);
  const Byte o = Data->GetItem(itemNo)->ItemOptions;
  const int len = GetItemTextLength(stored, o);
  int from = itemNo == startNo ? startOffs : 1;
  int to = itemNo == endNo ? endOffs : len + 1;
  from = std::clamp(from, 1, len + 1);
  // Uses the already limited start as its lower bound, so the count is never negative; offsets in
  // reverse order give an empty string.
  to = std::clamp(to, from, len + 1);
  return CopyItemText(stored, from, to - from, o);
}

// Writes one run in a valid text style, adding properties only when the style differs from the
// current one. The content matters only for text; other items are written from their stored data.
void TRPRTFWriter::WriteRun(int itemNo, Longint styleNo, const AnsiString& content) {
  TCustomRPItemInfo* item = Data->GetItem(itemNo);
  const TFontInfo* f = Style->TextStyles()->GetItem(styleNo);
  // Raised and lowered runs go in a group of their own: other readers lose the rest of the paragraph when
  // such a run ends in a \plain. The group's end brings back the character properties before it.
  const bool grouped = f->VShift != 0;
  // Kept because WriteTextStyleProps changes CurStyleNo inside the group, while the reader falls
  // back to the outer style when the group closes.
  const Longint outside = CurStyleNo;
  if (grouped) Write("{");
  if (styleNo != CurStyleNo) {
    // \plain clears the properties of the run before. WriteTextStyleProps writes only what is
    // switched on, so without the reset bold or a colour would carry over.
    Write("\\plain ");
    if (Options.Contains(rprtfSaveStyleSheet) && f->Standard)
      Write(Format("\\cs%d", {styleNo + Style->ParaStyles()->Count()}));
    WriteTextStyleProps(styleNo, false);
  }
  AnsiString supplied;
  if (Data->DoSaveItemToFile(Path, Data, itemNo, supplied, false, TRPSaveFormat::rpsfRTF)) {
    Write(supplied);
  } else if (item->StyleNo < 0) {
    SaveItemRTF(item, Data->GetItemText(itemNo));
  } else {
    const bool rtfCode = f->Options.Contains(rpteoRTFCode);
    // Each style can have its own code page; text is converted with the run's and not with the
    // document's.
    const Cardinal codePage = Data->GetStyleCodePage(styleNo);
    if (item->IsUnicode())
      WriteRtfUnicodeText(Stream, content, codePage, Options.Contains(rprtfDuplicateUnicode), rtfCode);
    else
      Write(MakeRtfText(content, codePage, rtfCode, RtfNamedCharsFit(codePage)));
  }
  if (grouped) {
    Write("}");
    CurStyleNo = outside;
  }
}

}  // namespace tk

namespace tk {

// Only text marked as HTML code and not also as RTF code is refused. Without a style object there
// are no marks to look at, and the answer is true. The style number must be a valid index.
bool ShouldSaveTextToRTF(TCustomRPData* data, Longint styleNo) {
  TRPStyle* style = data->GetRPStyle();
  if (!style) return true;
  const TRPTextOptions o = style->TextStyles()->GetItem(styleNo)->Options;
  return !(o.Contains(rpteoHTMLCode) && !o.Contains(rpteoRTFCode));
}

// Returns true when the range is written and also when it is empty, in which case the stream stays
// untouched. Returns false without a style object or when an Exception is caught; the stream may
// then hold an unfinished document. At level 0 the table arguments and the scale are ignored and
// may be null; deeper levels must pass the outer call's tables, or their font and colour numbers
// would not match its header.
bool WriteRTF(TCustomRPData* data, TStream* stream, const WideString& path, double twipsPerPixel,
              TRPRTFFontTable* fontTable, TRPIntegerList* fontIndices, TRPIntegerList* listBase,
              TRPIntegerList* listCounter, TRPColorList* colorList, int nestingLevel, TColor backColor,
              bool selectionOnly) {
  int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
  data->GetSaveRange(TCustomRPData::GetSaveScope(selectionOnly), startNo, endNo, startOffs, endOffs);
  if (startNo < 0 || endNo < startNo || endNo >= data->GetItemCount()) return true;
  TRPStyle* style = data->GetRPStyle();
  if (!style) return false;  // nothing to take the fonts and colours from
  Cardinal& state = data->State;
  const Cardinal savedState = state;
  // Puts back only the pending bit and keeps other state changes made meanwhile. It runs on each
  // way out, so a nested call does not disturb the paragraph handling of the call around it.
  ScopeGuard restore([&] { state = (state & ~rpstFirstParaPending) | (savedState & rpstFirstParaPending); });
  try {
    TRPRTFWriter w;
    w.Data = data;
    w.Stream = stream;
    w.Style = style;
    w.Path = path;
    w.Options = data->GetRTFOptions();
    // A default code page of 0 means that none is set, and the system's is used.
    w.CodePage = style->DefCodePage ? style->DefCodePage : platform::GetAnsiCodePage();
    w.NestingLevel = nestingLevel;
    state |= rpstFirstParaPending;
    // Declared outside the block below because the writer holds plain pointers to these lists
    // until the body is finished.
    TOwned<TRPRTFFontTable> ownFonts;
    TOwned<TRPIntegerList> ownIndices, ownBase, ownCounter;
    TOwned<TRPColorList> ownColors;
    if (nestingLevel == 0) {
      ownFonts = Own(Create<TRPRTFFontTable>());
      ownIndices = Own(Create<TRPIntegerList>());
      ownBase = Own(Create<TRPIntegerList>());
      ownCounter = Own(Create<TRPIntegerList>());
      ownColors = Own(Create<TRPColorList>());
      fontTable = ownFonts.get(), fontIndices = ownIndices.get(), listBase = ownBase.get();
      listCounter = ownCounter.get(), colorList = ownColors.get();
      twipsPerPixel = GetTwipsPerPixel();
    }
    w.FontTable = fontTable, w.FontIndices = fontIndices, w.ListBase = listBase;
    w.ListCounter = listCounter, w.ColorList = colorList, w.TwipsPerPixel = twipsPerPixel;
    if (nestingLevel == 0) {
      // Colours, like fonts, must be collected before WriteHeader: one added later would have a
      // number that the written table does not contain.
      w.FillFontTable();
      data->MakeRTFTables(colorList, listBase, true);
      if (backColor != clWindow) colorList->AddUniqueColor(backColor);
      w.WriteHeader();
      WriteStreamString(stream, w.Options.Contains(rprtfDuplicateUnicode) ? "\\uc1" : "\\uc0");
      // A selection that begins inside a list paragraph keeps the paragraph in its list.
      if (selectionOnly) w.WriteStartListText(startNo);
    }
    w.WriteBody(startNo, endNo, startOffs, endOffs);
    // WriteBody puts marks only between paragraphs, so an empty last paragraph would leave no
    // trace in the stream without one more \par. The closing brace ends the group that WriteHeader
    // opened.
    if (nestingLevel == 0) {
      // A final empty paragraph survives.
      if (endNo != startNo && data->IsParaStart(endNo) && data->IsTextItem(endNo) &&
          data->GetItemText(endNo).empty())
        WriteStreamString(stream, "\\par");
      WriteStreamString(stream, "}");
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tk
