// The RTF reader's input: buffering, the main loop, control words and their dispatch, and groups.
#include "richtext/formats/RTFReader.h"

#include "richtext/model/SharedRoutines.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Turns a stream of RTF bytes into events: Parse takes characters from a buffer and sorts them
// into group braces, control words, hex escapes, binary data and plain characters. ReadControlWord
// looks each word up, and Dispatch turns it into a character, a destination, a property change or
// a new input mode. All of them work on FState, the state of the innermost group. OpenGroup saves
// a copy of it, and CloseGroup delivers the pending run, ends the destination the group entered
// and restores that copy. An error leaves the parse as a thrown Stop, which ReadFromStream turns
// into its result.
TK_IMPLEMENT_CLASS(TRPRTFReader, TComponent)

namespace {

// Streams above this size report progress.
constexpr Int64 kProgressThreshold = 20480;
// The resolution used when the screen's is unknown (no screen in the host build).
constexpr Longint kDefaultPixelsPerInch = 96;

}  // namespace

TRPRTFReader::TRPRTFReader(TComponent* owner)
    : TComponent(owner), FState(std::make_unique<TRPRTFReaderState>()) {}

TRPRTFReader::~TRPRTFReader() = default;

// Settings and event handlers are kept; only what a parse builds up is emptied. The tables of the
// last parse therefore stay readable until the next one starts.
void TRPRTFReader::Clear() {
  FFontTable.Items.clear();
  FColorTable.clear();
  FStyleSheet.Items.clear();
  FListTable.Items.clear();
  FListOverrideTable.Items.clear();
  FSaved.clear();
  FText.clear();
  FUnicodeText.clear();
  FState->Reset();
  FPicture.reset();
  FObject.reset();
  FMarker.reset();
  FCodePage = DefCodePage;
  FUc = 1;
  FSkipCount = 0;
  FTableDepth = 0;
  FDepth = 0;
  FSectionLevel = 0;
  FPosition = rtf_ts_NewPara;
  FShapePictureInserted = FObjectInserted = FAsterisk = FHiddenSwitchingOn = false;
  FBinCount = 0;
  FHexByte = FDataByte = 0;
  FHexSecond = FDataSecond = false;
  FBufPos = FBufLen = 0;
  // The resolution found replaces the 0, so later parses by the same reader keep using it.
  if (PixelsPerInch == 0)
    PixelsPerInch = ScreenPixelsPerInchOverride > 0 ? ScreenPixelsPerInchOverride : kDefaultPixelsPerInch;
}

TRPRTFResult TRPRTFReader::ReadFromStream(TStream* stream) {
  Clear();
  FStream = stream;
  FSize = stream->Size();
  FProgress = FSize > kProgressThreshold && Assigned(OnProgress);
  TRPRTFResult result;
  try {
    if (FProgress) OnProgress(this, rpprtfprStarting, 0);
    // A guard, so that the ending stage is reported when Parse returns and also when it is left by
    // a Stop or another exception.
    ScopeGuard ending([&] {
      if (FProgress) OnProgress(this, rpprtfprEnding, 0);
    });
    result = Parse();
  } catch (const Stop& stop) {
    result = stop.Result;
  } catch (...) {
    result = TRPRTFResult::Exception;
  }
  FStream = nullptr;
  return result;
}

// The stream's position runs ahead of the parser by what is still buffered, so both the buffer and
// the stream must be used up.
bool TRPRTFReader::AtEnd() const { return FBufPos >= FBufLen && FStream->Position() >= FSize; }

void TRPRTFReader::Refill() {
  const Int64 pos = FStream->Position();
  if (FProgress) {
    // The share already read before this refill: at position 4096 of 40960 bytes it is 10.
    const Int64 percent = FSize > 0 ? pos * 100 / FSize : 0;
    OnProgress(this, rpprtfprRunning, static_cast<Byte>(std::min<Int64>(percent, 100)));
  }
  const Int64 want = std::min<Int64>(static_cast<Int64>(FBuffer.size()), FSize - pos);
  FBufLen = want > 0 ? FStream->Read(FBuffer.data(), static_cast<Longint>(want)) : 0;
  FBufPos = 0;
  // A stream that delivers less than its size said ends the input here.
  if (FBufLen <= 0) {
    FBufLen = 0;
    // Lowering the size to the position makes AtEnd true from here on, so the callers' loops stop.
    FSize = pos;
  }
}

int TRPRTFReader::GetChar() {
  if (FBufPos >= FBufLen) {
    Refill();
    if (FBufLen == 0) return -1;
  }
  // The cast to Byte keeps a character of value 255 apart from the -1 that means no more input.
  return static_cast<Byte>(FBuffer[FBufPos++]);
}

TRPRTFResult TRPRTFReader::Parse() {
  while (!AtEnd()) {
    const int c = GetChar();
    if (c < 0) break;
    // Tested before anything else, because binary data may contain braces and backslashes that
    // must not be read as RTF.
    if (FBinCount > 0) {
      DeliverChar(static_cast<Byte>(c));
      --FBinCount;
      continue;
    }
    // Line breaks in the source are not text. Being dropped before the hex test, they may even
    // stand between the two digits of an escape.
    if (c == '\n' || c == '\r') continue;
    if (c == '\\') {
      ReadControlWord();
      continue;
    }
    if (c == '{') {
      // A group boundary ends the skipping of fallback characters, even if fewer than announced
      // have come.
      FSkipCount = 0;
      OpenGroup();
      continue;
    }
    if (c == '}') {
      FSkipCount = 0;
      CloseGroup();
      // The brace that closes the outermost group ends the document; bytes after it are not read.
      if (FDepth == 0) break;
      continue;
    }
    if (FState->InputMode == TRPRTFInputMode::Hex) {
      const int digit = HexDigitValue(static_cast<char>(c));
      if (digit < 0) throw Stop{TRPRTFResult::BadHex};
      // The first digit moves up when the second arrives: for "e9" the byte is 14, then 14 * 16 +
      // 9 = 233.
      FHexByte = static_cast<Byte>(FHexByte << 4 | digit);
      if (!FHexSecond) {
        FHexSecond = true;
        continue;
      }
      FHexSecond = false;
      FState->InputMode = TRPRTFInputMode::Normal;
      // A whole escape counts as one skipped character, so the count drops after the second digit,
      // not after each.
      if (FSkipCount > 0)
        --FSkipCount;
      else
        DeliverChar(FHexByte);
      continue;
    }
    if (FSkipCount > 0)
      --FSkipCount;
    else
      DeliverChar(static_cast<Byte>(c));
  }
  return Finish();
}

TRPRTFResult TRPRTFReader::Finish() {
  UpdateMarker();
  CloseTables();
  // The final ";" of the colour table added an entry no colour followed.
  if (!FColorTable.empty()) FColorTable.pop_back();
  if (FDepth < 0) return TRPRTFResult::UnmatchedClose;
  // Data cut off inside a group still hands over its last run: what was read is kept, and the code says
  // that the data was incomplete.
  DeliverPending(Request::Flush, false, false);
  return FDepth > 0 ? TRPRTFResult::GroupsOpen : TRPRTFResult::Ok;
}

void TRPRTFReader::ReadControlWord() {
  if (AtEnd()) {
    // Cut off in the middle of a word: the text read is kept, as when the data ends inside a group.
    Finish();
    throw Stop{TRPRTFResult::EndAfterBackslash};
  }
  int c = GetChar();
  if (!IsAsciiLetter(c)) {
    const char symbol = static_cast<char>(c);
    if (const TRPRTFKeyword* kw = FindRTFKeyword(std::string_view(&symbol, 1)))
      Dispatch(*kw, false, 0);
    else
      FAsterisk = false;
    return;
  }
  // No keyword is longer than this; a longer word is read to its end but cannot match.
  constexpr size_t kMaxKeyword = 32;
  char word[kMaxKeyword];
  size_t length = 0;
  while (IsAsciiLetter(c)) {
    // The length goes on counting past the array, which is how the lookup below knows that the
    // word was too long.
    if (length < kMaxKeyword) word[length] = static_cast<char>(c);
    ++length;
    c = AtEnd() ? -1 : GetChar();
  }
  bool negative = false, hasParam = false;
  Longint param = 0;
  if (c == '-') {
    negative = true;
    c = AtEnd() ? -1 : GetChar();
  }
  bool overflow = false;
  while (c >= 0 && IsDecimalChar(static_cast<char>(c))) {
    hasParam = true;
    const Longint digit = c - '0';
    // Digits of a negative number are subtracted one by one ("-12" gives -1, then -12), so the
    // lowest 32-bit value can be read without overflowing on the way.
    if (!overflow &&
        (!TryMul<Longint>(param, 10, param) ||
         !(negative ? TrySub<Longint>(param, digit, param) : TryAdd<Longint>(param, digit, param))))
      overflow = true;
    c = AtEnd() ? -1 : GetChar();
  }
  // A number beyond 32 bits is not a value this reader can take.
  if (overflow) throw Stop{TRPRTFResult::Exception};
  // A blank after the word belongs to it and is swallowed. Any other character is the start of
  // what follows and goes back; the last GetChar has just moved past it, so there is room to step
  // back.
  if (c >= 0 && c != ' ') PushBack();
  const TRPRTFKeyword* kw = length <= kMaxKeyword ? FindRTFKeyword(std::string_view(word, length)) : nullptr;
  if (!kw) {
    // An unknown word after "\*" makes the rest of its group skipped; without the asterisk only
    // the word itself is ignored.
    if (FAsterisk) FState->Destination = TRPRTFDestination::Skip;
    FAsterisk = false;
    return;
  }
  Dispatch(*kw, hasParam, param);
}

void TRPRTFReader::Dispatch(const TRPRTFKeyword& kw, bool hasParam, Longint param) {
  FAsterisk = false;
  const bool skipping = FState->Destination == TRPRTFDestination::Skip;
  switch (kw.Kind) {
    case TRPRTFKeywordKind::Char:
      if (FSkipCount > 0)
        --FSkipCount;
      else
        DeliverChar(static_cast<Byte>(kw.Index));
      return;
    case TRPRTFKeywordKind::UnicodeChar:
      // Within the fallback characters this word counts as one. Otherwise the Unicode value goes
      // out only for normal text with a handler; other destinations get the single byte of
      // kw.Index.
      if (FSkipCount > 0)
        --FSkipCount;
      else if (FState->Destination == TRPRTFDestination::Normal && Assigned(OnNewUnicodeText))
        DeliverUnicodeChar(static_cast<WideChar>(kw.Default));
      else if (FState->Destination == TRPRTFDestination::FieldInstruction)
        FState->FieldText.AddByte(static_cast<Byte>(kw.Index), kRTFNamedCharsCodePage);
      else
        DeliverChar(static_cast<Byte>(kw.Index));
      return;
    case TRPRTFKeywordKind::Destination:
      EnterDestination(static_cast<TRPRTFDestinationWord>(kw.Index), hasParam ? param : kw.Default);
      return;
    case TRPRTFKeywordKind::Property: {
      const Longint value = kw.UseDefault || !hasParam ? kw.Default : param;
      // The run collected so far must go out with the old character properties before this word
      // changes them.
      if (FState->Destination == TRPRTFDestination::Normal && kw.Scope == TRPRTFScope::Character)
        DeliverPending(Request::Flush, true, false);
      ApplyProperty(static_cast<TRPRTFProperty>(kw.Index), value);
      return;
    }
    case TRPRTFKeywordKind::Special:
      switch (static_cast<TRPRTFSpecial>(kw.Index)) {
        case TRPRTFSpecial::Bin:
          // Set in skipped groups too: the bytes must still be counted off, or a brace among them
          // would upset the group depth.
          FBinCount = hasParam && param > 0 ? param : 0;
          return;
        case TRPRTFSpecial::Hex:
          // In a skipped group the digits pass as ordinary characters, so a bad one there does not
          // end the parse with BadHex.
          if (!skipping) {
            FState->InputMode = TRPRTFInputMode::Hex;
            FHexByte = 0;
            FHexSecond = false;
          }
          return;
        case TRPRTFSpecial::Asterisk:
          if (!skipping) FAsterisk = true;
          return;
      }
      break;
  }
  throw Stop{TRPRTFResult::BadKeywordKind};
}

void TRPRTFReader::OpenGroup() {
  if (FDepth >= kRTFMaxGroupDepth) throw Stop{TRPRTFResult::StateNotCreated};
  // Saved states are kept for the next group at the same depth, with the buffers of their records.
  if (FSaved.size() <= static_cast<size_t>(FDepth)) FSaved.push_back(std::make_unique<TRPRTFReaderState>());
  // The group inherits the current state and changes it freely; FSaved[FDepth - 1] then holds the
  // state outside the open group.
  FSaved[FDepth]->Assign(*FState);
  FState->InputMode = TRPRTFInputMode::Normal;
  ++FDepth;
  // Each group directly inside the style sheet is one style, so its record is made here, before
  // its words are read.
  if (FState->Destination == TRPRTFDestination::StyleSheet) {
    if (FStyleSheet.Items.size() >= kRTFMaxTableEntries) {
      FState->Destination = TRPRTFDestination::Skip;
      return;
    }
    auto entry = std::make_unique<TRPRTFStyleSheetEntry>();
    entry->Number = 0;
    entry->Kind = 1;
    FStyleSheet.Items.push_back(std::move(entry));
    FState->Destination = TRPRTFDestination::StyleEntry;
  }
}

void TRPRTFReader::CloseGroup() {
  if (FDepth <= 0) {
    FDepth = -1;
    throw Stop{TRPRTFResult::UnmatchedClose};
  }
  TRPRTFReaderState& saved = *FSaved[FDepth - 1];
  if (FDepth == 1) {
    UpdateMarker();
    if (Assigned(OnEndParsing)) OnEndParsing(this);
  }
  const TRPRTFDestination dest = FState->Destination;
  // Only the group that began the entry fills it; a group nested inside it has StyleEntry as its
  // saved destination and is passed over.
  if (dest == TRPRTFDestination::StyleEntry && saved.Destination == TRPRTFDestination::StyleSheet &&
      !FStyleSheet.Items.empty()) {
    TRPRTFStyleSheetEntry& entry = *FStyleSheet.Items.back();
    entry.ParaProps.Assign(FState->ParaProps);
    entry.CharProps.Assign(FState->CharProps);
  }
  if (dest == TRPRTFDestination::Normal) DeliverPending(Request::Flush, false, false);
  // A nested group inherits its parent's destination, so a difference means that this group
  // entered it and that it ends here.
  if (dest != saved.Destination) EndDestination(dest);
  if (FState->HFType != saved.HFType && FState->HFType != rtf_hf_MainText && Assigned(OnHeaderFooter)) {
    bool supported = false;
    OnHeaderFooter(this, FState->HFType, false, supported);
  }
  FState->Restore(saved);
  // Done after Restore, which would otherwise undo it: the marker read inside the group belongs to
  // the paragraph around it.
  if (dest == TRPRTFDestination::OldNumbering && FState->Destination != TRPRTFDestination::OldNumbering &&
      FMarker) {
    FState->ParaProps.Marker().Assign(*FMarker);
    FMarker.reset();
  }
  --FDepth;
}

}  // namespace tk
