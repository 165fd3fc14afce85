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
};

// The entries of the `item` children of `parent`, in document order.
template <class Visit>
void ForEachItem(const TXmlNode& parent, Visit visit) {
  TXmlNodeList items;
  parent.FindChildrenByName("item", &items);
  for (int i = 0; i < items.Count(); ++i) {
    const TXmlNode* item = items.GetItem(i);
    visit(item->GetAttributeValue("id"), item->GetValueWide());
  }
}

}  // namespace

std::unique_ptr<TXmlDocument> LoadLanguageDocument(TStream* stream) {
  auto document = std::make_unique<TXmlDocument>();
  document->OutputLayout = olReadable;
  document->InternalUtf8 = true;
  document->SetDeclaredEncoding("UTF-8");
  document->FileEncoding = tcUtf8;
  document->LoadFromStream(stream);
  return document;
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
  const TXmlNode* language = root->FindNodeByAttribute("language", "id", false, code);
  if (found) *found = language != nullptr;
  if (!language) language = root->FindNodeByAttribute("language", "id", false, kFallbackCode);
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
