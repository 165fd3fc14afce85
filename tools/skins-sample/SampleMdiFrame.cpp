// The skins sample's MDI frame: its menus, children, frame of buttons and title bar.
#include "tools/skins-sample/SampleMdiFrame.h"

#include "skins/core/win32/MenuSupport.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/FrameAdapter.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/TitleBar.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/MessageDialog.h"
#include "toolkit/controls/OpenDialog.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/ShortCuts.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/WideConvert.h"

namespace sample {

using namespace tk;

namespace {

// One menu item: its caption, picture (-1 none), shortcut text, check state, radio group (0: none) and
// whether a new column starts with it.
struct TSampleMenuRow {
  const char* caption;
  // An index into Pictures, which the constructor fills with three entries, so the rows may use 0
  // to 2.
  int image = -1;
  const char* shortcut = "";
  bool checked = false;
  // Items with the same non-zero number form one set: Small and Large share 1, and Large is the
  // one that starts checked.
  Byte radioGroup = 0;
  bool newColumn = false;
};

// Every kind of item the skinned menus draw: pictures, a checked picture, checks, radio items, shortcuts,
// a caption item ("-Title-"), a tab in a caption, a separator and a second column.
const TSampleMenuRow kSampleMenuRows[] = {
    {"-Pictures-"},
    {"&Open", 0, "Ctrl+O"},
    {"&Save", 1, "Ctrl+S", true},
    {"-"},
    {"Word wrap", -1, "", true},
    {"Left\tRight"},
    {"Small", -1, "", false, 1},
    {"Large", -1, "", true, 1},
    {"Second column", 2, "F5", false, 0, true},
    {"Close", -1, "Alt+F4"},
};

// Builds a new, parentless item from a row; the caller adds it to a menu. MakeMenus walks the
// table twice, so the File menu and the popup each get their own ten items.
TMenuItem* SampleMenuItem(TComponent* owner, const TSampleMenuRow& row) {
  auto* item = Create<TMenuItem>(owner);
  item->SetCaption(row.caption);
  item->SetImageIndex(row.image);
  // The default shortcut is an empty string, whose first character is the terminator, so such rows
  // never reach TextToShortCut.
  if (*row.shortcut) item->SetShortCut(TextToShortCut(row.shortcut));
  if (row.radioGroup) {
    item->SetRadioItem(true);
    item->SetGroupIndex(row.radioGroup);
  }
  item->SetChecked(row.checked);
  if (row.newColumn) item->SetBreak(mbBreak);
  return item;
}

// A 16 x 16 square of `color` in a dark edge.
TOwned<TBitmap> SamplePicture(TColor color) {
  TOwned<TBitmap> picture(Create<TBitmap>());
  picture->SetPixelFormat(pf24bit);
  picture->SetSize(16, 16);
  // The edge is two pixels wide: columns and rows 0, 1, 14 and 15 are dark, which leaves a 12 x 12
  // square of the colour.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      picture->Canvas()->SetPixel(x, y, x < 2 || y < 2 || x > 13 || y > 13 ? TColor(0x203040) : color);
  return picture;
}

}  // namespace

// Sets up the manager, provider and pictures first, since the Make methods use them. The child
// forms are not made here: MakeChildren is a separate call for later.
TSampleMdiFrame::TSampleMdiFrame(TComponent* owner) : TForm(owner, CreateNew) {
  SetCaption(u"Zelmo skins: menus and dialogs");
  SetBounds(40, 40, 760, 520);
  SetFormStyle(fsMDIForm);
  FManager = Create<TsSkinManager>(this);
  FManager->SetSkinnedPopups(true);
  FManager->MenuSupport()->UseExtraLine = true;
  Provider = Create<TsSkinProvider>(this);
  Pictures = Create<TImageList>(this);
  // The order of the colours gives the image indexes 0, 1 and 2 that the menu rows name. Each
  // temporary picture is destroyed at the end of its own Add statement.
  for (TColor color : {TColor(0x3080F0), TColor(0x30C060), TColor(0xC04030)})
    Pictures->Add(SamplePicture(color).get(), nullptr);
  // Must come before MakeTitleBar, which hands Popup to its menu item; both also need Pictures to
  // exist.
  MakeMenus();
  MakeButtons();
  MakeTitleBar();
}

void TSampleMdiFrame::MakeMenus() {
  MenuBar = Create<TMainMenu>(this);
  MenuBar->SetImages(Pictures);
  auto* file = Create<TMenuItem>(this);
  file->SetCaption("&File");
  for (const TSampleMenuRow& row : kSampleMenuRows) file->Add(SampleMenuItem(this, row));
  MenuBar->Items()->Add(file);
  WindowItem = Create<TMenuItem>(this);
  WindowItem->SetCaption("&Window");
  auto* cascade = Create<TMenuItem>(this);
  cascade->SetCaption("&Cascade");
  WindowItem->Add(cascade);
  MenuBar->Items()->Add(WindowItem);
  SetMenu(MenuBar);
  // The system lists the open MDI children in this item's submenu, below Cascade.
  SetWindowMenu(WindowItem);

  Popup = Create<TPopupMenu>(this);
  Popup->SetImages(Pictures);
  for (const TSampleMenuRow& row : kSampleMenuRows) Popup->Items()->Add(SampleMenuItem(this, row));
  SetPopupMenu(Popup);
}

// Each row ties a public button field to its caption and handler, so the loop can create the
// button, wire it and store it in that field.
void TSampleMdiFrame::MakeButtons() {
  ButtonFrame = Create<TFrame>(this);
  ButtonFrame->SetParent(this);
  ButtonFrame->SetAlign(alTop);
  ButtonFrame->SetHeight(44);
  // Owned by the frame it serves, so no pointer to it is kept here.
  Create<TsFrameAdapter>(ButtonFrame);
  struct TRow {
    TButton** button;
    const char16_t* caption;
    void (TSampleMdiFrame::*open)(TObject*);
  };
  const TRow rows[] = {
      {&MessageBoxButton, u"Message box", &TSampleMdiFrame::OpenMessageBox},
      {&OpenDialogButton, u"Open dialog", &TSampleMdiFrame::OpenOpenDialog},
      {&MessageDialogButton, u"Message dialog", &TSampleMdiFrame::OpenMessageDialog},
  };
  // The buttons start at 8, 136 and 264: each is 120 wide with a gap of 8. At top 8 and height 28
  // they leave 8 free below in the 44-high frame.
  int left = 8;
  for (const TRow& row : rows) {
    auto* button = Create<TButton>(ButtonFrame);
    button->SetParent(ButtonFrame);
    button->SetBounds(left, 8, 120, 28);
    button->SetCaption(row.caption);
    button->OnClick = TNotifyEvent(this, row.open);
    *row.button = button;
    left += 128;
  }
}

// Needs Pictures, Popup and Provider to be set already. The order of the rows matters, because one
// item is later picked by its index.
void TSampleMdiFrame::MakeTitleBar() {
  TitleBar = Create<TsTitleBar>(this);
  TitleBar->SetImages(Pictures);
  struct TRow {
    const char* name;
    TskBtnStyle style;
    const char16_t* caption;
  };
  const TRow rows[] = {
      {"button", bsButton, u"Help"}, {"menu", bsMenu, u"Menu"},   {"tab1", bsTab, u"One"},
      {"tab2", bsTab, u"Two"},       {"spacing", bsSpacing, u""}, {"info", bsInfo, u"Info"},
  };
  for (const TRow& row : rows) {
    // The collection's Add returns a more general item type; the cast relies on this title bar's
    // collection making TskTitleBarItem objects.
    auto* item = static_cast<TskTitleBarItem*>(TitleBar->Items()->Add());
    item->SetName(row.name);
    item->SetStyle(row.style);
    item->SetCaption(row.caption);
    if (row.style == bsMenu) item->SetDropdownMenu(Popup);
    if (row.style == bsTab) item->SetGroup(1);
    if (row.style == bsSpacing) item->SetWidth(12);
  }
  // Index 2 is tab1, after button and menu; a row inserted before it would shift this choice to
  // another item.
  TitleBar->Items()->Items(2)->SetDown(true);
  Provider->SetTitleBar(TitleBar);
}

// Every call makes two more forms and appends them to Children, at (20, 20) and (60, 50), so the
// second leaves the first one's caption in view.
void TSampleMdiFrame::MakeChildren() {
  for (int i = 0; i < 2; ++i) {
    // The application owns the child, so the pointer kept in Children is only borrowed.
    auto* child = Create<TForm>(Application, CreateNew);
    child->SetCaption(i == 0 ? u"First child" : u"Second child");
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(20 + 40 * i, 20 + 30 * i, 260, 180);
    child->Show();
    Children.push_back(child);
  }
}

// Returns only once the box is closed, so a caller that clicks the button can read the answer
// straight afterwards: IDOK or IDCANCEL, against the initial 0.
void TSampleMdiFrame::OpenMessageBox(TObject*) {
  MessageBoxAnswer = Application->MessageBox(u"A message box", u"Zelmo skins", MB_OKCANCEL);
}

void TSampleMdiFrame::OpenOpenDialog(TObject*) {
  // Destroyed when the handler returns, although the form is named as its owner.
  TOwned<TOpenDialog> dialog(Create<TOpenDialog>(this));
  // The fonts folder, of more files than the list shows at once: its horizontal bar shows as the dialog
  // opens.
  wchar_t folder[MAX_PATH] = {};
  GetWindowsDirectoryW(folder, MAX_PATH);
  // wchar_t is 16 bits wide on Windows, which lets the buffer be read as char16_t. C:\Windows
  // becomes C:\Windows\Fonts.
  dialog->SetInitialDir(WideToAnsi(WideString(reinterpret_cast<const char16_t*>(folder))) + "\\Fonts");
  // The field starts as true, so a false here shows that the dialog ran and was cancelled.
  OpenDialogAnswer = dialog->Execute();
}

void TSampleMdiFrame::OpenMessageDialog(TObject*) {
  MessageDialogAnswer = MessageDlg("A toolkit message dialog", mtInformation, TMsgDlgButtons{mbOK, mbCancel});
}

}  // namespace sample
