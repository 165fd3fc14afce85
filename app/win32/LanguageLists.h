// The language lists of the windows: entries that carry their language code, filled from the
// interface-language document embedded in the program.
#pragma once

#include <memory>
#include <vector>

#include "app/LanguageDocument.h"

namespace tk {

class TUniComboBox;
class TXmlDocument;

// The resource that holds the interface-language document.
inline constexpr char kLanguageResourceName[] = "Lang";
inline constexpr char kLanguageResourceType[] = "MyRes";

// The document of the program's resource.
std::unique_ptr<TXmlDocument> LoadLanguageResource();
// One language's block of the program's resource (the English one when `code` names none), read without
// keeping the whole document.
TLanguageBlock LoadLanguageResourceBlock(const AnsiString& code);

// A list's codes are the program's, kept beside the list in the entries' order: the native control's item
// data, which any process can set, carries none of them.

// Empties the list and its codes.
void ClearLanguageList(TUniComboBox* list);
// Replaces the list's entries with `entries`, each carrying its code.
void FillLanguageList(TUniComboBox* list, const std::vector<TLanguageEntry>& entries);
// The code entry `index` carries; empty for an index without an entry of the program's filling.
AnsiString LanguageCodeAt(TUniComboBox* list, int index);
// The index of the first entry whose code is `code` (case-sensitive), or -1.
int IndexOfLanguage(TUniComboBox* list, const AnsiString& code);
// Selects the first entry whose code is `code`; no selection when none is. Returns the index selected, or
// -1.
int SelectLanguage(TUniComboBox* list, const AnsiString& code);
// The code of the selected entry; empty without a selection.
AnsiString SelectedLanguageCode(TUniComboBox* list);

}  // namespace tk
