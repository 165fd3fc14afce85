// Language list entries with their codes.
#include "app/win32/LanguageLists.h"

#include "toolkit/platform/Resources.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "xml/XmlDocument.h"

namespace tk {

TK_IMPLEMENT_CLASS(TLanguageCode, TObject)

std::unique_ptr<TXmlDocument> LoadLanguageResource() {
  TResourceStream stream(platform::MainModule(), kLanguageResourceName, kLanguageResourceType);
  return LoadLanguageDocument(&stream);
}

TLanguageBlock LoadLanguageResourceBlock(const AnsiString& code) {
  TResourceStream stream(platform::MainModule(), kLanguageResourceName, kLanguageResourceType);
  return LoadLanguageBlock(&stream, code);
}

void ClearLanguageList(TUniComboBox* list) {
  TUniStrings* items = list->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TObject* code = items->Objects(i);
    items->SetObjects(i, nullptr);
    Free(code);
  }
  items->Clear();
}

void FillLanguageList(TUniComboBox* list, const std::vector<TLanguageEntry>& entries) {
  ClearLanguageList(list);
  // Without this the list repaints after each entry.
  list->Items()->BeginUpdate();
  ScopeGuard endUpdate([&] { list->Items()->EndUpdate(); });
  for (const TLanguageEntry& e : entries) {
    auto code = std::make_unique<TLanguageCode>(e.Code);
    list->Items()->AddObject(e.Name, code.get());
    code.release();  // the list's entry carries it now
  }
}

int IndexOfLanguage(TUniComboBox* list, const AnsiString& code) {
  TUniStrings* items = list->Items();
  // The count asked once: each asking is a message to the list, and a start looks up several codes.
  const int count = items->Count();
  for (int i = 0; i < count; ++i) {
    const auto* entry = As<TLanguageCode>(items->Objects(i));
    if (entry && entry->Code == code) return i;
  }
  return -1;
}

int SelectLanguage(TUniComboBox* list, const AnsiString& code) {
  const int found = IndexOfLanguage(list, code);
  list->SetItemIndex(found);
  return found;
}

AnsiString SelectedLanguageCode(TUniComboBox* list) {
  const int index = list->ItemIndex();
  if (index < 0) return {};
  const auto* entry = As<TLanguageCode>(list->Items()->Objects(index));
  return entry ? entry->Code : AnsiString();
}

}  // namespace tk
