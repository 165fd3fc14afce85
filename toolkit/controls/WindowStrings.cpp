// TWindowStrings: string list operations as item messages to the control's window.
#include "toolkit/controls/WindowStrings.h"

#include <algorithm>

#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Presents the items of a list box or combo box as a string list by sending the window one message
// per operation, with the ids taken from FMessages. Nothing is cached here but FObjects, which is
// told of objects placed and removed. A bad index therefore shows up as the window's own error
// answer, which becomes a list index error or, on adding, EOutOfResources.
const char* const SInsertItemError = "Unable to insert an item";

namespace {
// LB_ERR and CB_ERR.
constexpr LRESULT kItemError = -1;

using platform::win32::WideParam;
}  // namespace

TK_IMPLEMENT_CLASS(TWindowStrings, TStrings)

LRESULT TWindowStrings::Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return SendMessageW(Window(), msg, wParam, lParam);
}

int TWindowStrings::GetCount() const { return static_cast<int>(Send(FMessages.GetCount, 0, 0)); }

AnsiString TWindowStrings::Get(int index) const {
  const LRESULT length = Send(FMessages.GetTextLen, static_cast<WPARAM>(index), 0);
  if (length == kItemError) Error(SListIndexError, index);
  // One character more than the length, for the terminating null the window writes.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const LRESULT copied =
      Send(FMessages.GetText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // The length asked for may exceed what is copied, and an error answer is negative: the clamp
  // turns that into an empty string.
  text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return WideToAnsi(text);
}

TObject* TWindowStrings::GetObject(int index) const {
  const LRESULT data = Send(FMessages.GetItemData, static_cast<WPARAM>(index), 0);
  // -1 is also the data an item may hold: only a bad index makes it an error.
  if (data == kItemError && (index < 0 || index >= GetCount())) Error(SListIndexError, index);
  return FObjects.In(Window()).Accept(data);
}

void TWindowStrings::PutObject(int index, TObject* obj) {
  // Read before it is overwritten, so that FObjects can be told which data left the item.
  const LRESULT old = Send(FMessages.GetItemData, static_cast<WPARAM>(index), 0);
  // The box itself refuses an index out of range, which saves asking it for its count per entry.
  if (Send(FMessages.SetItemData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(obj)) == kItemError)
    Error(SListIndexError, index);
  FObjects.In(Window()).Removed(old);
  FObjects.Placed(obj);
}

int TWindowStrings::Add(const AnsiString& s) {
  const LRESULT result = Send(FMessages.AddString, 0, WideParam(AnsiToWide(s)));
  // Any negative answer counts, so both the plain error and the one for lack of room raise.
  if (result < 0) throw EOutOfResources(SInsertItemError);
  return static_cast<int>(result);
}

void TWindowStrings::Insert(int index, const AnsiString& s) {
  if (Send(FMessages.InsertString, static_cast<WPARAM>(index), WideParam(AnsiToWide(s))) < 0)
    throw EOutOfResources(SInsertItemError);
}

void TWindowStrings::Delete(int index) {
  // Fetched first: after the deletion the index names the next item or none.
  const LRESULT data = Send(FMessages.GetItemData, static_cast<WPARAM>(index), 0);
  if (Send(FMessages.DeleteString, static_cast<WPARAM>(index), 0) == kItemError)
    Error(SListIndexError, index);
  FObjects.In(Window()).Removed(data);
}

void TWindowStrings::Clear() {
  Send(FMessages.ResetContent, 0, 0);
  FObjects.Clear();
}

int TWindowStrings::IndexOf(const AnsiString& s) const {
  // A start index of -1 makes the window search the whole list from its first item.
  const LRESULT found = Send(FMessages.FindStringExact, static_cast<WPARAM>(-1), WideParam(AnsiToWide(s)));
  return found == kItemError ? -1 : static_cast<int>(found);
}

void TWindowStrings::SetUpdateState(bool updating) {
  Send(WM_SETREDRAW, !updating, 0);
  // Switching drawing back on does not repaint what changed meanwhile.
  if (!updating) FControl->Refresh();
}

}  // namespace tk
