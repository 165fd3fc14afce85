// The RTF reader's characters: where each destination puts them, the pending text runs and their
// delivery, and the table events that keep pace with the paragraphs.
#include "richtext/formats/RTFReader.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/Utf8.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// Routes each character to the destination of the current group and turns body text into handler
// events. Body text gathers in FText or FUnicodeText, one being flushed before the other grows,
// and DeliverPending sends the run out with the position the previous break left in FPosition.
// SyncTables compares the open tables with the paragraph's nesting before text is queued, so a
// table's start is announced ahead of its first characters. Handlers look at the reader's state
// during a call, so pending text has to go out before that state changes.
constexpr Byte kTab = 9;

}  // namespace

AnsiString TRPRTFReader::ToCodePage(WideChar c) const {
  return RawUnicodeToAnsi(WideToRawUnicode(std::u16string_view(&c, 1)), FCodePage);
}

// Binary bytes are written as they come; otherwise two digits make one byte. With null data the
// digits are still checked and paired, but nothing is stored. A character that is no hex digit
// throws BadPicture, for object data too.
void TRPRTFReader::DeliverHexDigit(Byte c, TMemoryStream* data) {
  if (FBinCount > 0) {
    if (data) data->Write(&c, 1);
    return;
  }
  const int v = HexDigitValue(static_cast<char>(c));
  if (v < 0) throw Stop{TRPRTFResult::BadPicture};
  // The cast drops the older half, so no clearing is needed between bytes: "4" then "F" leaves
  // 0x4F, written when FDataSecond turns false again.
  FDataByte = static_cast<Byte>(FDataByte << 4 | v);
  FDataSecond = !FDataSecond;
  if (!FDataSecond && data) data->Write(&FDataByte, 1);
}

// Names and list texts go to the last record of their table; while there is no record, the
// character is dropped.
void TRPRTFReader::DeliverChar(Byte c) {
  TRPRTFReaderState& st = *FState;
  switch (st.Destination) {
    case TRPRTFDestination::Normal:
      DeliverTextChar(c);
      return;
    case TRPRTFDestination::FontTable:
      if (c != ';' && !FFontTable.Items.empty()) FFontTable.Items.back().Name.push_back(static_cast<char>(c));
      return;
    case TRPRTFDestination::StyleEntry:
      if (c != ';' && !FStyleSheet.Items.empty())
        FStyleSheet.Items.back()->Name.push_back(static_cast<char>(c));
      return;
    case TRPRTFDestination::ListName:
      if (!FListTable.Items.empty()) FListTable.Items.back()->Name.push_back(static_cast<char>(c));
      return;
    case TRPRTFDestination::LevelText:
    case TRPRTFDestination::LevelNumbers: {
      if (FListTable.Items.empty() || FListTable.Items.back()->Levels.empty()) return;
      TRPRTFListLevel97& level = *FListTable.Items.back()->Levels.back();
      if (st.Destination == TRPRTFDestination::LevelNumbers) {
        level.Numbers.push_back(static_cast<char>(c));
        return;
      }
      level.Text.push_back(static_cast<char>(c));
      // UnicodeText is non-empty only once TakeUnicode has started it; from then on each byte goes
      // into both texts.
      if (!level.UnicodeText.empty()) {
        const char ch = static_cast<char>(c);
        level.UnicodeText += RawUnicodeToWide(AnsiToRawUnicode(std::string_view(&ch, 1), FCodePage));
      }
      return;
    }
    case TRPRTFDestination::ColorTable:
      if (c == ';') FColorTable.push_back(clWindowText);
      return;
    case TRPRTFDestination::Picture:
      DeliverHexDigit(c, FPicture ? FPicture->Data.get() : nullptr);
      return;
    case TRPRTFDestination::ObjectData:
      DeliverHexDigit(c, FObject ? FObject->Data.get() : nullptr);
      return;
    case TRPRTFDestination::FieldInstruction:
      // The code page is passed with every byte, because a font change inside the instruction
      // makes FieldText decode what it holds before taking more.
      st.FieldText.AddByte(c, FFontTable.CodePageOf(st.CharProps.FontIndex, FCodePage));
      return;
    case TRPRTFDestination::TextAfter:
      if (FMarker) FMarker->TextAfter.push_back(static_cast<char>(c));
      return;
    case TRPRTFDestination::TextBefore:
      if (FMarker) FMarker->TextBefore.push_back(static_cast<char>(c));
      return;
    default:
      return;
  }
}

// A paragraph end or line break is not stored as text: it sends out the run before it and sets the
// position of the run after it.
void TRPRTFReader::DeliverTextChar(Byte c) {
  if (c == kRTFParagraphEnd || c == kRTFLineBreak) {
    UpdateMarker();
    DeliverPending(c == kRTFParagraphEnd ? Request::NewPara : Request::NewLine, true, true);
    UpdateMarker();
    return;
  }
  // The tab becomes a run of its own: "a", tab, "b" goes out as three runs, the last two
  // continuing the paragraph.
  if (c == kTab && TabsApart) {
    DeliverPending(Request::Flush, true, true);
    FText.push_back(static_cast<char>(c));
    DeliverPending(Request::Flush, true, true);
    return;
  }
  SyncTables(true);
  if (!FUnicodeText.empty()) DeliverPending(Request::Flush, false, false);
  FText.push_back(static_cast<char>(c));
}

// Tables are synchronised even when no Unicode handler is there to take the character. A zero
// character ends the pending byte run but adds nothing.
void TRPRTFReader::DeliverUnicodeChar(WideChar c) {
  SyncTables(true);
  if (!Assigned(OnNewUnicodeText)) return;
  if (!FText.empty()) DeliverPending(Request::Flush, false, false);
  if (c != 0) FUnicodeText.push_back(c);
}

// FSkipCount is set to the number of fallback characters to pass over. DeliverChar does not look
// at it, so bytes can be handed on from here after it is set.
void TRPRTFReader::TakeUnicode(WideChar c) {
  TRPRTFReaderState& st = *FState;
  switch (st.Destination) {
    case TRPRTFDestination::Normal:
      // Without a Unicode handler the fallback characters that follow are the text.
      if (!Assigned(OnNewUnicodeText)) return;
      FSkipCount = FUc;
      DeliverUnicodeChar(c);
      return;
    case TRPRTFDestination::TextAfter:
    case TRPRTFDestination::TextBefore: {
      FSkipCount = FUc;
      const TRPRTFMarkerProperties* marker = FMarker.get();
      const bool symbolFont =
          marker && marker->FontIndex >= 0 && marker->FontIndex < FFontTable.Count() && [&] {
            const AnsiString& name = FFontTable.Items[marker->FontIndex].Name;
            return name.size() == 6 && std::equal(name.begin(), name.end(), "symbol", [](char a, char b) {
                     return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b;
                   });
          }();
      // Symbol fonts keep their characters at 0xF000 plus the byte, so 0xF0B7 is delivered as 0xB7
      // instead of going through the code page. This holds under "uc" 0 too, unlike the conversion
      // below.
      if (symbolFont && c >= 0xF000 && c <= 0xF0FF) {
        DeliverChar(static_cast<Byte>(c & 0xFF));
        return;
      }
      if (FUc > 0)
        for (const char b : ToCodePage(c)) DeliverChar(static_cast<Byte>(b));
      return;
    }
    case TRPRTFDestination::LevelText: {
      FSkipCount = FUc;
      if (FListTable.Items.empty() || FListTable.Items.back()->Levels.empty()) return;
      TRPRTFListLevel97& level = *FListTable.Items.back()->Levels.back();
      // The first Unicode character brings over the bytes read so far: with "ab" in Text,
      // UnicodeText becomes "ab" plus the character. Without this the Unicode text would lack its
      // beginning.
      if (level.UnicodeText.empty() && !level.Text.empty())
        level.UnicodeText = RawUnicodeToWide(AnsiToRawUnicode(level.Text, FCodePage));
      level.UnicodeText.push_back(c);
      level.Text += ToCodePage(c);
      return;
    }
    case TRPRTFDestination::FieldInstruction:
      // Taken whatever "uc" says: a link's target is lost without it.
      FSkipCount = FUc;
      if (c != 0) st.FieldText.AddChar(c);
      return;
    default:
      FSkipCount = FUc;
      if (FUc > 0)
        for (const char b : ToCodePage(c)) DeliverChar(static_cast<Byte>(b));
      return;
  }
}

// Empty text is a valid call and stands for an empty paragraph or line; it goes to OnNewText, as
// only non-empty Unicode text takes the other handler. Any exception from a handler ends the parse
// as HandlerFailed.
void TRPRTFReader::FireText(const AnsiString& text, const WideString& unicode, TRPRTFPosition position) {
  try {
    if (Assigned(OnNewUnicodeText) && !unicode.empty())
      OnNewUnicodeText(this, unicode, position);
    else if (Assigned(OnNewText))
      OnNewText(this, text, position);
  } catch (...) {
    throw Stop{TRPRTFResult::HandlerFailed};
  }
}

// The request describes what follows the pending run, not the run itself. With nothing pending, a
// flush does nothing unless hidden text is being switched on, when an empty run goes out. For "a"
// and two paragraph ends, the first sends "a" and the second an empty paragraph; if "a" was
// already flushed, the first only changes FPosition.
void TRPRTFReader::DeliverPending(Request request, bool sync, bool allowClose) {
  if (sync) SyncTables(allowClose);
  const bool pending = !FText.empty() || !FUnicodeText.empty();
  if (!pending && !FHiddenSwitchingOn) {
    if (request == Request::Flush) return;
    // Two breaks in a row: the paragraph (or line) between them is empty.
    if (FPosition != rtf_ts_ContinuePara) {
      FState->ParaProps.Complete();
      FireText({}, {}, FPosition);
    }
    FPosition = request == Request::NewPara ? rtf_ts_NewPara : rtf_ts_NewLine;
    return;
  }
  FState->ParaProps.Complete();
  // Buffers and position are settled before the handler runs, so the run is not sent again if the
  // handler throws.
  const AnsiString text = std::move(FText);
  const WideString unicode = std::move(FUnicodeText);
  FText.clear();
  FUnicodeText.clear();
  const TRPRTFPosition position = FPosition;
  FPosition = request == Request::NewPara   ? rtf_ts_NewPara
              : request == Request::NewLine ? rtf_ts_NewLine
                                            : rtf_ts_ContinuePara;
  FireText(text, unicode, position);
}

void TRPRTFReader::FireTable(TRPRTFTableEventKind kind) {
  if (Assigned(OnTable)) OnTable(this, kind);
}

// Brings the open tables to the paragraph's depth, one event a level: going from depth 1 to 3
// fires two starts. Outside a table the wanted depth is 0, whatever NestingLevel holds.
void TRPRTFReader::SyncTables(bool allowClose) {
  const TRPRTFParaProperties& para = FState->ParaProps;
  const int wanted = para.InTable ? std::clamp<Longint>(para.NestingLevel, 0, kRTFMaxTableDepth) : 0;
  while (FTableDepth < wanted) {
    UpdateMarker();
    ++FTableDepth;
    FireTable(rpf_tbl_TableStart);
  }
  // Starts are not held back, but ends are: with NoOverlap set, the tables stay open until a later
  // call or CloseTables.
  if (!allowClose || para.NoOverlap) return;
  while (FTableDepth > wanted) {
    --FTableDepth;
    FireTable(rpf_tbl_TableEnd);
  }
}

// Ends every open table whatever the paragraph says, NoOverlap included; a second call finds depth
// 0 and fires nothing.
void TRPRTFReader::CloseTables() {
  while (FTableDepth > 0) {
    --FTableDepth;
    FireTable(rpf_tbl_TableEnd);
  }
}

// The marker takes the current character formatting except where FixedProperties marks a value as
// its own. The handler is called even when the paragraph has no marker.
void TRPRTFReader::UpdateMarker() {
  if (!Assigned(OnUpdateMarker)) return;
  if (FState->ParaProps.FindMarker()) {
    TRPRTFMarkerProperties* marker = &FState->ParaProps.Marker();
    const TRPRTFCharProperties& cp = FState->CharProps;
    const Byte fixed = marker->FixedProperties;
    if (!(fixed & rtfmColor)) marker->Color = cp.Color;
    if (!(fixed & rtfmFont)) marker->FontIndex = cp.FontIndex;
    if (!(fixed & rtfmSize)) marker->FontSize = cp.Size;
    const std::pair<Byte, Byte> styles[] = {
        {rtfmBold, rtfBold}, {rtfmItalic, rtfItalic}, {rtfmStrikeOut, rtfStrikeOut}};
    // Each style bit is cleared before it is copied, so a bold marker under plain text loses its
    // bold unless that is fixed. Styles not listed here are left as they are.
    for (const auto& [bit, style] : styles)
      if (!(fixed & bit))
        marker->FontStyles = static_cast<Byte>((marker->FontStyles & ~style) | (cp.Styles & style));
  }
  OnUpdateMarker(this);
}

// In body text the pending run must go out under the old flag, so the flag changes after the
// delivery, except for the empty run below. Table ends are held back, as a change of visibility
// does not end a table.
void TRPRTFReader::SetHidden(bool hidden) {
  TRPRTFCharProperties& cp = FState->CharProps;
  if (hidden == cp.Hidden) return;
  if (FState->Destination == TRPRTFDestination::Normal) {
    const bool pending = !FText.empty() || !FUnicodeText.empty();
    // An empty hidden run takes the pending Position, so that the text after it continues the paragraph.
    if (hidden && !pending) cp.Hidden = true;
    FHiddenSwitchingOn = hidden;
    DeliverPending(Request::Flush, true, false);
    FHiddenSwitchingOn = false;
  }
  cp.Hidden = hidden;
}

}  // namespace tk
