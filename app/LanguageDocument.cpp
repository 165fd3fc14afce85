// Reading the interface-language document.
#include "app/LanguageDocument.h"

#include <string_view>

#include "toolkit/rtl/Stream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

namespace tk {

TUiStrings UiStrings;

namespace {

constexpr char kFallbackCode[] = "en";

// The ids of the window captions; the other interface texts live in TUiStrings.
constexpr std::string_view kCaptionIds[] = {"Source",    "Target",    "Trans", "Help", "About",
                                            "Contactus", "Visithome", "Open",  "Close"};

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

// Whether ReadLanguageBlock for `code` may answer from `node`, a child of the root.
bool MayAnswer(const TXmlNode& node, const AnsiString& code) {
  const AnsiString id = node.GetAttributeValue("id");
  return XmlSameName(id, code) || XmlSameName(id, kFallbackCode);
}

// Empties each language block as soon as it is read unless it may answer for `code`, so that the memory
// of one block serves the next.
class TBlockFilter {
 public:
  explicit TBlockFilter(const AnsiString& code) : code_(code) {}

  void NodeParsed(TObject*, TXmlNode* node) {
    // The parent first: names compare through the locale when they differ, too slow for every item.
    if (node->Parent() != node->Document()->GetRoot()) return;
    if (XmlSameName(node->Name(), "language") && !MayAnswer(*node, code_)) node->FreeChildren();
  }

 private:
  const AnsiString& code_;
};

}  // namespace

std::unique_ptr<TXmlDocument> LoadLanguageDocument(TStream* stream) {
  auto document = NewLanguageDocument();
  document->LoadFromStream(stream);
  return document;
}

TLanguageBlock LoadLanguageBlock(TStream* stream, const AnsiString& code, bool* found) {
  TBlockFilter filter(code);
  auto document = NewLanguageDocument();
  document->OnNodeParsed = TXmlNodeEvent(&filter, &TBlockFilter::NodeParsed);
  document->LoadFromStream(stream);
  return ReadLanguageBlock(*document, code, found);
}

bool IsInterfaceTextId(const AnsiString& id) {
  for (std::string_view caption : kCaptionIds)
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
  const TXmlNode* language = FindLanguage(*root, code);
  if (found) *found = language != nullptr;
  if (!language) language = FindLanguage(*root, kFallbackCode);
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
