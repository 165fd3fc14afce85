// Language list entries with their codes.
#include "app/win32/LanguageLists.h"

#include <algorithm>

#include "toolkit/classes/Component.h"
#include "toolkit/platform/Resources.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "xml/XmlDocument.h"

namespace tk {

namespace {

// The codes of one list's entries, in their order: a component of the list, so that they go with it.
class TLanguageCodes : public TComponent {
  TK_CLASS(TLanguageCodes)
  explicit TLanguageCodes(TComponent* owner) : TComponent(owner) {}
  std::vector<AnsiString> Codes;
};

TK_IMPLEMENT_CLASS(TLanguageCodes, TComponent)

// The list's codes; nil before it was first filled.
TLanguageCodes* CodesOf(TUniComboBox* list) {
  for (int i = 0; i < list->ComponentCount(); ++i)
    if (auto* codes = As<TLanguageCodes>(list->Components(i))) return codes;
  return nullptr;
}

}  // namespace

std::unique_ptr<TXmlDocument> LoadLanguageResource() {
  TResourceStream stream(platform::MainModule(), kLanguageResourceName, kLanguageResourceType);
  return LoadLanguageDocument(&stream);
}

TLanguageBlock LoadLanguageResourceBlock(const AnsiString& code) {
  TResourceStream stream(platform::MainModule(), kLanguageResourceName, kLanguageResourceType);
  return LoadLanguageBlock(&stream, code);
}

void ClearLanguageList(TUniComboBox* list) {
  list->Items()->Clear();
  if (TLanguageCodes* codes = CodesOf(list)) codes->Codes.clear();
}

void FillLanguageList(TUniComboBox* list, const std::vector<TLanguageEntry>& entries) {
  ClearLanguageList(list);
  TLanguageCodes* codes = CodesOf(list);
  if (!codes) codes = Create<TLanguageCodes>(list);
  // Without this the list repaints after each entry.
  list->Items()->BeginUpdate();
  ScopeGuard endUpdate([&] { list->Items()->EndUpdate(); });
  for (const TLanguageEntry& e : entries) {
    const int index = list->Items()->Add(e.Name);
    codes->Codes.insert(codes->Codes.begin() + std::min<std::size_t>(index, codes->Codes.size()), e.Code);
  }
}

AnsiString LanguageCodeAt(TUniComboBox* list, int index) {
  const TLanguageCodes* codes = CodesOf(list);
  if (!codes || index < 0 || static_cast<std::size_t>(index) >= codes->Codes.size()) return {};
  return codes->Codes[index];
}

int IndexOfLanguage(TUniComboBox* list, const AnsiString& code) {
  const TLanguageCodes* codes = CodesOf(list);
  if (!codes) return -1;
  // Another process may have taken entries out of the native list: a code past its end selects nothing.
  const int count = std::min<int>(list->Items()->Count(), static_cast<int>(codes->Codes.size()));
  for (int i = 0; i < count; ++i)
    if (codes->Codes[i] == code) return i;
  return -1;
}

int SelectLanguage(TUniComboBox* list, const AnsiString& code) {
  const int found = IndexOfLanguage(list, code);
  list->SetItemIndex(found);
  return found;
}

AnsiString SelectedLanguageCode(TUniComboBox* list) { return LanguageCodeAt(list, list->ItemIndex()); }

}  // namespace tk
