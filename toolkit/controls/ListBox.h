// TCustomListBox and TListBox: the system's list box, its items as a string list over the list
// messages, kept (with their objects and the selection) when the window is made again.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/WindowStrings.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TCustomListBox;

TK_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw)

using TDrawItemEvent =
    TMethodPtr<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TMethodPtr<void(TWinControl* Control, int Index, int& Height)>;

class TListBoxStrings : public TWindowStrings {
  TK_CLASS(TListBoxStrings)

  explicit TListBoxStrings(TCustomListBox* listBox);
};

class TCustomListBox : public TWinControl {
  TK_CLASS(TCustomListBox)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomListBox(TComponent* owner);
  ~TCustomListBox() override;

  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* value) { FItems->Assign(value); }
  // -1 for none.
  int ItemIndex();
  void SetItemIndex(int value);
  int Count() { return FItems->Count(); }
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  bool Selected(int index);
  void SetSelected(int index, bool value);
  int SelCount();
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle value);
  int ItemHeight();
  void SetItemHeight(int value);
  int TopIndex();
  void SetTopIndex(int value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool value);
  int Columns() const { return FColumns; }
  void SetColumns(int value);
  // The item at a client point; -1 outside every item (or anywhere when `existing` is false: the index
  // an item there would have).
  int ItemAtPos(const TPoint& pos, bool existing);
  TRect ItemRect(int index);
  void AddItem(const AnsiString& item, TObject* object) { FItems->AddObject(item, object); }
  void Clear() { FItems->Clear(); }
  TCanvas* Canvas() const { return FCanvas.get(); }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  void SaveWindowState() override;
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);
  void CNCommand(TMessage& message);
  void CNDrawItem(TMessage& message);
  void CNMeasureItem(TMessage& message);

 private:
  std::unique_ptr<TListBoxStrings> FItems;
  std::unique_ptr<TControlCanvas> FCanvas;
  // The items while the window is away.
  std::unique_ptr<TStringList> FSaveItems;
  int FSaveIndex = -1;
  int FSaveTopIndex = 0;
  std::vector<int> FSaveSelected;
  bool FMultiSelect = false;
  bool FSorted = false;
  TListBoxStyle FStyle = lbStandard;
  int FItemHeight = 16;
  TBorderStyle FBorderStyle = bsSingle;
  bool FIntegralHeight = false;
  int FColumns = 0;
};

class TListBox : public TCustomListBox {
  TK_CLASS(TListBox)

  explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};

}  // namespace tk
