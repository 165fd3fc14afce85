// RTF import into a document: the settings object, the reader set up for one import, text runs turned
// into text and tab items, and the placing of every item (line and page breaks, the first item through
// the document's insertion of loaded items, list markers first in numbered paragraphs).
#include "richtext/formats/RTFImport.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "richtext/formats/RTFGraphics.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/ItemRegistry.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPRTFReaderProperties, TPersistent)

TK_PROPERTIES(
    TRPRTFReaderProperties, TK_PROPERTY(UnicodeMode, UnicodeMode, UnicodeMode, TK_DEFAULT(rpruNoUnicode)),
    TK_PROPERTY(TextStyleMode, TextStyleMode, TextStyleMode, TK_DEFAULT(rprsUseClosest)),
    TK_PROPERTY(ParaStyleMode, ParaStyleMode, ParaStyleMode, TK_DEFAULT(rprsUseClosest)),
    TK_PROPERTY(IgnorePictures, IgnorePictures, IgnorePictures, TK_DEFAULT(false)),
    TK_PROPERTY(IgnoreTables, IgnoreTables, IgnoreTables, TK_DEFAULT(false)),
    TK_PROPERTY(UseHypertextStyles, UseHypertextStyles, UseHypertextStyles, TK_DEFAULT(false)),
    TK_PROPERTY(TextStyleNo, TextStyleNo, SetTextStyleNo, TK_DEFAULT(0)),
    TK_PROPERTY(ParaStyleNo, ParaStyleNo, SetParaStyleNo, TK_DEFAULT(0)),
    TK_PROPERTY(SkipHiddenText, SkipHiddenText, SkipHiddenText, TK_DEFAULT(true)),
    TK_PROPERTY(AutoHideTableGridLines, AutoHideTableGridLines, AutoHideTableGridLines, TK_DEFAULT(false)),
    TK_PROPERTY(LineBreaksAsParagraphs, LineBreaksAsParagraphs, LineBreaksAsParagraphs, TK_DEFAULT(false)),
    TK_PROPERTY(ExtractMetafileBitmaps, ExtractMetafileBitmaps, ExtractMetafileBitmaps, TK_DEFAULT(true)),
    TK_PROPERTY(ConvertHighlight, ConvertHighlight, ConvertHighlight, TK_DEFAULT(rtfhlColorTable)),
    TK_PROPERTY(StoreImagesFileNames, StoreImagesFileNames, StoreImagesFileNames, TK_DEFAULT(false)))

namespace {
constexpr const char* kNegativeValue = "Value must not be negative";

// Ends an import whose first item the document refused; the reader turns it into its handler result.
struct TImportAborted {};

TRPRTFTableBuilderFactory RTFTableBuilderFactory = nullptr;
}  // namespace

void RegisterRTFTableBuilder(TRPRTFTableBuilderFactory factory) { RTFTableBuilderFactory = factory; }
TRPRTFTableBuilderFactory RegisteredRTFTableBuilder() { return RTFTableBuilderFactory; }

void TRPRTFReaderProperties::SetTextStyleNo(Longint value) {
  if (value < 0) throw ERichPaneError(kNegativeValue);
  FTextStyleNo = value;
}

void TRPRTFReaderProperties::SetParaStyleNo(Longint value) {
  if (value < 0) throw ERichPaneError(kNegativeValue);
  FParaStyleNo = value;
}

void TRPRTFReaderProperties::Assign(TPersistent* source) {
  auto* s = dynamic_cast<TRPRTFReaderProperties*>(source);
  if (!s) return TPersistent::Assign(source);
  UnicodeMode = s->UnicodeMode;
  TextStyleMode = s->TextStyleMode;
  ParaStyleMode = s->ParaStyleMode;
  IgnorePictures = s->IgnorePictures;
  IgnoreTables = s->IgnoreTables;
  UseHypertextStyles = s->UseHypertextStyles;
  FTextStyleNo = s->FTextStyleNo;
  FParaStyleNo = s->FParaStyleNo;
  SkipHiddenText = s->SkipHiddenText;
  AutoHideTableGridLines = s->AutoHideTableGridLines;
  LineBreaksAsParagraphs = s->LineBreaksAsParagraphs;
  ExtractMetafileBitmaps = s->ExtractMetafileBitmaps;
  ConvertHighlight = s->ConvertHighlight;
  StoreImagesFileNames = s->StoreImagesFileNames;
}

TRPRTFResult TRPRTFReaderProperties::InsertRTFFromStream(TStream* stream, TCustomRPData* document,
                                                         int& index) {
  // A copy of the settings: changing them while the import runs does not reach it.
  TRPRTFReaderProperties settings;
  settings.Assign(this);
  settings.Paragraphs = Paragraphs;
  settings.BasePath = BasePath;
  settings.AllowAbsolutePicturePaths = AllowAbsolutePicturePaths;
  TRPRTFImport import(settings, document, index);
  FLastResult = import.Run(stream);
  FAborted = import.Aborted;
  FNonFirstItemCount = import.NonFirstCount;
  FFullReformat = import.FullReformat;
  index = import.FirstIndex;
  return FLastResult;
}

// ---------------------------------------------------------------------------------------------- import

TRPRTFImport::TRPRTFImport(const TRPRTFReaderProperties& settings, TCustomRPData* target, int index)
    : FSettings(settings), FTarget(target), FDoc(target), FStyle(target->GetRPStyle()) {
  FIndex = std::clamp(index, 0, target->GetItemCount());
  FLevelCache.fill(-1);
}

// The tables in progress go before the reader and the documents they borrow.
TRPRTFImport::~TRPRTFImport() { FTables.reset(); }

TRPRTFResult TRPRTFImport::Run(TStream* stream) {
  TRPRTFReader& r = FReader;
  const Longint ppi = GetScreenPixelsPerInch();
  FPixelsPerTwip = ppi / 1440.0;
  r.PixelsPerInch = ppi;
  r.ConvertHighlight = static_cast<TRPRTFHighlightConvert>(FSettings.ConvertHighlight);
  r.ExtractMetafileBitmaps = FSettings.ExtractMetafileBitmaps;
  r.BasePath = FSettings.BasePath;
  r.AllowAbsolutePicturePaths = FSettings.AllowAbsolutePicturePaths;
  r.DefCodePage = FTarget->GetDefaultCodePage();
  r.TabsApart = FStyle && FStyle->SpacesInTab == 0;
  r.OnNewText = {this, &TRPRTFImport::NewText};
  if (FSettings.UnicodeMode != rpruNoUnicode) r.OnNewUnicodeText = {this, &TRPRTFImport::NewUnicodeText};
  r.OnUpdateMarker = {this, &TRPRTFImport::MarkerUpdate};
  r.OnRequiredPageBreak = {this, &TRPRTFImport::PageBreak};
  if (FTarget->HasProgressHandler()) r.OnProgress = {this, &TRPRTFImport::Progress};
  if (!FSettings.IgnorePictures) {
    r.OnNewPicture = {this, &TRPRTFImport::NewPicture};
    r.OnImportPicture = {this, &TRPRTFImport::ImportPicture};
  }
  if (const TRPRTFTableBuilderFactory tables = RegisteredRTFTableBuilder();
      tables && !FSettings.IgnoreTables) {
    FTables = tables(*this);
    r.OnTable = {this, &TRPRTFImport::TableEvent};
  }
  // The reader answers every failure with its result code; the marker still waiting for its paragraph's
  // end is finished whatever stopped the parse, and tables a failure left open keep what they read.
  const TRPRTFResult result = r.ReadFromStream(stream);
  try {
    FinishMarker();
    if (FTables && !Aborted) FTables->Finish();
  } catch (const std::exception&) {
  } catch (const TImportAborted&) {
  }
  FTables.reset();
  return result;
}

// ---------------------------------------------------------------------------------------------- tables

void TRPRTFImport::SetCurrentDocument(TCustomRPData* document) {
  // A marker waiting for its paragraph's end is finished in the document it went to.
  FinishMarker();
  if (FDoc == FTarget) FTargetIndex = FIndex;
  FDoc = document;
  FIndex = document == FTarget ? FTargetIndex : document->GetItemCount();
}

void TRPRTFImport::AddEmptyParagraph() {
  AddTextRun({}, false, FSettings.UnicodeMode == rpruOnlyUnicode, rtf_ts_NewPara);
}

void TRPRTFImport::AddDefaultEmptyParagraph(TCustomRPData* document) {
  const Longint styleNo = FSettings.TextStyleMode == rprsUseSpecified ? FSettings.TextStyleNo() : 0;
  document->AddText({}, styleNo, TableParaStyle(rpaLeft));
}

void TRPRTFImport::PlaceItem(TCustomRPItemInfo* item, AnsiString text, bool keepFlags) {
  AddItem(item, std::move(text), rtf_ts_NewPara, keepFlags);
}

void TRPRTFImport::Progress(TRPRTFReader*, TRPRTFProgressStage stage, Byte percentDone) {
  const TRPProgressStage relayed = stage == rpprtfprStarting  ? rpstgStarting
                                   : stage == rpprtfprRunning ? rpstgRunning
                                                              : rpstgEnding;
  FTarget->DoProgress(rploLoading, relayed, percentDone);
}

bool TRPRTFImport::IsHidden() { return FSettings.SkipHiddenText && FReader.State().CharProps.Hidden; }

TRPRTFPosition TRPRTFImport::EffectivePosition(TRPRTFPosition position) const {
  return FSettings.LineBreaksAsParagraphs && position == rtf_ts_NewLine ? rtf_ts_NewPara : position;
}

void TRPRTFImport::NewText(TRPRTFReader*, const AnsiString& text, TRPRTFPosition position) {
  if (IsHidden()) return;
  AddTextRun(text, false, FSettings.UnicodeMode == rpruOnlyUnicode, EffectivePosition(position));
}

void TRPRTFImport::NewUnicodeText(TRPRTFReader*, const WideString& text, TRPRTFPosition position) {
  if (IsHidden()) return;
  AnsiString raw = WideToRawUnicode(text);
  if (FSettings.UnicodeMode == rpruMixed) {
    const Cardinal codePage = RunCodePage();
    if (codePage != 0 && CanConvertRawUnicodeToAnsi(raw, codePage))
      return AddTextRun(RawUnicodeToAnsi(raw, codePage), false, false, EffectivePosition(position));
  }
  AddTextRun(std::move(raw), true, true, EffectivePosition(position));
}

Cardinal TRPRTFImport::RunCodePage() {
  return FReader.FontTable().CodePageOf(FReader.State().CharProps.FontIndex, FReader.CodePage());
}

bool TRPRTFImport::IsUnicodeStyle(Longint styleNo) const {
  return FStyle && FStyle->TextStyles()->GetItem(styleNo)->Unicode;
}

bool TRPRTFImport::ShowsAsWritten(std::string_view text, Longint styleNo) {
  if (IsUnicodeStyle(styleNo) ||
      std::ranges::all_of(text, [](char c) { return static_cast<Byte>(c) < 0x80; }))
    return true;
  // The system's code page stands for 0 in both.
  const auto actual = [](Cardinal codePage) {
    return codePage != 0 ? codePage : platform::GetAnsiCodePage();
  };
  return actual(FTarget->GetStyleCodePage(styleNo)) == actual(RunCodePage());
}

void TRPRTFImport::AddTextRun(AnsiString text, bool unicodeText, bool wish, TRPRTFPosition position) {
  // An empty run inside a paragraph (where hidden text began) would only leave an empty item behind.
  if (text.empty() && position == rtf_ts_ContinuePara) return;
  Longint styleNo = ChooseTextStyle(wish, text, unicodeText);
  // 8-bit text under a style of another code page would show other characters: it goes to a Unicode style
  // when the mode allows one, else through Unicode into the style's code page.
  if (!unicodeText && !ShowsAsWritten(text, styleNo)) {
    text = AnsiToRawUnicode(text, RunCodePage());
    unicodeText = true;
    if (FSettings.UnicodeMode != rpruNoUnicode)
      styleNo = ChooseTextStyle(/*unicode=*/true, text, unicodeText);
  }
  const bool lone_tab = unicodeText ? text == AnsiString("\t\0", 2) : text == "\t";
  if (FStyle && FStyle->SpacesInTab == 0 && lone_tab) {
    auto* tab = Create<TRPTabItemInfo>(FDoc);
    TOwned<TCustomRPItemInfo> owned(tab);
    tab->TextStyleNo = styleNo;
    tab->ParaNo = ChooseParaStyle(position);
    AddItem(owned.release(), {}, position);
    return;
  }
  auto* item = static_cast<TCustomRPItemInfo*>(TextItemClass->Create(FDoc));
  TOwned<TCustomRPItemInfo> owned(item);
  item->BeforeLoading(TRPLoadFormat::rplfRTF);
  Longint chosen = styleNo;
  const bool unicodeStyle = IsUnicodeStyle(styleNo);
  if (unicodeStyle && !unicodeText)
    text = AnsiToRawUnicode(text, RunCodePage());
  else if (!unicodeStyle && unicodeText)
    text = RawUnicodeToAnsi(text, FTarget->GetStyleCodePage(styleNo));
  if (unicodeStyle) item->ItemOptions |= rpioUnicode;
  text = FTarget->ExpandTabs(text, styleNo, false);
  if (IsHyperlinkField()) {
    ReadHyperlink(chosen, item->Tag, text);
    if (chosen < 0) chosen = styleNo;
    item->Hint = HyperlinkHint();
  }
  item->StyleNo = chosen;
  item->ParaNo = ChooseParaStyle(position);
  AddItem(owned.release(), std::move(text), position);
}

// ---------------------------------------------------------------------------------------------- items

void TRPRTFImport::AddItem(TCustomRPItemInfo* item, AnsiString text, TRPRTFPosition position,
                           bool keepFlags) {
  TOwned<TCustomRPItemInfo> owned(item);
  if (keepFlags) {
    // The item's own paragraph and line flags stand, and no list numbering applies.
  } else if (position == rtf_ts_ContinuePara) {
    item->SetJoinsPrevious(true);
  } else if (position == rtf_ts_NewLine || !FSettings.Paragraphs) {
    item->SetLineBreakBefore(true);
  } else if (item->StyleNo != rpsnListMarker && StartNumberedParagraph(item->ParaNo)) {
    item->SetJoinsPrevious(true);
  }
  // Cells take no page break: one read inside a table waits for the table.
  if (FPageBreak && FDoc->PageBreaksAllowed()) {
    item->SetPageBreakBefore(true);
    FPageBreak = false;
  }
  // Nothing joins a full-line item, nor the start of a document.
  const bool canJoin =
      FIndex > 0 && !FDoc->GetItem(FIndex - 1)->GetBoolProperty(TRPItemBoolProperty::ibpFullLine);
  if (!canJoin) item->ItemOptions &= static_cast<Byte>(~(rpioJoinsPrevious | rpioLineBreakBefore));
  // The first item goes in at the caret, through the document's insertion of loaded items.
  if (FFirst && FDoc == FTarget) {
    int at = FIndex;
    bool merged = false;
    FTarget->InsertLoadedRPFItem(at, std::move(text), owned.release(), merged);
    FullReformat = FullReformat || merged;
    if (at < 0) {
      Aborted = true;
      throw TImportAborted{};
    }
    // The document may have merged the item or dropped it: the next one is then first again.
    if (at <= 0 || at > FTarget->GetItemCount() || FTarget->GetItem(at - 1) != item) return;
    FFirst = false;
    FirstIndex = at - 1;
    if (FirstIndex >= 0 && FirstIndex < FTarget->GetItemCount()) {
      TCustomRPItemInfo* first = FTarget->GetItem(FirstIndex);
      first->AfterLoading(TRPLoadFormat::rplfRTF);
      if (first->StyleNo == rpsnListMarker) FTarget->AddMarkerToList(FirstIndex);
    }
    FIndex = at;
    return;
  }
  FDoc->InsertItemAsIs(FIndex, std::move(text), owned.release());
  item->AfterLoading(TRPLoadFormat::rplfRTF);
  if (item->StyleNo == rpsnListMarker) FDoc->AddMarkerToList(FIndex);
  ++FIndex;
  if (FDoc == FTarget) ++NonFirstCount;
}

// ---------------------------------------------------------------------------------------------- links

namespace {

std::string_view TrimmedInstruction(std::string_view s) {
  while (!s.empty() && static_cast<Byte>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<Byte>(s.back()) <= ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '\\') s.remove_prefix(1);
  return s;
}

}  // namespace

bool TRPRTFImport::InHyperlink() {
  return UpperCase(FReader.State().FieldInstruction).find("HYPERLINK") != AnsiString::npos;
}

bool TRPRTFImport::IsHyperlinkField() {
  const AnsiString& instr = FReader.State().FieldInstruction;
  return UpperCase(TrimmedInstruction(instr)).starts_with("HYPERLINK");
}

AnsiString TRPRTFImport::HyperlinkHint() {
  // Hints are shown in the document's code page.
  const auto shown = [&](std::string_view hint) {
    return RawUnicodeToAnsi(WideToRawUnicode(UTF8Decode(hint)), FTarget->GetDefaultCodePage());
  };
  const std::string_view instr = FReader.State().FieldInstruction;
  bool quoted = false;
  for (size_t i = 0; i + 2 < instr.size(); ++i) {
    if (instr[i] == '"') quoted = !quoted;
    if (quoted || instr.substr(i, 3) != "\\o ") continue;
    std::string_view rest = instr.substr(i + 3);
    if (!rest.empty() && rest.front() == '"') {
      rest.remove_prefix(1);
      return shown(rest.substr(0, rest.find('"')));
    }
    return shown(rest.substr(0, rest.find(' ')));
  }
  return {};
}

namespace {

// The words of a HYPERLINK instruction after its name: a quoted word runs to its closing quote and is
// taken without its quotes.
struct TLinkWord {
  std::string_view Text;
  size_t End;   // in the instruction, after the word
  bool Switch;  // an unquoted word that starts with "\"
};

bool NextLinkWord(std::string_view instr, size_t& at, TLinkWord& word) {
  while (at < instr.size() && instr[at] == ' ') ++at;
  if (at >= instr.size()) return false;
  size_t end;
  if (instr[at] == '"') {
    const size_t close = instr.find('"', at + 1);
    end = close == std::string_view::npos ? instr.size() : close + 1;
    word.Text = instr.substr(at + 1, (close == std::string_view::npos ? end : close) - at - 1);
    word.Switch = false;
  } else {
    end = std::min(instr.find(' ', at), instr.size());
    word.Text = instr.substr(at, end - at);
    word.Switch = word.Text.front() == '\\';
  }
  word.End = at = end;
  return true;
}

// The place in a document (the "\l" switch) joins the target after a "#", as in an address: the writer
// splits it off again.
struct TLinkInstruction {
  AnsiString Target;
  std::string_view Extras;  // the switches after the target and its place
};

// The instruction and the target made of it are UTF-8, as documents hold targets (LinkTarget.h).
TLinkInstruction ReadLinkInstruction(std::string_view instr) {
  TLinkInstruction link;
  AnsiString place;
  bool hasTarget = false, hasPlace = false;
  size_t at = std::min(instr.find(' '), instr.size()), consumed = at;
  TLinkWord word;
  while (NextLinkWord(instr, at, word)) {
    if (word.Switch && word.Text == "\\l" && !hasPlace) {
      if (!NextLinkWord(instr, at, word)) break;
      place = word.Text;
      hasPlace = true;
    } else if (!word.Switch && !hasTarget) {
      link.Target = word.Text;
      hasTarget = true;
    } else {
      break;
    }
    consumed = word.End;
  }
  // Doubled backslashes are single in a target. Escapes stay as written, so that the target written back
  // is the one read, but for the one the writer makes: a quote, which would end the argument, as %22.
  ReplaceAllStrForward(link.Target, "\\\\", "\\");
  ReplaceAllStrForward(link.Target, "%22", "\"");
  if (hasPlace) link.Target += "#" + place;
  const size_t rest = instr.find_first_not_of(' ', consumed);
  if (rest != std::string_view::npos) link.Extras = instr.substr(rest);
  return link;
}

}  // namespace

void TRPRTFImport::ReadHyperlink(Longint& styleNo, TRPTag& tag, AnsiString& text) {
  const TLinkInstruction link = ReadLinkInstruction(TrimmedInstruction(FReader.State().FieldInstruction));
  AnsiString target = link.Target;
  if (!FSettings.BasePath.empty() && !target.empty() && target.front() != '#' &&
      target.find(':') == AnsiString::npos)
    target = AnsiToUtf8(FSettings.BasePath) + target;
  FTarget->DoReadHyperlink(target, AnsiString(link.Extras), TRPLoadFormat::rplfRTF, styleNo, tag, text);
}

// ---------------------------------------------------------------------------------------------- pictures

void TRPRTFImport::ImportPicture(TRPRTFReader*, const AnsiString& location, TGraphic*& graphic,
                                 bool& invalid) {
  // The application may supply the picture or refuse it; with neither the reader loads the file itself.
  invalid = false;
  graphic = FTarget->DoImportPicture(location, 0, 0, invalid);
}

void TRPRTFImport::NewPicture(TRPRTFReader*, TRPRTFPicture* picture, TGraphic* graphic,
                              TRPRTFPosition position, const AnsiString& fileName, bool& inserted) {
  inserted = false;
  TRPOwnedGraphic owned(graphic);
  if (!owned && picture) owned.reset(MakeRTFGraphic(*picture));
  if (!owned) {
    // A shape's picture that does not load leaves its alternative picture to be read.
    if (picture && picture->ShpPict) return;
    owned.reset(CopyInvalidPicture(FStyle));
  }
  Longint styleNo = rpsnPicture;
  TRPTag tag;
  AnsiString text;
  const bool link = IsHyperlinkField();
  if (link) ReadHyperlink(styleNo, tag, text);
  TRPGraphicItemInfo* item = styleNo == rpsnHotPicture
                                 ? TRPHotGraphicItemInfo::CreateWithImage(FDoc, owned.release(), 0)
                                 : TRPGraphicItemInfo::CreateWithImage(FDoc, owned.release(), 0);
  // The item holds the graphic now: the reader must not free it, whatever happens to the item.
  inserted = true;
  TOwned<TCustomRPItemInfo> ownedItem(item);
  item->Tag = std::move(tag);
  if (picture) {
    const bool metafile = GraphicIsMetafile(item->GetImage());
    auto scaled = [](Longint size, Longint fallback, Longint scale) {
      const Int64 base = size >= 1 ? size : fallback;
      const Int64 value = (base * scale + (scale >= 0 ? 50 : -50)) / 100;
      return static_cast<Longint>(std::clamp<Int64>(value, 1, kMaxPictureSide));
    };
    if (metafile || picture->PicScaleX != 100)
      item->ImageWidth = scaled(picture->SuggestedWidth, GraphicWidth(item->GetImage()), picture->PicScaleX);
    if (metafile || picture->PicScaleY != 100)
      item->ImageHeight =
          scaled(picture->SuggestedHeight, GraphicHeight(item->GetImage()), picture->PicScaleY);
  }
  item->ParaNo = ChooseParaStyle(position);
  if (link) item->Hint = HyperlinkHint();
  if (FSettings.StoreImagesFileNames) item->ImageFileName = fileName;
  item->BeforeLoading(TRPLoadFormat::rplfRTF);
  AddItem(ownedItem.release(), {}, position);
}

}  // namespace tk
