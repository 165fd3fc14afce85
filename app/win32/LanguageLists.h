// The language lists of the windows: entries that carry their language code, filled from the
// interface-language document embedded in the program.
#pragma once

#include <memory>
#include <vector>

#include "app/LanguageDocument.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TUniComboBox;
class TXmlDocument;

// The resource that holds the interface-language document.
inline constexpr char kLanguageResourceName[] = "Lang";
inline constexpr char kLanguageResourceType[] = "MyRes";

// The code an entry carries. The window that fills a list owns its entries' codes: the combo box never
// frees an entry's object.
class TLanguageCode : public TObject {
  TK_CLASS(TLanguageCode)
  explicit TLanguageCode(const AnsiString& code) : Code(code) {}
  AnsiString Code;
};

// The document of the program's resource.
std::unique_ptr<TXmlDocument> LoadLanguageResource();
// One language's block of the program's resource (the English one when `code` names none), read without
// keeping the whole document.
TLanguageBlock LoadLanguageResourceBlock(const AnsiString& code);

// Frees the codes of the list's entries and empties it.
void ClearLanguageList(TUniComboBox* list);
// Replaces the list's entries (their codes freed) with `entries`, each carrying a code of its own.
void FillLanguageList(TUniComboBox* list, const std::vector<TLanguageEntry>& entries);
// The index of the first entry whose code is `code` (case-sensitive), or -1.
int IndexOfLanguage(TUniComboBox* list, const AnsiString& code);
// Selects the first entry whose code is `code`; no selection when none is. Returns the index selected, or
// -1.
int SelectLanguage(TUniComboBox* list, const AnsiString& code);
// The code of the selected entry; empty without a selection.
AnsiString SelectedLanguageCode(TUniComboBox* list);

}  // namespace tk
