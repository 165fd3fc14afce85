// The RTF reader's destinations: entering them, what happens when their group ends, and the fields that
// bring pictures and symbols.
#include <charconv>

#include "richtext/formats/RTFGraphics.h"
#include "richtext/formats/RTFReader.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// The first argument of a field instruction (an INCLUDEPICTURE file, a HYPERLINK target): the first word
// after a blank that does not begin with a blank or "\"; a quoted word runs to the first blank after a quote,
// without its quotes.
AnsiString RTFFieldArgument(std::string_view instr) {
  size_t i = 0;
  while (i < instr.size()) {
    // A blank starts the argument only if a word follows that is not a switch. In INCLUDEPICTURE
    // "a b.png" \d the blank at 14 qualifies, the argument starts at 15, and the result is a
    // b.png.
    if (instr[i] != ' ' || i + 1 >= instr.size() || instr[i + 1] == ' ' || instr[i + 1] == '\\') {
      ++i;
      continue;
    }
    const size_t start = i + 1;
    size_t end;
    if (instr[start] == '"') {
      const size_t quote = instr.find('"', start + 1);
      // The search for the closing blank starts at the second quote, so blanks inside the quotes
      // stay in the name. Without a second quote the argument runs to the end of the instruction.
      end = quote == std::string_view::npos ? instr.size() : instr.find(' ', quote);
    } else {
      end = instr.find(' ', start);
    }
    if (end == std::string_view::npos) end = instr.size();
    std::string_view arg = instr.substr(start, end - start);
    if (!arg.empty() && arg.front() == '"') arg.remove_prefix(1);
    if (!arg.empty() && arg.back() == '"') arg.remove_suffix(1);
    return AnsiString(arg);
  }
  return {};
}

namespace {

using Dest = TRPRTFDestination;
using W = TRPRTFDestinationWord;

// Changes only the letters a to z, so bytes of national characters pass through unaltered and the
// result keeps the length of the input.
AnsiString UpperAscii(std::string_view s) {
  AnsiString r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// Names that open devices instead of files, whatever folder or extension they carry.
bool IsDeviceName(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  // Only the last part of the path counts, up to its first dot: "sub/nul.txt" gives "nul", which
  // matches "NUL".
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  const AnsiString upper = Trim(UpperAscii(name));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
    if (upper == device) return true;
  // The numbered ports: COM or LPT followed by exactly one digit, so "COM1" matches and "COM10"
  // does not.
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' &&
         upper[3] <= '9';
}

// A local drive path: a letter, ":" and a slash.
bool IsDrivePath(std::string_view path) {
  return path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
         path[1] == ':' && IsSlash(path[2]);
}

// Splits the path at either kind of slash and compares whole parts: "a/../b" has such a step,
// "a..b" has none. Blanks around a part are trimmed before the comparison.
bool HasParentStep(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSlash(path[end])) ++end;
    if (Trim(path.substr(start, end - start)) == "..") return true;
    start = end + 1;
  }
  return false;
}

// Enters a destination that exists only inside parent `wanted`; elsewhere its group is skipped.
bool EnterChild(TRPRTFReaderState& st, TRPRTFDestination parent, TRPRTFDestination wanted,
                TRPRTFDestination entered) {
  // The state is changed either way; the answer tells the caller whether it may go on to make the
  // record that belongs to the destination.
  st.Destination = parent == wanted ? entered : TRPRTFDestination::Skip;
  return parent == wanted;
}

}  // namespace

// Changes the destination of the current group in place. CloseGroup later notices the difference
// from the saved state and calls EndDestination, so whatever is prepared here is finished there.
void TRPRTFReader::EnterDestination(TRPRTFDestinationWord word, Longint) {
  TRPRTFReaderState& st = *FState;
  const Dest parent = st.Destination;
  // Nothing inside a skipped group can switch reading on again; it stays skipped until the group
  // closes.
  if (parent == Dest::Skip) return;
  switch (word) {
    case W::Skipped:
      st.Destination = Dest::Skip;
      return;
    case W::FieldResult:
    case W::NestTableProps:
      st.Destination = Dest::Normal;
      return;
    case W::ShapePicture:
      st.Destination = Dest::ShapePicture;
      return;
    case W::NonShapePicture:
      // The second form of a picture already given as a shape picture. It is read only if the
      // client did not take the first, so that the picture does not appear twice.
      st.Destination = FShapePictureInserted ? Dest::Skip : Dest::Normal;
      return;
    case W::Result:
      // The result stands in for an object the client did not take; after a successful insertion
      // it would repeat the object.
      st.Destination = FObjectInserted ? Dest::Skip : Dest::Normal;
      return;
    case W::Picture:
      // FPicture lasts until its group ends, so one still present means a picture inside a
      // picture.
      if (FPicture) throw Stop{TRPRTFResult::BadPicture};
      // Without a handler no record is made, but the destination is still entered, so the
      // picture's data is not taken for text.
      if (Assigned(OnNewPicture)) {
        FPicture = std::make_unique<TRPRTFPicture>();
        FPicture->ShpPict = parent == Dest::ShapePicture;
      }
      // Half a byte left over from earlier data must not combine with the first digit of this one.
      FDataByte = 0;
      FDataSecond = false;
      st.Destination = Dest::Picture;
      return;
    case W::FontTable:
      st.Destination = Dest::FontTable;
      return;
    case W::StyleSheet:
      st.Destination = Dest::StyleSheet;
      return;
    case W::ColorTable:
      // The first entry exists before any ";": the colour words of "{\colortbl\red255;}" fill it.
      if (FColorTable.empty()) FColorTable.push_back(clWindowText);
      st.Destination = Dest::ColorTable;
      return;
    case W::Field:
      // Text before the field must be delivered first, or a picture or symbol from the field would
      // come ahead of it.
      DeliverPending(Request::Flush, true, true);
      st.Destination = Dest::Field;
      return;
    case W::FieldInstruction:
      // Outside a field the word changes nothing, and the group is read on with the destination it
      // inherited.
      if (parent != Dest::Field) return;
      st.FieldInstruction.clear();
      st.FieldText.Clear();
      st.PictureIncluded = false;
      // A graphic kept from an earlier instruction is owned by the state and must be released
      // before its pointer is cleared.
      ReleaseRTFGraphic(st.InvalidFieldPicture);
      st.InvalidFieldPicture = nullptr;
      st.Destination = Dest::FieldInstruction;
      return;
    case W::Header:
    case W::Footer: {
      st.HFType = word == W::Header ? rtf_hf_Header : rtf_hf_Footer;
      // Stays false without a handler, so headers and footers are skipped unless the client asks
      // for them.
      bool supported = false;
      if (Assigned(OnHeaderFooter)) OnHeaderFooter(this, st.HFType, true, supported);
      if (!supported) st.Destination = Dest::Skip;
      return;
    }
    case W::Object:
      if (Assigned(OnNewObject)) {
        FObject = std::make_unique<TRPRTFObject>();
        st.Destination = Dest::Object;
      } else {
        // With nobody to take the object, its group is read as normal content.
        st.Destination = Dest::Normal;
      }
      return;
    case W::ObjectData:
      if (EnterChild(st, parent, Dest::Object, Dest::ObjectData)) {
        // Reset for each object's data, so that the fate of an earlier object does not decide
        // whether this one's result is shown.
        FObjectInserted = false;
        FDataByte = 0;
        FDataSecond = false;
      }
      return;
    default:
      EnterNumberingDestination(word, parent);
      return;
  }
}

// The destinations of list numbering: old-style paragraph numbering, the list table with its lists and
// levels, and the list override table.
void TRPRTFReader::EnterNumberingDestination(TRPRTFDestinationWord word, TRPRTFDestination parent) {
  TRPRTFReaderState& st = *FState;
  switch (word) {
    case W::OldNumbering:
      FMarker = std::make_unique<TRPRTFMarkerProperties>();
      st.Destination = Dest::OldNumbering;
      return;
    case W::TextAfter:
      EnterChild(st, parent, Dest::OldNumbering, Dest::TextAfter);
      return;
    case W::TextBefore:
      EnterChild(st, parent, Dest::OldNumbering, Dest::TextBefore);
      return;
    case W::ListTable:
      // A further list table replaces the lists read so far instead of adding to them.
      FListTable.Items.clear();
      st.Destination = Dest::ListTable;
      return;
    case W::List:
      if (EnterChild(st, parent, Dest::ListTable, Dest::List)) {
        // Past the limit the group is skipped instead of ending the parse. The words inside it
        // then find no list destination and cannot alter the last list kept.
        if (FListTable.Items.size() < kRTFMaxTableEntries)
          FListTable.Items.push_back(std::make_unique<TRPRTFList97>());
        else
          st.Destination = Dest::Skip;
      }
      return;
    case W::ListName:
      if (parent == Dest::List) st.Destination = Dest::ListName;
      return;
    case W::ListLevel:
      if (EnterChild(st, parent, Dest::List, Dest::ListLevel)) {
        // A list table opened inside the list emptied the table the level would belong to.
        if (FListTable.Items.empty()) {
          st.Destination = Dest::Skip;
          return;
        }
        auto& levels = FListTable.Items.back()->Levels;
        // A level belongs to the newest list. Levels beyond the limit are skipped as whole groups,
        // so their texts do not overwrite those of the last level kept.
        if (levels.size() < kRTFMaxListLevels)
          levels.push_back(std::make_unique<TRPRTFListLevel97>());
        else
          st.Destination = Dest::Skip;
      }
      return;
    case W::LevelText:
      EnterChild(st, parent, Dest::ListLevel, Dest::LevelText);
      return;
    case W::LevelNumbers:
      EnterChild(st, parent, Dest::ListLevel, Dest::LevelNumbers);
      return;
    case W::OverrideTable:
      FListOverrideTable.Items.clear();
      st.Destination = Dest::OverrideTable;
      return;
    case W::Override:
      if (EnterChild(st, parent, Dest::OverrideTable, Dest::Override)) {
        if (FListOverrideTable.Items.size() < kRTFMaxTableEntries)
          FListOverrideTable.Items.push_back(std::make_unique<TRPRTFListOverride97>());
        else
          st.Destination = Dest::Skip;
      }
      return;
    case W::OverrideLevel:
      if (EnterChild(st, parent, Dest::Override, Dest::OverrideLevel)) {
        // An override table opened inside the override has emptied the list, so there is no last
        // record to add a level to.
        if (FListOverrideTable.Items.empty()) {
          st.Destination = Dest::Skip;
          return;
        }
        auto& levels = FListOverrideTable.Items.back()->Levels;
        if (levels.size() < kRTFMaxListLevels)
          levels.push_back(std::make_unique<TRPRTFListOverrideLevel97>());
        else
          st.Destination = Dest::Skip;
      }
      return;
    default:
      return;
  }
}

void TRPRTFReader::EndDestination(TRPRTFDestination ended) {
  switch (ended) {
    case Dest::FontTable:
      FFontTable.RemoveCharsetSuffixes();
      return;
    case Dest::Picture:
      EndPicture();
      return;
    case Dest::Object:
      FObject.reset();
      return;
    case Dest::ObjectData:
      EndObjectData();
      return;
    case Dest::Field:
      EndField();
      return;
    case Dest::FieldInstruction:
      EndFieldInstruction();
      return;
    case Dest::LevelText:
    case Dest::LevelNumbers: {
      // Both can be empty if a list table was opened again inside the level; back() needs an
      // element.
      if (FListTable.Items.empty() || FListTable.Items.back()->Levels.empty()) return;
      TRPRTFListLevel97& level = *FListTable.Items.back()->Levels.back();
      // The first character is the length of the rest; a length beyond the text takes what is there.
      auto cut = [](auto& text) {
        if (text.empty()) return;
        // Taken as unsigned, since a character above 127 may be negative in a signed type and
        // would become a huge length.
        const size_t length =
            static_cast<size_t>(static_cast<std::make_unsigned_t<std::decay_t<decltype(text[0])>>>(text[0]));
        // The length character itself stays in front, hence the + 1: for the characters 2, a, b
        // and ";" the length is 2, and the text is cut to 3, dropping the ";".
        if (length + 1 < text.size()) text.resize(length + 1);
      };
      if (ended == Dest::LevelText) {
        cut(level.Text);
        cut(level.UnicodeText);
      } else {
        cut(level.Numbers);
      }
      return;
    }
    default:
      return;
  }
}

void TRPRTFReader::AnnouncePicture(TRPRTFPicture* picture, TGraphic* graphic, const AnsiString& fileName,
                                   bool& inserted) {
  inserted = false;
  if (!Assigned(OnNewPicture)) return;
  // An exception from the handler is given its own result, apart from the general Exception that
  // ReadFromStream would otherwise report.
  try {
    OnNewPicture(this, picture, graphic, FPosition, fileName, inserted);
  } catch (...) {
    throw Stop{TRPRTFResult::HandlerFailed};
  }
  // The paragraph start is used up only by a picture that was taken; otherwise the next run or
  // picture still carries it.
  if (inserted) FPosition = rtf_ts_ContinuePara;
}

void TRPRTFReader::EndPicture() {
  TRPRTFReaderState& st = *FState;
  if (!FPicture) {
    if (Assigned(OnNewPicture)) throw Stop{TRPRTFResult::BadPicture};
    return;
  }
  // Taking the record out of the member frees it on every way out of this method and lets the next
  // picture begin.
  const std::unique_ptr<TRPRTFPicture> picture = std::move(FPicture);
  // The graphic held back by the field is released on each return and throw below, unless it has
  // been taken out of the state first.
  ScopeGuard release([&] {
    ReleaseRTFGraphic(st.InvalidFieldPicture);
    st.InvalidFieldPicture = nullptr;
  });
  DeliverPending(Request::Flush, true, false);
  // The field's own file has already been offered, so the picture stored in its result is dropped.
  if (st.PictureIncluded) return;
  if (!picture->Complete(PixelsPerInch, ExtractMetafileBitmaps)) throw Stop{TRPRTFResult::BadPicture};
  st.ParaProps.Complete();
  // The data was written up to its end; the handler is to read it from the start.
  picture->Data->SetPosition(0);
  bool inserted;
  AnnouncePicture(picture.get(), nullptr, {}, inserted);
  // Only shape pictures set this, as it decides whether the alternative form that follows is read.
  if (picture->ShpPict) FShapePictureInserted = inserted;
  // The graphic marked invalid is the last resort, offered when the stored picture was not taken.
  // The pointer is cleared first, so the guard does not release a graphic the client now owns.
  if (!inserted && st.InvalidFieldPicture) {
    TGraphic* graphic = st.InvalidFieldPicture;
    st.InvalidFieldPicture = nullptr;
    AnnouncePicture(nullptr, graphic, {}, inserted);
    if (!inserted) ReleaseRTFGraphic(graphic);
  }
}

void TRPRTFReader::EndObjectData() {
  // Text before the object goes out first, so the client receives both in document order.
  DeliverPending(Request::Flush, true, false);
  if (!FObject || !Assigned(OnNewObject)) return;
  FState->ParaProps.Complete();
  FObject->Data->SetPosition(0);
  bool inserted = false;
  try {
    OnNewObject(this, FObject.get(), FPosition, inserted);
  } catch (...) {
    throw Stop{TRPRTFResult::HandlerFailed};
  }
  FPosition = rtf_ts_ContinuePara;
  FObjectInserted = inserted;
}

void TRPRTFReader::EndField() {
  TRPRTFReaderState& st = *FState;
  // A graphic still held here was not used up by a picture in the field's result, so it is offered
  // now.
  if (Assigned(OnNewPicture) && st.InvalidFieldPicture) {
    TGraphic* graphic = st.InvalidFieldPicture;
    st.InvalidFieldPicture = nullptr;
    st.ParaProps.Complete();
    bool inserted;
    // Runs also when the handler fails: AnnouncePicture then throws, and a graphic that was not
    // taken is still released.
    ScopeGuard release([&] {
      if (!inserted) ReleaseRTFGraphic(graphic);
    });
    inserted = false;
    AnnouncePicture(nullptr, graphic, {}, inserted);
  }
  st.FieldInstruction.clear();
  st.FieldText.Clear();
  st.PictureIncluded = false;
  ReleaseRTFGraphic(st.InvalidFieldPicture);
  st.InvalidFieldPicture = nullptr;
}

void TRPRTFReader::EndFieldInstruction() {
  FState->FieldInstruction = FState->FieldText.Finish();
  // File and font names go to the system in its code page.
  const AnsiString instruction = WideToAnsi(UTF8Decode(FState->FieldInstruction));
  // Both get the same instruction and each checks the keyword at its start, so at most one of them
  // acts.
  IncludePicture(instruction);
  InsertSymbol(instruction);
}

void TRPRTFReader::IncludePicture(const AnsiString& instruction) {
  if (!Assigned(OnNewPicture)) return;
  AnsiString instr = Trim(instruction);
  if (!instr.empty() && instr[0] == '\\') instr.erase(0, 1);
  const AnsiString upper = UpperAscii(instr);
  if (!upper.starts_with("INCLUDEPICTURE") && !upper.starts_with("IMPORT")) return;
  AnsiString arg = RTFFieldArgument(instr);
  // Field instructions write a backslash twice: C:\\pics\\a.png becomes C:\pics\a.png.
  ReplaceAllStrForward(arg, "\\\\", "\\");
  if (arg.empty()) return;

  // Fields come from any stream (a paste, a drop): only names under the local base folder, or local
  // drive paths in a file the user opened, are loaded; never network shares, devices or URLs.
  auto locate = [&](AnsiString name, AnsiString& location) {
    if (name.empty() || IsDeviceName(name)) return false;
    if (IsSlash(name[0]) && name.size() > 1 && IsSlash(name[1])) return false;  // UNC and device paths
    if (name.find(':') != AnsiString::npos) {
      // The second search starts behind the drive's colon, so a name with a further colon is
      // refused.
      if (!AllowAbsolutePicturePaths || !IsDrivePath(name) || name.find(':', 2) != AnsiString::npos)
        return false;
      location = name;
      return true;
    }
    // A relative name needs a base folder on a local drive and must not climb out of it through a
    // ".." part.
    if (BasePath.empty() || !IsDrivePath(BasePath) || HasParentStep(name)) return false;
    if (IsSlash(BasePath.back()) && IsSlash(name[0])) name.erase(0, 1);
    location = BasePath + name;
    return true;
  };
  auto obtain = [&](const AnsiString& location, bool& invalid) -> TGraphic* {
    TGraphic* graphic = nullptr;
    invalid = false;
    // The client is asked first. It may supply a graphic, or set invalid, which also keeps the
    // file from being loaded below.
    if (Assigned(OnImportPicture)) OnImportPicture(this, location, graphic, invalid);
    // Without a picture from the client the file is loaded through the picture-format registry.
    if (!graphic && !invalid) graphic = LoadRTFGraphicFile(location);
    return graphic;
  };

  TGraphic* graphic = nullptr;
  bool invalid = false;
  AnsiString location;
  try {
    if (locate(arg, location)) graphic = obtain(location, invalid);
    const AnsiString decoded = DecodeUrlEscapes(arg);
    AnsiString decodedLocation;
    // The decoded name is tried only if it differs and the first gave no graphic or an invalid
    // one. It passes through locate again, so the same rules apply to characters that were written
    // as escapes.
    if ((!graphic || invalid) && decoded != arg && locate(decoded, decodedLocation)) {
      bool decodedInvalid;
      if (TGraphic* second = obtain(decodedLocation, decodedInvalid)) {
        // The second graphic replaces an invalid first one, which nobody else owns and which must
        // be released here.
        ReleaseRTFGraphic(graphic);
        graphic = second;
        invalid = decodedInvalid;
        location = decodedLocation;
      }
    }
  } catch (...) {
    // A picture that cannot be had leaves the field's result to stand in for it.
    ReleaseRTFGraphic(graphic);
    return;
  }
  if (!graphic) return;
  TRPRTFReaderState& st = *FState;
  // An invalid graphic is not offered yet: the state keeps it, and EndPicture or EndField brings
  // it out if nothing better comes.
  if (invalid) {
    ReleaseRTFGraphic(st.InvalidFieldPicture);
    st.InvalidFieldPicture = graphic;
    return;
  }
  st.ParaProps.Complete();
  bool inserted = false;
  // A failing handler does not end the parse here: the Stop thrown by AnnouncePicture is caught,
  // and the graphic is released unless it was marked as inserted.
  try {
    AnnouncePicture(nullptr, graphic, location, inserted);
  } catch (...) {
  }
  if (!inserted) ReleaseRTFGraphic(graphic);
  FPosition = rtf_ts_ContinuePara;
  // Tells EndPicture to drop the picture stored in the field's result, which would show the same
  // thing again.
  st.PictureIncluded = true;
}

void TRPRTFReader::InsertSymbol(const AnsiString& instruction) {
  const AnsiString instr = Trim(instruction);
  const AnsiString upper = UpperAscii(instr);
  if (!upper.starts_with("SYMBOL")) return;
  // Skips blanks and reads a whole number that must end at a blank or at the end of the text, so
  // "12pt" is refused.
  auto number = [&](size_t from, Longint& value) {
    while (from < instr.size() && instr[from] == ' ') ++from;
    const char* end = instr.data() + instr.size();
    const auto [p, ec] = std::from_chars(instr.data() + from, end, value);
    return ec == std::errc() && (p == end || *p == ' ');
  };
  Longint code;
  // The number starts after the six letters of SYMBOL. In SYMBOL 183 \f "Symbol" \s 10 the code is
  // 183, the font Symbol and the size 10. The code must fit in a byte, as it is delivered as one
  // character.
  if (!number(6, code) || code < 0 || code > 255) return;
  const size_t f = instr.find("\\f");
  const size_t s = instr.find("\\s");
  // Both the font and the size switch are required; without either the instruction inserts
  // nothing.
  if (f == AnsiString::npos || s == AnsiString::npos) return;
  const size_t open = instr.find('"', f);
  // With no opening quote, close becomes npos as well, so the one test below covers both quotes.
  const size_t close = open == AnsiString::npos ? open : instr.find('"', open + 1);
  Longint size;
  if (close == AnsiString::npos || !number(s + 2, size)) return;
  TRPRTFCharProperties& cp = FState->CharProps;
  const Longint oldSize = cp.Size;
  const AnsiString oldOverride = cp.FontNameOverride;
  cp.FontNameOverride = instr.substr(open + 1, close - open - 1);
  cp.Size = size;
  // The font and size apply to this one character; the guard puts the old values back even if a
  // handler throws.
  ScopeGuard restore([&] {
    cp.Size = oldSize;
    cp.FontNameOverride = oldOverride;
  });
  DeliverTextChar(static_cast<Byte>(code));
  // The character must go out before the guard restores the properties, or it would be delivered
  // with the surrounding font.
  DeliverPending(Request::Flush, true, true);
}

}  // namespace tk
