// The tab control family over the system's "SysTabControl32": TCustomTabControl with its tab list,
// TPageControl whose tabs show its TTabSheet pages, and the tab sheets themselves.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/ItemObjects.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TCustomTabControl;
class TPageControl;

using TTabChangingEvent = TMethodPtr<void(TObject* Sender, bool& AllowChange)>;
using TDrawTabEvent =
    TMethodPtr<void(TCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)>;

// The tabs of a tab control: each tab's text and the object it stands for (a page control's sheet).
class TTabStrings : public TStrings {
  TK_CLASS(TTabStrings)

  explicit TTabStrings(TCustomTabControl* control) : FControl(control) {}

  void Insert(int index, const AnsiString& s) override;
  void Delete(int index) override;
  void Clear() override;

 protected:
  AnsiString Get(int index) const override;
  int GetCount() const override;
  TObject* GetObject(int index) const override;
  void Put(int index, const AnsiString& s) override;
  void PutObject(int index, TObject* obj) override;

 private:
  HWND Window() const;
  LPARAM Data(int index) const;   // the tab's item data; EListError for a bad index
  TCustomTabControl* FControl;    // borrowed: the control owns its tabs
  mutable TItemObjects FObjects;  // what the tabs' data may be
};

class TCustomTabControl : public TWinControl {
  TK_CLASS(TCustomTabControl)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomTabControl(TComponent* owner);
  ~TCustomTabControl() override;

  TStrings* Tabs() const { return FTabs.get(); }
  // -1 for none.
  int TabIndex();
  void SetTabIndex(int value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool value);
  // The tabs are drawn by DrawTab (OnDrawTab).
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value);
  // Borrowed (it must outlive the control); the tabs show its images (the page's ImageIndex).
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  TCanvas* Canvas() const { return FCanvas.get(); }
  // The area inside the tabs' frame, where pages go.
  TRect DisplayRect();
  // The tab's rectangle in client coordinates.
  TRect TabRect(int index);

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;

 protected:
  friend class TTabStrings;
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  void SaveWindowState() override;
  void AdjustClientRect(TRect& rect) override;
  // OnChanging; false keeps the current tab.
  virtual bool CanChange();
  virtual void Change();
  virtual bool CanShowTab(int tabIndex) { return true; }
  virtual void DrawTab(int tabIndex, const TRect& rect, bool active);
  // The image of a tab; -1 for none.
  virtual int GetImageIndex(int tabIndex) { return tabIndex; }
  void UpdateTabImages();
  void ImageListChange(TObject* sender);
  void CNNotify(TMessage& message);
  void CNDrawItem(TMessage& message);
  void CMRestoreTab(TMessage& message);

 private:
  std::unique_ptr<TTabStrings> FTabs;
  std::unique_ptr<TControlCanvas> FCanvas;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TCustomImageList* FImages = nullptr;
  bool FMultiLine = false;
  bool FOwnerDraw = false;
  // Kept while the window is away.
  std::unique_ptr<TStringList> FSaveTabs;
  int FSaveTabIndex = -1;
};

class TTabSheet : public TWinControl {
  TK_CLASS(TTabSheet)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;
  void BeforeDestruction() override;

  // The page control the sheet is a page of; setting it moves the sheet there.
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* value);
  // The sheet's position among its page control's pages.
  int PageIndex() const;
  void SetPageIndex(int value);
  // The sheet's position among the visible tabs; -1 when its tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool value);

 protected:
  friend class TPageControl;
  void ReadState(TReader* reader) override;
  void CMTextChanged(TMessage& message);
  void CMShowingChanged(TMessage& message);

 private:
  TPageControl* FPageControl = nullptr;  // borrowed: its parent
  bool FTabVisible = true;
  bool FTabShowing = false;
  int FImageIndex = -1;
  bool FHighlighted = false;
};

class TPageControl : public TCustomTabControl {
  TK_CLASS(TPageControl)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  // Shows `page` (one of the pages; nil for none) and selects its tab.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int value);
  // The page after (or before) `current` whose tab shows; nil when there is none.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible);
  void SelectNextPage(bool goForward, bool checkTabVisible = true);
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  // The sheet a docked client stands on; nil for a control that is not one of its dock clients.
  TTabSheet* GetPageFromDockClient(TControl* client) const;

 protected:
  friend class TTabSheet;
  // A page control that is a dock site puts each client on a sheet of its own, made here.
  virtual TTabSheet* CreateDockSheet();
  void DoAddDockClient(TControl* client, const TRect& screenRect) override;
  void DoRemoveDockClient(TControl* client) override;
  // A new sheet (captioned with a form client's first line of text) takes the client, fills with it,
  // and is the active page when the client shows; a failure frees the sheet and floats the client.
  void CMDockClient(TMessage& message);
  void CMUnDockClient(TMessage& message);
  // The client's text is its tab's caption (its first line), its visibility the tab's.
  void CMDockNotification(TMessage& message);
  // Pressing the tab of a docked client and dragging undocks it.
  void WMLButtonDown(TMessage& message);
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  // The tab list again from the pages whose tabs show.
  void UpdateTabs();
  bool CanShowTab(int tabIndex) override;
  void Change() override;
  int GetImageIndex(int tabIndex) override;
  void ShowControl(TControl* control) override;
  void Loaded() override;
  void InitializeWindow() override;
  void SetChildOrder(TComponent* child, int order) override;
  void CMDialogChar(TMessage& message);
  void CMControlListChange(TMessage& message);

 private:
  std::vector<TTabSheet*> FPages;  // borrowed: the sheets are children
  TTabSheet* FActivePage = nullptr;
  TTabSheet* FNewDockSheet = nullptr;  // borrowed: the sheet made for a client while it docks
};

}  // namespace tk
