// TCustomComboBox and TComboBox: the system's combo box with its items as a string list over the combo
// messages, its edit and list child windows (reached through ComboWndProc), owner drawing, automatic
// completion, and items, objects, index and text kept when the window is made again.
#pragma once

#include <memory>

#include "toolkit/controls/Edit.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/WindowStrings.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TCustomComboBox;

// Whether `wnd` is the edit or list window of one of the toolkit's combo boxes.
bool IsComboChild(HWND wnd);

TK_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)

class TComboBoxStrings : public TWindowStrings {
  TK_CLASS(TComboBoxStrings)

  explicit TComboBoxStrings(TCustomComboBox* comboBox);

  // Empties the list; the text in the edit part stays.
  void Clear() override;

 protected:
  TCustomComboBox* ComboBox() const;
};

class TCustomComboBox : public TWinControl {
  TK_CLASS(TCustomComboBox)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  // Made on first use by CreateItems, which descendants replace to keep items of their own kind.
  TStrings* Items();
  void SetItems(TStrings* value) { Items()->Assign(value); }
  // -1 for none.
  int ItemIndex();
  void SetItemIndex(int value);
  void AddItem(const AnsiString& item, TObject* object) { Items()->AddObject(item, object); }
  void Clear();
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle value);
  bool DroppedDown();
  void SetDroppedDown(bool value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int value) { FDropDownCount = value; }
  int ItemHeight();
  void SetItemHeight(int value);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  // Typing completes the text with the first item that starts with it.
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool value) { FAutoComplete = value; }
  // Typing opens the list.
  bool AutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool value) { FAutoDropDown = value; }
  // Choosing an item closes the list.
  bool AutoCloseUp() const { return FAutoCloseUp; }
  void SetAutoCloseUp(bool value) { FAutoCloseUp = value; }
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase value);
  int SelStart();
  void SetSelStart(int value);
  int SelLength();
  void SetSelLength(int value);
  WideString SelText();
  void SetSelText(const WideString& value);
  void SelectAll();
  bool Focused() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  // The edit part's and the list's windows (nil until the window exists; the edit is nil for the
  // drop-down list style).
  HWND EditHandle() const { return FEditHandle; }
  HWND ListHandle() const { return FListHandle; }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  friend LRESULT CALLBACK ComboChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

  virtual TStrings* CreateItems() { return new TComboBoxStrings(this); }
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void InitializeWindow() override;
  void SaveWindowState() override;
  void DestroyWindowHandle() override;
  // Every message of the edit and list child windows passes here first; the default routes keys to
  // the control's key events and completion, focus to the form, and the rest to `childProc`.
  virtual void ComboWndProc(TMessage& message, HWND child, WNDPROC childProc);
  void KeyPress(WideChar& key) override;
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);
  // Completes the text for a typed character; true when the character was used up.
  bool DoAutoComplete(WideChar key);
  void CNCommand(TMessage& message);
  void CNDrawItem(TMessage& message);
  void CNMeasureItem(TMessage& message);
  void WMWindowPosChanging(TMessage& message);
  void WMWindowPosChanged(TMessage& message);

 private:
  void SubclassChild(HWND child, WNDPROC& saved);
  void RestoreChild(HWND child, WNDPROC& saved);
  // Hands the edit and the list back to their own procedures, before the window or the object goes.
  void RestoreChildren();
  // The window is made taller while the list drops, so that the list has room for DropDownCount items.
  void AdjustDropDown();

  std::unique_ptr<TStrings> FItems;
  std::unique_ptr<TControlCanvas> FCanvas;
  HWND FEditHandle = nullptr;
  HWND FListHandle = nullptr;
  WNDPROC FDefEditProc = nullptr;
  WNDPROC FDefListProc = nullptr;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownCount = 8;
  int FItemHeight = 16;
  int FMaxLength = 0;
  bool FSorted = false;
  bool FAutoComplete = true;
  bool FAutoDropDown = false;
  bool FAutoCloseUp = false;
  TEditCharCase FCharCase = ecNormal;
  bool FDroppingDown = false;
  // Typed characters of the drop-down list's search, and when the last came.
  WideString FFilter;
  DWORD FLastTime = 0;
  // Kept while the window is away.
  std::unique_ptr<TStringList> FSaveItems;
  int FSaveIndex = -1;
};

class TComboBox : public TCustomComboBox {
  TK_CLASS(TComboBox)
  TK_PUBLISHED_PROPERTIES

  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

}  // namespace tk
