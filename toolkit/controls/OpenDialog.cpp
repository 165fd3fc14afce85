// The file dialogs: their options turned into the system's flags, the filter list, and the chosen files.
#include "toolkit/controls/OpenDialog.h"

#include "toolkit/controls/Application.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Runs the system's open and save dialogs from a component's properties. Execute copies the
// properties into one OPENFILENAMEW, calls the virtual RunDialog, which is the step TSaveDialog
// replaces, and after a confirmation reads the structure and its file buffer back into the
// properties. Options travel both ways: Flags turns them into system flags, and two of them are
// updated from the flags the dialog returns.
TK_IMPLEMENT_CLASS(TCommonDialog, TComponent)
TK_IMPLEMENT_CLASS(TOpenDialog, TCommonDialog)
TK_IMPLEMENT_CLASS(TSaveDialog, TOpenDialog)

TK_PROPERTIES(TOpenDialog, TK_PROPERTY(DefaultExt, DefaultExt, SetDefaultExt),
              TK_PROPERTY(FileName, FileName, SetFileName), TK_PROPERTY(Filter, Filter, SetFilter),
              TK_PROPERTY(FilterIndex, FilterIndex, SetFilterIndex, TK_DEFAULT(1)),
              TK_PROPERTY(InitialDir, InitialDir, SetInitialDir),
              TK_PROPERTY(Options, Options, SetOptions, TK_DEFAULT(DefaultOpenOptions)),
              TK_PROPERTY(Title, Title, SetTitle),
              TK_PROPERTY(HelpContext, HelpContext, SetHelpContext, TK_DEFAULT(0)),
              TK_PROPERTY(OnShow, OnShow, OnShow), TK_PROPERTY(OnClose, OnClose, OnClose))

namespace {

// The system flag of each option, in the options' order; ofOldStyleDialog is the absence of OFN_EXPLORER.
constexpr DWORD kOptionFlags[] = {OFN_READONLY,
                                  OFN_OVERWRITEPROMPT,
                                  OFN_HIDEREADONLY,
                                  OFN_NOCHANGEDIR,
                                  OFN_SHOWHELP,
                                  OFN_NOVALIDATE,
                                  OFN_ALLOWMULTISELECT,
                                  OFN_EXTENSIONDIFFERENT,
                                  OFN_PATHMUSTEXIST,
                                  OFN_FILEMUSTEXIST,
                                  OFN_CREATEPROMPT,
                                  OFN_SHAREAWARE,
                                  OFN_NOREADONLYRETURN,
                                  OFN_NOTESTFILECREATE,
                                  OFN_NONETWORKBUTTON,
                                  OFN_NOLONGNAMES,
                                  0,
                                  OFN_NODEREFERENCELINKS,
                                  OFN_ENABLEINCLUDENOTIFY,
                                  OFN_ENABLESIZING,
                                  OFN_DONTADDTORECENT,
                                  OFN_FORCESHOWHIDDEN};
// Checks only the count, 22 entries for options 0 to 21; the order has to be kept by hand, because
// Flags indexes the table by option value.
static_assert(std::size(kOptionFlags) == ofForceShowHidden + 1);

// Room for many files chosen at once.
constexpr size_t kFileBufferChars = 32768;

// "a|b|c|d" becomes "a\0b\0c\0d\0\0", the system's filter list.
std::wstring FilterList(const AnsiString& filter) {
  // The string keeps its embedded NULs because its length is counted. The two appended ones end
  // the last pattern and then the list.
  std::wstring list;
  for (char16_t c : AnsiToWide(filter)) list += c == u'|' ? L'\0' : static_cast<wchar_t>(c);
  list.append(2, L'\0');
  return list;
}

std::wstring Wide(const AnsiString& text) {
  const WideString w = AnsiToWide(text);
  return std::wstring(w.begin(), w.end());
}

// Stops at the first NUL, so on a buffer of several strings it takes just the one at the pointer.
WideString FromWide(const wchar_t* text) {
  WideString result;
  for (; *text; ++text) result += static_cast<char16_t>(*text);
  return result;
}

const TUnitRegistration kDialogsUnit({TUnitId::Controls,
                                      [] {
                                        RegisterClass(&TOpenDialog::ClassInfo);
                                        RegisterClass(&TSaveDialog::ClassInfo);
                                      },
                                      [] {
                                        UnregisterClass(&TSaveDialog::ClassInfo);
                                        UnregisterClass(&TOpenDialog::ClassInfo);
                                      }});

}  // namespace

DWORD TOpenDialog::Flags() const {
  // This option works in reverse: including it leaves OFN_EXPLORER out, and its table entry is 0
  // so the loop adds nothing. The default options give OFN_EXPLORER, OFN_HIDEREADONLY and
  // OFN_ENABLESIZING.
  DWORD flags = FOptions.Contains(ofOldStyleDialog) ? 0 : OFN_EXPLORER;
  for (int option = 0; option <= ofForceShowHidden; ++option)
    if (FOptions.Contains(static_cast<TOpenOption>(option))) flags |= kOptionFlags[option];
  return flags;
}

BOOL TOpenDialog::RunDialog(OPENFILENAMEW& ofn) { return GetOpenFileNameW(&ofn); }

BOOL TSaveDialog::RunDialog(OPENFILENAMEW& ofn) { return GetSaveFileNameW(&ofn); }

bool TOpenDialog::Execute() {
  // The structure holds bare pointers into these strings and the buffer, so they have to live
  // until RunDialog returns.
  const std::wstring filter = FilterList(FFilter);
  const std::wstring initialDir = Wide(FInitialDir);
  const std::wstring title = Wide(FTitle);
  std::wstring defaultExt = Wide(FDefaultExt);
  // The system adds the dot itself and expects the extension without one: ".txt" becomes "txt".
  if (!defaultExt.empty() && defaultExt[0] == L'.') defaultExt.erase(0, 1);
  std::vector<wchar_t> buffer(kFileBufferChars, L'\0');
  // Copies at most 32767 characters, so the zero-filled buffer keeps its final NUL.
  for (size_t i = 0; i < FFileName.size() && i + 1 < buffer.size(); ++i)
    buffer[i] = static_cast<wchar_t>(FFileName[i]);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  // GetActiveWindow sees only the calling thread's windows and gives null when none is active; the
  // application's window then becomes the owner.
  ofn.hwndOwner = GetActiveWindow();
  if (!ofn.hwndOwner && Application) ofn.hwndOwner = Application->Handle();
  ofn.lpstrFilter = FFilter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(FFilterIndex);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  ofn.Flags = Flags();

  if (OnShow) OnShow(this);
  const BOOL confirmed = RunDialog(ofn);
  // Runs after a cancel too, and before the results are stored, so a handler still sees the
  // previous FileName and FilterIndex.
  if (OnClose) OnClose(this);
  if (!confirmed) return false;

  FFilterIndex = static_cast<int>(ofn.nFilterIndex);
  // The dialog hands the state of its read-only check box back in Flags.
  if (ofn.Flags & OFN_READONLY)
    FOptions.Include(ofReadOnly);
  else
    FOptions.Exclude(ofReadOnly);
  // Set by the system when the extension typed differs from lpstrDefExt.
  if (ofn.Flags & OFN_EXTENSIONDIFFERENT)
    FOptions.Include(ofExtensionDifferent);
  else
    FOptions.Exclude(ofExtensionDifferent);

  // One file: its full path. Several (explorer style): the folder, then each name, NUL separated.
  FFiles.clear();
  const wchar_t* first = buffer.data();
  const WideString folder = FromWide(first);
  // Steps over the first string and its NUL. For "C:\dir", "a.txt", "b.txt" the folder has 6
  // characters, so next is index 7, the "a" of the first name.
  const wchar_t* next = first + folder.size() + 1;
  if (FOptions.Contains(ofAllowMultiSelect) && next < buffer.data() + buffer.size() && *next) {
    // Each step skips a name and its NUL; an empty string ends the list.
    for (; next < buffer.data() + buffer.size() && *next; next += wcslen(next) + 1) {
      WideString path = folder;
      // A drive's root such as "C:\" already ends in a backslash.
      if (!path.empty() && path.back() != u'\\') path += u'\\';
      FFiles.push_back(path + FromWide(next));
    }
  } else {
    FFiles.push_back(folder);
  }
  // Both branches add at least one entry, so front() is valid; with several files FileName is the
  // first of them.
  FFileName = FFiles.front();
  return true;
}

}  // namespace tk
