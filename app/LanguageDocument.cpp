// Reading the interface-language document.
#include "app/LanguageDocument.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    {"CertificateExpired", &TUiStrings::CertificateExpired},
    {"CertificateUntrusted", &TUiStrings::CertificateUntrusted},
    {"ProxyUnreachable", &TUiStrings::ProxyUnreachable},
    {"ServiceUnreachable", &TUiStrings::ServiceUnreachable},
    {"ProxyRefusedCredentials", &TUiStrings::ProxyRefusedCredentials},
    {"ProxyGotNoAnswer", &TUiStrings::ProxyGotNoAnswer},
    {"ServiceFailed", &TUiStrings::ServiceFailed},
    {"TlsVersionRefused", &TUiStrings::TlsVersionRefused},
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

// Whether ReadLanguageBlock for `code` (whose fallbacks are `candidates`) may answer from the block of `id`.
bool MayAnswer(const AnsiString& id, const std::vector<AnsiString>& candidates) {
  for (const AnsiString& candidate : candidates)
    if (XmlSameName(id, candidate)) return true;
  return false;
}

// Finds one tag in a long text by skipping ahead by the tag's length, where a string's own find stops at
// every '<' of the text (some 25,000 in the 361 KB document), each a call into the C runtime.
class TTagFinder {
 public:
  explicit TTagFinder(std::string_view tag) : FSearcher(tag.begin(), tag.end()) {}
  // The tag's position in `text` from `from` on; npos when it is not there.
  size_t Find(std::string_view text, size_t from) const {
    const auto found = FSearcher(text.begin() + static_cast<std::ptrdiff_t>(from), text.end()).first;
    return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
  }

 private:
  std::boyer_moore_horspool_searcher<std::string_view::const_iterator> FSearcher;
};

// The document's text with only the language blocks that may answer for `code`, found by their start tags
// as the generator writes them, between the document's own beginning and end: the parse then reads a few
// blocks of the 69. Empty when the text holds no such block, or one without its end (the caller then
// reads the text as it is).
std::string AnsweringBlocksText(std::string_view text, const AnsiString& code) {
  constexpr std::string_view kStart = "<language id=\"", kEnd = "</language>";
  const TTagFinder starts(kStart), ends(kEnd);
  size_t at = starts.Find(text, 0);
  if (at == std::string_view::npos) return {};
  const std::vector<AnsiString> candidates = LanguageTagFallbacks(code);
  std::string cut(text.substr(0, at));
  size_t afterBlocks = at;
  for (; at != std::string_view::npos; at = starts.Find(text, afterBlocks)) {
    const size_t idStart = at + kStart.size();
    const size_t idEnd = text.find('"', idStart);
    const size_t end = ends.Find(text, idStart);
    if (idEnd == std::string_view::npos || end == std::string_view::npos) return {};
    afterBlocks = end + kEnd.size();
    if (MayAnswer(AnsiString(text.substr(idStart, idEnd - idStart)), candidates))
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
  // A text in memory (the program's resource) is read where it lies; another is copied out first.
  const Int64 position = stream->Position(), size = std::max<Int64>(stream->Size() - position, 0);
  std::string copy;
  std::string_view text;
  if (const auto* memory = dynamic_cast<const TCustomMemoryStream*>(stream)) {
    text = {static_cast<const char*>(memory->Memory()) + position, static_cast<size_t>(size)};
    stream->Seek(0, soEnd);
  } else {
    copy.resize(static_cast<size_t>(size));
    copy.resize(static_cast<size_t>(stream->Read(copy.data(), static_cast<Longint>(copy.size()))));
    text = copy;
  }
  std::string cut = AnsweringBlocksText(text, code);
  if (cut.empty()) cut = text;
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
