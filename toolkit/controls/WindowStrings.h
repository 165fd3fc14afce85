// TWindowStrings: the items of a list box or combo box window as a string list, over a small table of
// that window class's item messages (the list box and combo box messages differ only in their ids).
#pragma once

#include "toolkit/controls/ItemObjects.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// The ids of one window class's item messages. Both classes answer -1 (LB_ERR, CB_ERR) for a bad index,
// and below -1 when there is no room.
struct TItemMessages {
  UINT GetCount;
  UINT GetText;
  UINT GetTextLen;
  UINT GetItemData;
  UINT SetItemData;
  UINT AddString;
  UINT InsertString;
  UINT DeleteString;
  UINT ResetContent;
  UINT FindStringExact;
};

class TWindowStrings : public TStrings {
  TK_CLASS(TWindowStrings)

  // `control` (borrowed: the control owns its items) is asked for its window on every call, so the items
  // follow a new window; `messages` must outlive the list (a static table).
  TWindowStrings(TWinControl* control, const TItemMessages& messages)
      : FControl(control), FMessages(messages) {}

  // The index the window gave the item (a sorted window puts it in its place).
  int Add(const AnsiString& s) override;
  void Insert(int index, const AnsiString& s) override;
  void Delete(int index) override;
  void Clear() override;
  // The first item of exactly this text (the window's comparison ignores case); -1 for none.
  int IndexOf(const AnsiString& s) const override;

 protected:
  AnsiString Get(int index) const override;
  int GetCount() const override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* obj) override;
  // Stops the window drawing while the list is updated, and repaints the control afterwards.
  void SetUpdateState(bool updating) override;
  TWinControl* Control() const { return FControl; }
  HWND Window() const { return FControl->Handle(); }

 private:
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const;

  TWinControl* FControl;  // borrowed
  const TItemMessages& FMessages;
  mutable TItemObjects FObjects;  // what the items' data may be
};

extern const char* const SInsertItemError;  // "Unable to insert an item"

}  // namespace tk
