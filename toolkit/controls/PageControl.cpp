// TCustomTabControl, TTabSheet and TPageControl.
#include "toolkit/controls/PageControl.h"

#include <algorithm>

#include "toolkit/classes/Reader.h"
#include "toolkit/controls/ControlRef.h"
#include "toolkit/controls/DockObject.h"
#include "toolkit/controls/DragObject.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// ---- TTabStrings

TK_IMPLEMENT_CLASS(TTabStrings, TStrings)

HWND TTabStrings::Window() const { return FControl->Handle(); }

int TTabStrings::GetCount() const { return static_cast<int>(SendMessageW(Window(), TCM_GETITEMCOUNT, 0, 0)); }

// Fails with EListError when the control refuses the index. Text longer than the buffer comes back
// cut short, because cchTextMax limits the copy to 4096 characters including the terminator.
AnsiString TTabStrings::Get(int index) const {
  wchar_t buffer[4096];
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = static_cast<int>(std::size(buffer));
  if (!SendMessageW(Window(), TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    Error(SListIndexError, index);
  // The tab control may point pszText at its own text instead of filling the buffer, so the result
  // is read through item.pszText and not from `buffer`.
  return WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(item.pszText)));
}

LPARAM TTabStrings::Data(int index) const {
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  if (!SendMessageW(Window(), TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    Error(SListIndexError, index);
  return item.lParam;
}

// The item data passes through FObjects instead of a plain cast. PutObject, Delete and Clear
// therefore have to keep FObjects in step with what the tabs hold.
TObject* TTabStrings::GetObject(int index) const { return FObjects.In(Window()).Accept(Data(index)); }

void TTabStrings::Put(int index, const AnsiString& s) {
  WideString text = AnsiToWide(s);
  TCITEMW item{};
  // TCIF_PARAM is left out of the mask, so the tab keeps its object when its text changes.
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = reinterpret_cast<LPWSTR>(text.data());
  item.iImage = FControl->GetImageIndex(index);
  if (!SendMessageW(Window(), TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    Error(SListIndexError, index);
  // A text of another width can change the tab rows, and with them the area left for the children.
  FControl->Realign();
}

void TTabStrings::PutObject(int index, TObject* obj) {
  // Read before the item is overwritten: FObjects must be told which value went, and a bad index
  // raises here before anything has changed.
  const LPARAM old = Data(index);
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  item.lParam = reinterpret_cast<LPARAM>(obj);
  if (!SendMessageW(Window(), TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    Error(SListIndexError, index);
  FObjects.In(Window()).Removed(old);
  FObjects.Placed(obj);
}

void TTabStrings::Insert(int index, const AnsiString& s) {
  WideString text = AnsiToWide(s);
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = reinterpret_cast<LPWSTR>(text.data());
  item.iImage = FControl->GetImageIndex(index);
  // TCM_INSERTITEM answers the new tab's index, where 0 is a success, so a failure is tested as a
  // negative result and not as zero as in the other methods.
  if (SendMessageW(Window(), TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) <
      0)
    Error(SListIndexError, index);
  FControl->Realign();
}

void TTabStrings::Delete(int index) {
  // The data cannot be read once the tab is gone, so it is fetched first and reported to FObjects
  // only after the deletion succeeded.
  const LPARAM data = Data(index);
  if (!SendMessageW(Window(), TCM_DELETEITEM, static_cast<WPARAM>(index), 0)) Error(SListIndexError, index);
  FObjects.In(Window()).Removed(data);
  FControl->Realign();
}

void TTabStrings::Clear() {
  SendMessageW(Window(), TCM_DELETEALLITEMS, 0, 0);
  FObjects.Clear();
  FControl->Realign();
}

// ---- TCustomTabControl

TK_IMPLEMENT_CLASS(TCustomTabControl, TWinControl)
TK_PROPERTIES(TCustomTabControl, TK_PROPERTY(Images, Images, SetImages),
              TK_PROPERTY(MultiLine, MultiLine, SetMultiLine, TK_DEFAULT(false)),
              TK_PROPERTY(OwnerDraw, OwnerDraw, SetOwnerDraw, TK_DEFAULT(false)),
              TK_PROPERTY(OnChange, OnChange, OnChange), TK_PROPERTY(OnChanging, OnChanging, OnChanging),
              TK_PROPERTY(OnDrawTab, OnDrawTab, OnDrawTab))
TK_MESSAGES(TCustomTabControl, TK_MESSAGE(CN_NOTIFY, CNNotify), TK_MESSAGE(CN_DRAWITEM, CNDrawItem),
            TK_MESSAGE(CM_RESTORETAB, CMRestoreTab))

TCustomTabControl::TCustomTabControl(TComponent* owner)
    : TWinControl(owner),
      FTabs(std::make_unique<TTabStrings>(this)),
      FCanvas(std::make_unique<TControlCanvas>()),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  FCanvas->SetControl(this);
  FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomTabControl::ImageListChange);
  FControlStyle = {csAcceptsControls, csDoubleClicks};
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

TCustomTabControl::~TCustomTabControl() {
  // The image list holds a pointer to the change link, which dies with this control, so it must be
  // unregistered while FImages is still alive.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

void TCustomTabControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"SysTabControl32");
  params.Style |= WS_CLIPCHILDREN;
  if (FMultiLine) params.Style |= TCS_MULTILINE;
  if (FOwnerDraw) params.Style |= TCS_OWNERDRAWFIXED;
  // Without these two class styles a resize does not invalidate the whole window, which cuts
  // flicker.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Gives a newly created window what it had before: the image list first, then the saved tabs with
// their objects, and the selection last, because a tab must exist before it can be selected.
void TCustomTabControl::InitializeWindow() {
  if (FImages) SendMessageW(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages->Handle()));
  if (FSaveTabs) {
    // Moving the list out leaves FSaveTabs null, so the saved tabs are put back once and not again
    // for a later window.
    std::unique_ptr<TStringList> saved = std::move(FSaveTabs);
    for (int i = 0; i < saved->Count(); ++i) FTabs->AddObject(saved->Strings(i), saved->Objects(i));
    SendMessageW(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(FSaveTabIndex), 0);
  }
}

// Copies the tabs out of the window before it goes, since their texts and objects are held by the
// window. With no tabs FSaveTabs stays null and InitializeWindow has nothing to restore.
void TCustomTabControl::SaveWindowState() {
  const int count = FTabs->Count();
  FSaveTabIndex = TabIndex();
  if (count == 0) return;
  FSaveTabs = std::make_unique<TStringList>();
  for (int i = 0; i < count; ++i) FSaveTabs->AddObject(FTabs->Strings(i), FTabs->Objects(i));
}

int TCustomTabControl::TabIndex() { return static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0)); }

// TCM_SETCURSEL sends neither TCN_SELCHANGING nor TCN_SELCHANGE, so OnChanging and OnChange do not
// fire from here. Callers that want them call CanChange and Change themselves.
void TCustomTabControl::SetTabIndex(int value) {
  SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(value), 0);
}

void TCustomTabControl::SetMultiLine(bool value) {
  if (value == FMultiLine) return;
  FMultiLine = value;
  // The style is applied in CreateParams, so a new value needs a new window. SetOwnerDraw does the
  // same.
  RecreateWnd();
}

void TCustomTabControl::SetOwnerDraw(bool value) {
  if (value == FOwnerDraw) return;
  FOwnerDraw = value;
  RecreateWnd();
}

void TCustomTabControl::SetImages(TCustomImageList* value) {
  if (value == FImages) return;
  // The link moves from the old list to the new one, so a change in a list no longer used does not
  // reach ImageListChange.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
  FImages = value;
  if (FImages) FImages->RegisterChanges(FImageChangeLink.get());
  if (FHandle) {
    SendMessageW(FHandle, TCM_SETIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
    UpdateTabImages();
    Realign();
  }
}

void TCustomTabControl::ImageListChange(TObject*) {
  // Without a window there is nothing to update; InitializeWindow hands over the list's handle
  // when one is created.
  if (!FHandle) return;
  SendMessageW(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
  UpdateTabImages();
}

void TCustomTabControl::UpdateTabImages() {
  const int count = FTabs->Count();
  for (int i = 0; i < count; ++i) {
    TCITEMW item{};
    // With only TCIF_IMAGE in the mask, each tab's text and object stay as they are.
    item.mask = TCIF_IMAGE;
    item.iImage = GetImageIndex(i);
    SendMessageW(Handle(), TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

TRect TCustomTabControl::DisplayRect() {
  TRect r = ClientRect();
  // FALSE asks for the display area that belongs to a window rectangle; TRUE would compute the
  // opposite. The message changes `r` in place.
  SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(AsRECT(r)));
  return r;
}

TRect TCustomTabControl::TabRect(int index) {
  RECT r{};
  SendMessageW(Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return {r.left, r.top, r.right, r.bottom};
}

// The incoming rectangle is replaced, not narrowed: aligned children are laid out inside the tabs'
// frame, which is how an alClient sheet comes to fill the page area.
void TCustomTabControl::AdjustClientRect(TRect& rect) {
  rect = DisplayRect();
  TWinControl::AdjustClientRect(rect);
}

bool TCustomTabControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

// Without a handler, fills the tab and writes its text 4 pixels in and 2 down: a tab at (10, 0)
// gets its text at (14, 2). The canvas must already have a DC, font and brush, which CNDrawItem
// sets.
void TCustomTabControl::DrawTab(int tabIndex, const TRect& rect, bool active) {
  if (OnDrawTab) {
    OnDrawTab(this, tabIndex, rect, active);
    return;
  }
  FCanvas->FillRect(rect);
  FCanvas->TextOut(rect.Left + 4, rect.Top + 2, AnsiToWide(FTabs->Strings(tabIndex)));
}

void TCustomTabControl::CNNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  switch (header->code) {
    case TCN_SELCHANGING:
      // A nonzero result makes the control keep its current tab.
      message.Result = CanChange() ? 0 : 1;
      // At this point TabIndex still gives the old tab. The message is posted, not sent, so
      // CMRestoreTab runs after the control has finished with the click and puts the selection
      // back if it moved all the same.
      if (message.Result) PostPrivateMessage(FHandle, CM_RESTORETAB, static_cast<WPARAM>(TabIndex()));
      break;
    case TCN_SELCHANGE:
      Change();
      break;
    default:
      break;
  }
}

void TCustomTabControl::CMRestoreTab(TMessage& message) {
  const int index = static_cast<int>(message.WParam);
  if (TabIndex() != index) SetTabIndex(index);
}

void TCustomTabControl::CNDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  TCanvasLock lock(*FCanvas);
  FCanvas->SetHandle(item->hDC);
  // Declared after the lock, so it runs before the lock is released: no other user of the canvas
  // finds it holding the DC of a finished message.
  ScopeGuard release([&] { FCanvas->SetHandle(nullptr); });
  FCanvas->SetFont(Font());
  FCanvas->Brush()->SetColor(Color());
  const TRect r{item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom};
  DrawTab(static_cast<int>(item->itemID), r, (item->itemState & ODS_SELECTED) != 0);
  message.Result = TRUE;
}

// ---- TTabSheet

TK_IMPLEMENT_CLASS(TTabSheet, TWinControl)
TK_PROPERTIES(TTabSheet, TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(Highlighted, Highlighted, SetHighlighted, TK_DEFAULT(false)),
              TK_PROPERTY(ImageIndex, ImageIndex, SetImageIndex, TK_DEFAULT(-1)),
              TK_PROPERTY(PageIndex, PageIndex, SetPageIndex, TK_NOT_STORED),
              TK_PROPERTY(TabVisible, TabVisible, SetTabVisible, TK_DEFAULT(true)))
TK_MESSAGES(TTabSheet, TK_MESSAGE(CM_TEXTCHANGED, CMTextChanged),
            TK_MESSAGE(CM_SHOWINGCHANGED, CMShowingChanged))

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                   csSetCaption,      csDoubleClicks, csParentBackground};
  // A sheet fills its page control and starts hidden; SetActivePage shows it.
  SetAlign(alClient);
  SetVisible(false);
}

void TTabSheet::BeforeDestruction() {
  // Leaves the page control while the sheet is still a whole object. RemovePage clears
  // FPageControl, so the destructor has work only if the sheet is still a page by then.
  SetPageControl(nullptr);
  TWinControl::BeforeDestruction();
}

TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

// Moves the sheet in a fixed order. RemovePage clears FPageControl before SetParent runs, so the
// old page control's CMControlListChange does not remove the page a second time; InsertPage comes
// last, when the parent is already right.
void TTabSheet::SetPageControl(TPageControl* value) {
  if (value == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  SetParent(value);
  if (value) value->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto& pages = FPageControl->FPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int value) {
  if (FPageControl) FPageControl->MovePage(this, value);
}

// Counts the showing tabs in front of this sheet, so it differs from PageIndex once a tab is
// hidden. With pages A, B and C and B hidden, C has page index 2 but tab index 1. It tests
// FTabShowing, not FTabVisible, because hidden tabs do show while designing.
int TTabSheet::TabIndex() const {
  if (!FTabShowing || !FPageControl) return -1;
  int index = 0;
  for (TTabSheet* page : FPageControl->FPages) {
    if (page == this) return index;
    if (page->FTabShowing) ++index;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool value) {
  if (value == FTabVisible) return;
  FTabVisible = value;
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  if (FPageControl && FPageControl->HandleAllocated()) FPageControl->UpdateTabImages();
}

void TTabSheet::SetHighlighted(bool value) {
  if (value == FHighlighted) return;
  FHighlighted = value;
  // The message takes a tab index, which a sheet with a hidden tab does not have.
  if (FPageControl && FPageControl->HandleAllocated() && TabIndex() >= 0)
    SendMessageW(FPageControl->Handle(), TCM_HIGHLIGHTITEM, static_cast<WPARAM>(TabIndex()), value);
}

void TTabSheet::ReadState(TReader* reader) {
  // Setting the parent alone does not enter the sheet in FPages; SetPageControl does, through
  // InsertPage.
  if (auto* pages = dynamic_cast<TPageControl*>(reader->Parent())) SetPageControl(pages);
  TWinControl::ReadState(reader);
}

void TTabSheet::CMTextChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::CMShowingChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  // A page that shows lies above its siblings.
  if (Showing()) SetZOrder(true);
}

// ---- TPageControl

TK_IMPLEMENT_CLASS(TPageControl, TCustomTabControl)
TK_PROPERTIES(TPageControl, TK_PROPERTY(ActivePage, ActivePage, SetActivePage))
TK_MESSAGES(TPageControl, TK_MESSAGE(CM_DIALOGCHAR, CMDialogChar),
            TK_MESSAGE(CM_CONTROLLISTCHANGE, CMControlListChange), TK_MESSAGE(CM_DOCKCLIENT, CMDockClient),
            TK_MESSAGE(CM_UNDOCKCLIENT, CMUnDockClient), TK_MESSAGE(CM_DOCKNOTIFICATION, CMDockNotification),
            TK_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown))

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {
  // Replaces the style set by the base constructor and leaves out csAcceptsControls: the sheets
  // accept controls, not the page control itself.
  FControlStyle = {csDoubleClicks, csOpaque};
}

TPageControl::~TPageControl() {
  // The sheets can outlive this destructor body, and FPages is gone soon after it. Clearing their
  // pointers keeps their own destructors from calling RemovePage on a dead page control.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) throw EListError(SListIndexError, {index});
  return FPages[static_cast<size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page) {
  // Inserting a page twice has no effect, so each sheet stands in FPages at most once.
  if (std::find(FPages.begin(), FPages.end(), page) != FPages.end()) return;
  FPages.push_back(page);
  page->FPageControl = this;
  UpdateTabs();
}

// Takes the page off the list and, if it was active, hands over to the next one. It does not touch
// the sheet's parent or free it; that is left to the caller.
void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  // Chosen before the erase, since the search starts from the page's place. While designing, pages
  // with hidden tabs count too. If the page is the only candidate the search comes round to it
  // again, which means no successor.
  TTabSheet* next =
      page == FActivePage ? FindNextPage(page, true, !ComponentState().Contains(csDesigning)) : nullptr;
  if (next == page) next = nullptr;
  FPages.erase(it);
  page->FPageControl = nullptr;
  page->FTabShowing = false;
  if (page == FActivePage) {
    // Cleared first so that SetActivePage does not try to move the focus from, or hide, the page
    // that is leaving.
    FActivePage = nullptr;
    if (!ComponentState().Contains(csDestroying)) SetActivePage(next);
  }
  // Must follow SetActivePage, whose tab index already leaves out the removed page while the
  // control still has its tab. Removing the active first of three pages selects index 0, still the
  // old tab, until the rebuild here puts it right.
  if (!ComponentState().Contains(csDestroying)) UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  FPages.erase(it);
  // The limit is taken after the erase, so `index` is the page's final position. With three pages,
  // moving the first to 5 clamps to 2 and puts it last; moving it to 1 puts it between the other
  // two.
  index = std::clamp(index, 0, PageCount());
  FPages.insert(FPages.begin() + index, page);
  UpdateTabs();
}

void TPageControl::SetChildOrder(TComponent* child, int order) {
  if (auto* page = dynamic_cast<TTabSheet*>(child)) MovePage(page, order);
}

void TPageControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Gives the pages in page order, not in z-order, which changes whenever SetActivePage brings a
  // page to the front.
  for (TTabSheet* page : FPages) proc(page);
}

// Clears the tabs and builds them again, giving each tab its sheet as its object. The other
// methods find a page from a tab index through that object, so whatever changes the pages, their
// captions or their visibility ends here.
void TPageControl::UpdateTabs() {
  // Calls made while loading do nothing; Loaded makes up for them.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  // The tab list lives in the window. With no window, and no parent to create one in, the work
  // waits for InitializeWindow.
  if (!FHandle && !Parent() && !ParentWindow()) return;
  TStrings* tabs = Tabs();
  tabs->BeginUpdate();
  ScopeGuard end([&] { tabs->EndUpdate(); });
  tabs->Clear();
  for (TTabSheet* page : FPages) {
    // Set before TabIndex is asked below, which counts these flags.
    page->FTabShowing = page->FTabVisible || ComponentState().Contains(csDesigning);
    if (page->FTabShowing) tabs->AddObject(WideToAnsi(page->Caption()), page);
  }
  // Clearing the tabs lost the selection. If the active page's tab is hidden, no tab is selected,
  // yet the page stays active.
  SetTabIndex(FActivePage ? FActivePage->TabIndex() : -1);
}

bool TPageControl::CanShowTab(int tabIndex) {
  if (tabIndex < 0 || tabIndex >= Tabs()->Count()) return false;
  auto* page = static_cast<TTabSheet*>(Tabs()->Objects(tabIndex));
  return page && page->Enabled() && page->TabVisible();
}

int TPageControl::GetImageIndex(int tabIndex) {
  // HandleAllocated is tested before the count, because counting the tabs goes through the window
  // handle.
  if (tabIndex < 0 || !HandleAllocated() || tabIndex >= Tabs()->Count()) return -1;
  auto* page = static_cast<TTabSheet*>(Tabs()->Objects(tabIndex));
  return page ? page->ImageIndex() : -1;
}

// Walks round the pages, wrapping at either end, and tests `current` last, so it returns `current`
// itself when no other page qualifies. Callers have to check for that.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) {
  const int count = PageCount();
  if (count == 0) return nullptr;
  int start = static_cast<int>(std::find(FPages.begin(), FPages.end(), current) - FPages.begin());
  // For a page not in the list, the start is set so that the first step lands on an end: with
  // three pages, going forward starts at 2 and tries 0, going back starts at 0 and tries 2.
  if (start == count) start = goForward ? count - 1 : 0;
  int i = start;
  do {
    i = goForward ? (i + 1) % count : (i + count - 1) % count;
    TTabSheet* page = FPages[static_cast<size_t>(i)];
    if (!checkTabVisible || page->TabVisible()) return page;
  } while (i != start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
  TTabSheet* page = FindNextPage(FActivePage, goForward, checkTabVisible);
  // CanChange comes last, so OnChanging is not asked about a move that would not happen.
  if (page && page != FActivePage && CanChange()) {
    SetActivePage(page);
    // Calls the base method because the page is already active; only OnChange is left to fire.
    TCustomTabControl::Change();
  }
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int value) {
  // An index out of range leaves no page active, where Pages raises an exception for it.
  SetActivePage(value >= 0 && value < PageCount() ? FPages[static_cast<size_t>(value)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A sheet of another page control, or of none, is ignored.
  if (page && page->PageControl() != this) return;
  if (page == FActivePage) {
    // The page stays, but the selected tab may have drifted from it, so it is set again.
    if (page && FHandle) SetTabIndex(page->TabIndex());
    return;
  }
  TCustomForm* form = GetParentForm();
  // The focus leaves a page that goes.
  if (form && FActivePage && FActivePage->ContainsControl(form->ActiveControl())) {
    form->SetActiveControl(this);
  }
  // The new page is shown on top before the old one is hidden, so the page area is not left bare
  // in between.
  if (page) {
    page->BringToFront();
    page->SetVisible(true);
  }
  TTabSheet* old = FActivePage;
  // Set before the old page is hidden, so code that runs on the hiding already sees the new active
  // page.
  FActivePage = page;
  if (old) old->SetVisible(false);
  if (FHandle || Parent()) SetTabIndex(page ? page->TabIndex() : -1);
}

// Reached from TCN_SELCHANGE, when the control has already moved its selection: the page follows
// the tab, and OnChange fires afterwards, so a handler reads the new ActivePage.
void TPageControl::Change() {
  const int index = TabIndex();
  if (index >= 0 && index < Tabs()->Count()) {
    auto* page = static_cast<TTabSheet*>(Tabs()->Objects(index));
    if (page) SetActivePage(page);
  }
  TCustomTabControl::Change();
}

void TPageControl::ShowControl(TControl* control) {
  // A control on a hidden page cannot be seen, so its sheet becomes the active page first.
  if (auto* page = dynamic_cast<TTabSheet*>(control); page && page->PageControl() == this)
    SetActivePage(page);
  TCustomTabControl::ShowControl(control);
}

void TPageControl::Loaded() {
  TCustomTabControl::Loaded();
  UpdateTabs();
}

void TPageControl::InitializeWindow() {
  TCustomTabControl::InitializeWindow();
  // Builds the tabs from the pages again, even after the base class restored saved ones, so page
  // changes made while there was no window are taken in.
  UpdateTabs();
}

void TPageControl::CMDialogChar(TMessage& message) {
  for (TTabSheet* page : FPages) {
    const int tab = page->TabIndex();
    if (tab < 0 || !IsAccel(message.WParam, page->Caption()) || !CanShowTab(tab) || !CanFocus()) continue;
    // The key counts as handled even if OnChanging refuses the change, and the search stops at the
    // first matching page.
    message.Result = 1;
    if (CanChange()) {
      SetActivePage(page);
      TCustomTabControl::Change();
    }
    return;
  }
  Inherited(&ClassInfo, message);
}

void TPageControl::CMControlListChange(TMessage& message) {
  // A sheet taken out of the page control by SetParent stops being a page.
  auto* page = dynamic_cast<TTabSheet*>(reinterpret_cast<TControl*>(message.WParam));
  // A zero LParam means the control is leaving. A sheet that goes through SetPageControl has
  // FPageControl cleared by now and is skipped.
  if (page && !message.LParam && page->FPageControl == this) RemovePage(page);
  Inherited(&ClassInfo, message);
}

// ---- TPageControl as a dock site

TTabSheet* TPageControl::CreateDockSheet() { return new TTabSheet(this); }

TTabSheet* TPageControl::GetPageFromDockClient(TControl* client) const {
  if (!client || client->HostDockSite() != this) return nullptr;
  for (TTabSheet* page : FPages)
    if (client->Parent() == page) return page;
  return nullptr;
}

void TPageControl::DoAddDockClient(TControl* client, const TRect& screenRect) {
  // FNewDockSheet is set only while CMDockClient runs, so the client lands on the sheet made for
  // it; at other times the base class places it.
  if (FNewDockSheet)
    client->SetParent(FNewDockSheet);
  else
    TCustomTabControl::DoAddDockClient(client, screenRect);
}

void TPageControl::DoRemoveDockClient(TControl* client) {
  TTabSheet* page = nullptr;
  for (TTabSheet* p : FPages)
    if (client->Parent() == p) page = p;
  if (!page) return;
  if (client->Align() == alClient) client->SetAlign(alNone);
  // The sheet frees its children: the client leaves it first.
  client->SetParent(nullptr);
  // The emptied sheet goes with its client, except while CMDockClient is still using it; its
  // failure path does the cleaning up then.
  if (page != FNewDockSheet && !ComponentState().Contains(csDestroying)) Free(page);
}

void TPageControl::CMDockClient(TMessage& message) {
  auto* source = reinterpret_cast<TDragDockObject*>(message.WParam);
  TControl* client = source->Control();
  const TDockOrigin origin(client);
  message.Result = 0;
  TControlPtr<TTabSheet> active(FActivePage);
  TTabSheet* sheet = CreateDockSheet();
  TControlPtr<TTabSheet> made(sheet);
  FNewDockSheet = sheet;
  ScopeGuard release([&] { FNewDockSheet = nullptr; });
  // The client is not freed with the sheet: it leaves it first, then goes back where it stood.
  ScopeGuard failed([&] {
    // Cleared first so that DoRemoveDockClient may free the sheet along with the client. `made` is
    // tested next because the sheet may be gone already; it is still there if the failure came
    // before the client reached it.
    FNewDockSheet = nullptr;
    if (TControl* c = origin.Client.Get(); c && c->HostDockSite() == this) RemoveDockClient(c);
    if (made) Free(made.Get());
    SetActivePage(active.Get());
    UndoDock(origin);
  });
  // Captioned before it becomes a page, so the tab is built with its text at once.
  if (dynamic_cast<TCustomForm*>(client)) sheet->SetCaption(DockCaption(client->Caption()));
  // The sheet must be a page before Dock runs, since docking puts the client on it through
  // DoAddDockClient.
  sheet->SetPageControl(this);
  client->Dock(this, source->DockRect);
  const bool visible = client->Visible();
  // A hidden client gets a hidden tab, and the active page stays as it was.
  sheet->SetTabVisible(visible);
  if (visible) SetActivePage(sheet);
  client->SetAlign(alClient);
  // From here on the docking stands; an exception at any earlier step undoes it.
  failed.Dismiss();
}

void TPageControl::CMUnDockClient(TMessage& message) {
  // The client keeps its own size once off the sheet it filled.
  auto* client = reinterpret_cast<TControl*>(message.LParam);
  if (GetPageFromDockClient(client)) client->SetAlign(alNone);
}

void TPageControl::CMDockNotification(TMessage& message) {
  auto* client = reinterpret_cast<TControl*>(message.WParam);
  const auto* notify = reinterpret_cast<const TDockNotifyRec*>(message.LParam);
  TTabSheet* page = GetPageFromDockClient(client);
  // Both changes reach the tab through UpdateTabs: the caption by way of CMTextChanged, the
  // visibility straight from SetTabVisible.
  if (page && notify) {
    if (notify->ClientMsg == WM_SETTEXT && notify->MsgLParam)
      page->SetCaption(DockCaption(WideString(reinterpret_cast<const WideChar*>(notify->MsgLParam))));
    else if (notify->ClientMsg == CM_VISIBLECHANGED)
      page->SetTabVisible(notify->MsgWParam != 0);
  }
  Inherited(&ClassInfo, message);
}

void TPageControl::WMLButtonDown(TMessage& message) {
  // The control handles the click first, so the pressed tab is selected before a drag can start.
  Inherited(&ClassInfo, message);
  if (!DockSite() || !HandleAllocated()) return;
  const TPoint pos = SmallPointToPoint(message.LParam);
  TCHITTESTINFO hit{{pos.X, pos.Y}, 0};
  const int tab = static_cast<int>(SendMessageW(FHandle, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // A press beside the tabs hits none and gives -1.
  if (tab < 0 || tab >= Tabs()->Count()) return;
  auto* page = static_cast<TTabSheet*>(Tabs()->Objects(tab));
  // Finds the client by its parent, the pressed tab's sheet; an ordinary page has no dock client
  // on it, so no drag begins.
  for (int i = 0; page && i < DockClientCount(); ++i)
    if (DockClients(i)->Parent() == page) DragManager::BeginDock(DockClients(i), /*immediate=*/false, -1);
}

}  // namespace tk
