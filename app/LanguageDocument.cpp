// Reading the interface-language document.
#include "app/LanguageDocument.h"

#include <string>
#include <string_view>

#include "app/LanguageTag.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Stream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

namespace tk {

TUiStrings UiStrings;

namespace {

// The ids of the main window's own texts (captions, button hints, the status notice); the other interface
// texts live in TUiStrings.
constexpr std::string_view kMainWindowTextIds[] = {
    "Source", "Target",      "Trans", "Help", "About", "Contactus",       "Visithome",
    "Open",   "Close",       "Clear", "Save", "Print", "CopyToClipboard", "PasteFromClipboard",
    "Swap",   "StatusNotice"};

struct TUiStringField {
  std::string_view Id;
  WideString TUiStrings::*Field;
};
constexpr TUiStringField kUiStringFields[] = {
    {"Pleasewait", &TUiStrings::Pleasewait},
    {"Options", &TUiStrings::Options},
    {"Preferences", &TUiStrings::Preferences},
    {"AutoRun", &TUiStrings::AutoRun},
    {"Minimize", &TUiStrings::Minimize},
    {"AutoPaste", &TUiStrings::AutoPaste},
    {"AutoCopy", &TUiStrings::AutoCopy},
    {"InterfaceLanguage", &TUiStrings::InterfaceLanguage},
    {"SelectLanguage", &TUiStrings::SelectLanguage},
    {"FontSize", &TUiStrings::FontSize},
    {"Default", &TUiStrings::Default},
    {"Connection", &TUiStrings::Connection},
    {"ProxySettings", &TUiStrings::ProxySettings},
    {"NoProxy", &TUiStrings::NoProxy},
    {"ManuallyProxy", &TUiStrings::ManuallyProxy},
    {"Address", &TUiStrings::Address},
    {"Port", &TUiStrings::Port},
    {"Username", &TUiStrings::Username},
    {"Password", &TUiStrings::Password},
    {"ChooseLanguage", &TUiStrings::ChooseLanguage},
    {"InvalidPort", &TUiStrings::InvalidPort},
};

// An empty document that reads the way the program reads its resource.
std::unique_ptr<TXmlDocument> NewLanguageDocument() {
  auto document = std::make_unique<TXmlDocument>();
  document->OutputLayout = olReadable;
  document->InternalUtf8 = true;
  document->SetDeclaredEncoding("UTF-8");
  document->FileEncoding = tcUtf8;
  return document;
}

// The entries of the `item` children of `parent`, in document order.
template <class Visit>
void ForEachItem(const TXmlNode& parent, Visit visit) {
  for (int i = 0; i < parent.GetChildCount(); ++i) {
    const TXmlNode* item = parent.GetChild(i);
    if (XmlSameName(item->Name(), "item")) visit(item->GetAttributeValue("id"), item->GetValueWide());
  }
}

// The language block ReadLanguageBlock finds for `code` among the children of `root`.
const TXmlNode* FindLanguage(const TXmlNode& root, const AnsiString& code) {
  return root.FindNodeByAttribute("language", "id", false, code);
}

// Whether ReadLanguageBlock for `code` may answer from the block of `id`.
bool MayAnswer(const AnsiString& id, const AnsiString& code) {
  for (const AnsiString& candidate : LanguageTagFallbacks(code))
    if (XmlSameName(id, candidate)) return true;
  return false;
}

// The document's text with only the language blocks that may answer for `code`, found by their start tags
// as the generator writes them, between the document's own beginning and end: the parse then reads a few
// blocks of the 69. Empty when the text holds no such block, or one without its end (the caller then
// reads the text as it is).
std::string AnsweringBlocksText(std::string_view text, const AnsiString& code) {
  constexpr std::string_view kStart = "<language id=\"", kEnd = "</language>";
  size_t at = text.find(kStart);
  if (at == std::string_view::npos) return {};
  std::string cut(text.substr(0, at));
  size_t afterBlocks = at;
  for (; at != std::string_view::npos; at = text.find(kStart, afterBlocks)) {
    const size_t idStart = at + kStart.size();
    const size_t idEnd = text.find('"', idStart);
    const size_t end = text.find(kEnd, idStart);
    if (idEnd == std::string_view::npos || end == std::string_view::npos) return {};
    afterBlocks = end + kEnd.size();
    if (MayAnswer(AnsiString(text.substr(idStart, idEnd - idStart)), code))
      cut.append(text.substr(at, afterBlocks - at));
  }
  cut.append(text.substr(afterBlocks));
  return cut;
}

}  // namespace

std::unique_ptr<TXmlDocument> LoadLanguageDocument(TStream* stream) {
  auto document = NewLanguageDocument();
  document->LoadFromStream(stream);
  return document;
}

TLanguageBlock LoadLanguageBlock(TStream* stream, const AnsiString& code, bool* found) {
  std::string text(static_cast<size_t>(stream->Size() - stream->Position()), '\0');
  text.resize(static_cast<size_t>(stream->Read(text.data(), static_cast<Longint>(text.size()))));
  std::string cut = AnsweringBlocksText(text, code);
  if (cut.empty()) cut = std::move(text);
  TMemoryStream blocks;
  blocks.Write(cut.data(), static_cast<Longint>(cut.size()));
  blocks.SetPosition(0);
  auto document = NewLanguageDocument();
  document->LoadFromStream(&blocks);
  return ReadLanguageBlock(*document, code, found);
}

bool IsInterfaceTextId(const AnsiString& id) {
  for (std::string_view caption : kMainWindowTextIds)
    if (id == caption) return true;
  for (const TUiStringField& f : kUiStringFields)
    if (id == f.Id) return true;
  return false;
}

WideString* UiStringFor(TUiStrings& strings, const AnsiString& id) {
  for (const TUiStringField& f : kUiStringFields)
    if (id == f.Id) return &(strings.*f.Field);
  return nullptr;
}

TLanguageBlock ReadLanguageBlock(const TXmlDocument& document, const AnsiString& code, bool* found) {
  TLanguageBlock block;
  const TXmlNode* root = document.GetRoot();
  if (!root) return block;
  const AnsiString resolved =
      ResolveLanguageTag(code, [&](const AnsiString& c) { return FindLanguage(*root, c) != nullptr; });
  const TXmlNode* language = FindLanguage(*root, resolved);
  if (found) *found = language && resolved == code;
  if (!language) return block;
  ForEachItem(*language, [&](const AnsiString& id, const WideString& text) {
    if (IsInterfaceTextId(id))
      block.Texts.push_back({id, text});
    else
      block.Languages.push_back({text, id});
  });
  return block;
}

std::vector<TLanguageEntry> ReadInterfaceLanguages(const TXmlDocument& document) {
  std::vector<TLanguageEntry> languages;
  const TXmlNode* root = document.GetRoot();
  const TXmlNode* list = root ? root->FindDescendant("interface") : nullptr;
  if (list)
    ForEachItem(*list, [&](const AnsiString& id, const WideString& text) {
      languages.push_back({text, id});
    });
  return languages;
}

}  // namespace tk
