// TUniComboBox: the combo box with wide items and objects (kept, with the index and the wide text, when
// the window is made again), wide completion in the edit part and type-ahead in the list styles.
#pragma once

#include <memory>

#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/ItemObjects.h"
#include "unicode_controls/UniStringList.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {

class TUniCustomComboBox;

// The items of a Unicode combo box, wide in its window. The objects stay the caller's: the combo box
// never frees them and never reads them.
class TUniComboBoxStrings : public TUniStrings {
  TK_CLASS(TUniComboBoxStrings)

  explicit TUniComboBoxStrings(TUniCustomComboBox* comboBox) : FComboBox(comboBox) {}

  // EOutOfResources "Unable to insert a line" when the window refuses the item.
  int Add(const WideString& s) override;
  void Insert(int index, const WideString& s) override;
  void Delete(int index) override;
  // Empties the list; the text in the edit part stays.
  void Clear() override;
  // Ignoring case, as the window compares.
  int IndexOf(const WideString& s) const override;

 protected:
  WideString Get(int index) const override;
  int GetCount() const override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* obj) override;
  void SetUpdateState(bool updating) override;

 private:
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const;

  TUniCustomComboBox* FComboBox;  // borrowed: the combo box owns its items
  mutable TItemObjects FObjects;  // what the items' data may be
};

class TUniCustomComboBox : public TCustomComboBox, public IWideListControl {
  TK_CLASS(TUniCustomComboBox)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TCustomComboBox)
  UNI_ACTION_MEMBERS(TCustomComboBox)

  explicit TUniCustomComboBox(TComponent* owner);
  ~TUniCustomComboBox() override;

  TUniStrings* Items() const { return FItems.get(); }
  virtual void SetItems(TUniStrings* value);
  virtual void AddWideItem(const WideString& item, TObject* object) override;
  // Adds the selected item with its object to another list control; nothing without a selection.
  void CopySelection(TControl* destination);
  // The selection in UTF-16 units of the text; the selected text is empty for the drop-down list.
  int GetWideSelStart() { return SelStart(); }
  void SetWideSelStart(int value) { SetSelStart(value); }
  int GetWideSelLength() { return SelLength(); }
  void SetWideSelLength(int value) { SetSelLength(value); }
  WideString WideSelText();

  // The first item after `start` (-1: from the first), going round the list, that begins with `text`,
  // ignoring case; -1 for none.
  int FindPrefix(int start, const WideString& text);
  // The item that alone begins with `text`; -1 for none or several.
  int FindUniquePrefix(const WideString& text);
  // Selects the item that begins with `text` (completing the edit part's text with the rest of it);
  // Click and Select follow when the selection changed. False when no item matched.
  bool AutoSelectText(const WideString& text, bool keepTypedPrefix, bool unique);

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
  void SaveWindowState() override;
  void InitializeWindow() override;
  void ComboWndProc(TMessage& message, HWND child, WNDPROC childProc) override;
  void KeyPress(WideChar& key) override;
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  // Completion of the edit part for a typed WM_CHAR (its character in the halves of the 8-bit safe form);
  // a used-up character becomes 0.
  virtual void AutoCompleteChar(TMessage& message);
  void CNCommand(TMessage& message);

 private:
  bool IsListStyle() const;

  std::unique_ptr<TUniComboBoxStrings> FItems;
  std::unique_ptr<TUniStringList> FSavedItems;  // the items while the window is away
  int FSavedItemIndex = -1;
  WideString FTypeAheadFilter;
  DWORD FLastTypeAheadTime = 0;
};

class TUniComboBox : public TUniCustomComboBox {
  TK_CLASS(TUniComboBox)
  TK_PUBLISHED_PROPERTIES
  explicit TUniComboBox(TComponent* owner) : TUniCustomComboBox(owner) {}
};

// The pause after which typing in a drop-down list starts a new search, in milliseconds.
constexpr DWORD TypeAheadPause = 1250;

}  // namespace tk
