// The skins sample's all-controls form: its toolkit and Unicode controls, the system windows beside them
// and, when skinned, every window's handler.
#include "tools/skins-sample/SampleAllControlsForm.h"

#include <string>

#include "skins/controls/win32/MdiClientWnd.h"
#include "skins/controls/win32/TrackBarWnd.h"
#include "skins/core/ThirdPartyLists.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/controls/ScrollingWinControl.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/controls/TrackBar.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Strings.h"
#include "tools/skins-sample/SampleForeignWindows.h"
#include "tools/skins-sample/SampleHandlers.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "unicode_controls/win32/UniStdCtrls.h"

namespace sample {

using namespace tk;

namespace {

// Builds a form full of toolkit, Unicode and system controls, either skinned through a manager or
// plain when the manager is null. The constructor first lists the control classes with the manager
// and makes the provider, then builds the controls group by group. Place parents a control,
// records its handle in FWindows and adds a closure that recreates its window; the MDI client and
// the system windows are recorded in the same way. The track bar, the MDI client and the system
// windows are passed to FHandlers directly, so that object must exist before any group is built.
constexpr int kSystemWindowsLeft = 330;

// The form's toolkit and Unicode control classes, by the category of the manager's ThirdParty lists whose
// handler the provider's control adapter gives them. A track bar stands in no list: it is served here.
struct TListedClasses {
  const char* category;
  const char* classes;  // one a line
};
const TListedClasses kListedClasses[] = {
    {"Edit", "TEdit\nTMemo\nTListBox\nTUniMemo"},
    {"ComboBox", "TComboBox\nTUniComboBox"},
    {"ListView", "TListView"},
    {"Panel", "TPanel"},
    {"TreeView", "TTreeView"},
    {"PageControl", "TPageControl\nTUniPageControl"},
    {"ToolBar", "TToolBar"},
    {"StatusBar", "TStatusBar"},
    {"SpeedButton", "TSpeedButton"},
    {"ScrollControl", "TScrollingWinControl"},
    {"ScrollBar", "TScrollBar"},
};

// Gives -1 for an unknown name. ListFormClasses passes the result on unchecked, so every category
// in kListedClasses has to be one of ThirdPartyCategoryNames.
int CategoryIndex(const char* category) {
  for (int i = 0; i < kThirdPartyCategoryCount; ++i)
    if (ThirdPartyCategoryNames[i] == category) return i;
  return -1;
}

// Adds the form's classes to the manager's lists, keeping what they name already (the main form's
// buttons), and reads the lists again.
void ListFormClasses(TsSkinManager* manager) {
  ThirdPartyList* lists = manager->ThirdParty();
  for (const TListedClasses& listed : kListedClasses) {
    const int index = CategoryIndex(listed.category);
    // SetCategory gets the old text with the new names after it, so the old text has to be read
    // first. For "Panel" the result is what stood there, a line break and "TPanel".
    lists->SetCategory(index, lists->Category(index) + "\n" + listed.classes);
  }
  manager->InitThirdPartyLists(false);
}

LRESULT CALLBACK SampleMdiChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProcW(wnd, msg, wParam, lParam);
}

// A system MDI client on `parent` at (left, top) holding two children, the second maximised.
HWND MakeMdiClient(HWND parent, int left, int top) {
  // The static makes the registration run once per process, although this function runs for each
  // form and again whenever the client is remade. A second RegisterClassW with the same name would
  // fail and the client would then be left without children.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &SampleMdiChildProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // A system colour brush belongs to the system, so nothing has to delete it.
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = L"SampleMdiChild";
    return RegisterClassW(&wc) != 0;
  }();
  CLIENTCREATESTRUCT ccs{nullptr, 1000};
  HWND client = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, left, top,
                                250, 130, parent, nullptr, GetModuleHandleW(nullptr), &ccs);
  if (!registered) return client;
  for (int i = 0; i < 2; ++i) {
    MDICREATESTRUCTW child{L"SampleMdiChild",
                           i == 0 ? L"First child" : L"Second child",
                           GetModuleHandleW(nullptr),
                           10 + 40 * i,
                           10 + 30 * i,
                           150,
                           90,
                           0,
                           0};
    SendMessageW(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&child));
  }
  return client;
}

// The digit is made by counting up from '1', so `count` may be 9 at most: three sheets read "Page
// 1", "Page 2" and "Page 3".
void AddSheets(TPageControl* pages, TComponent* owner, int count) {
  for (int i = 0; i < count; ++i) {
    auto* sheet = new TTabSheet(owner);
    sheet->SetPageControl(pages);
    sheet->SetCaption(u"Page " + std::u16string(1, char16_t(u'1' + i)));
  }
}

}  // namespace

TSampleAllControlsForm::TSampleAllControlsForm(TComponent* owner, TsSkinManager* manager)
    : TForm(owner, CreateNew), FManager(manager) {
  SetCaption(u"All controls");
  SetBounds(40, 500, 940, 640);
  if (IsSkinned()) {
    // The class names go into the lists before the provider exists and before the first control is
    // made, because the provider's adapter finds a control's handler by those names.
    ListFormClasses(FManager);
    FProvider = Create<TsSkinProvider>(this);
  }
  // Made for the plain form too: the build methods and MakeForeignWindows use FHandlers without
  // asking whether there is a manager.
  FHandlers = std::make_unique<TSampleHandlers>(FManager);
  BuildEditsAndLists();
  BuildBarsAndContainers();
  BuildUnicodeControls();
  BuildMdiClient();
  // The system windows start at (330, 8), which leaves 14 pixels after the second column (166 +
  // 150 = 316). They come last in FWindows, after the toolkit controls, the Unicode controls and
  // the MDI client.
  for (TSampleWindow& w : MakeForeignWindows(Handle(), Font()->Handle(), kSystemWindowsLeft, 8, *FHandlers))
    FWindows.push_back(std::move(w));
  FHandlers->RelayCommands(this);
}

// The reset runs in the destructor's body, while FWindows and the TForm base still exist; the
// base's own destructor comes only afterwards.
TSampleAllControlsForm::~TSampleAllControlsForm() { FHandlers.reset(); }

// Recreating a control's window changes its handle, so the closure holds the control and asks it
// for the handle again. The control must therefore outlive its FWindows entry.
void TSampleAllControlsForm::Place(TWinControl* control, const char* name, int left, int top, int width,
                                   int height) {
  control->SetParent(this);
  control->SetBounds(left, top, width, height);
  FWindows.push_back({name, control->Handle(), [control] {
                        control->RecreateWnd();
                        return control->Handle();
                      }});
}

// Fills the left column, 150 pixels wide at x = 8. Each top is the previous top plus its height
// plus a gap of 6: the edit gives 8 + 22 + 6 = 36 for the memo, and the memo gives 36 + 110 + 6 =
// 152 for the list box. A changed height moves everything below it.
void TSampleAllControlsForm::BuildEditsAndLists() {
  auto* edit = new TEdit(this);
  edit->SetText(u"A toolkit edit");
  Place(edit, "edit", 8, 8, 150, 22);

  FMemo = new TMemo(this);
  FMemo->SetScrollBars(ssVertical);
  Place(FMemo, "memo", 8, 36, 150, 110);
  std::string lines;
  // The text is collected first and set in one call, so the memo is not updated a thousand times.
  for (int i = 1; i <= kMemoLines; ++i) lines += "Line " + std::to_string(i) + " of the memo\r\n";
  FMemo->Lines()->SetText(lines);

  auto* list = new TListBox(this);
  Place(list, "list box", 8, 152, 150, 70);
  for (int i = 1; i <= 10; ++i) list->Items()->Add("Entry " + std::to_string(i));

  auto* combo = new TComboBox(this);
  Place(combo, "combo box", 8, 228, 150, 22);
  for (int i = 1; i <= 10; ++i) combo->Items()->Add("Choice " + std::to_string(i));

  auto* view = new TListView(this);
  view->SetViewStyle(vsReport);
  Place(view, "list view", 8, 256, 150, 90);
  view->Columns()->Add()->SetCaption("Word");
  for (int i = 1; i <= 6; ++i) view->Items()->Add()->SetCaption("Word " + std::to_string(i));

  auto* tree = new TTreeView(this);
  Place(tree, "tree view", 8, 352, 150, 90);
  for (int i = 1; i <= 4; ++i) tree->Items()->Add(nullptr, "Node " + std::to_string(i));
}

void TSampleAllControlsForm::BuildBarsAndContainers() {
  auto* bar = new TScrollBar(this);
  Place(bar, "scroll bar", 8, 448, 150, 17);
  bar->SetMax(100);
  bar->SetTabStop(false);  // as the skin's adapter leaves it, so that the never-skinned twin matches

  auto* box = new TScrollingWinControl(this);
  Place(box, "scroll box", 8, 472, 150, 70);
  auto* inner = new TPanel(this);
  inner->SetParent(box);
  // The panel ends at 4 + 140 = 144, below the box's 70 pixels, which gives the box something to
  // scroll vertically; its right edge at 124 still fits into the 150.
  inner->SetBounds(4, 4, 120, 140);

  auto* panel = new TPanel(this);
  panel->SetCaption(u"A panel");
  Place(panel, "panel", 166, 8, 150, 60);
  auto* speed = new TSpeedButton(this);
  // The speed button goes onto the panel without Place, so FWindows has no entry for it.
  speed->SetParent(panel);
  speed->SetBounds(6, 6, 60, 24);
  speed->SetCaption(u"Speed");

  auto* pages = new TPageControl(this);
  Place(pages, "page control", 166, 74, 150, 90);
  AddSheets(pages, this, 3);

  auto* tools = new TToolBar(this);
  // Without an alignment the bar keeps the bounds that Place gives it and is not stretched along
  // an edge of the form.
  tools->SetAlign(alNone);
  Place(tools, "tool bar", 166, 170, 150, 28);
  tools->SetShowCaptions(true);
  for (const char16_t* caption : {u"One", u"Two", u"Three"}) {
    auto* button = new TToolButton(this);
    button->SetParent(tools);
    button->SetCaption(caption);
  }

  auto* status = new TStatusBar(this);
  status->SetAlign(alNone);
  Place(status, "status bar", 166, 204, 150, 22);
  for (const char* text : {"Ready", "Line 1"}) {
    TStatusPanel* part = status->Panels()->Add();
    part->SetText(text);
    part->SetWidth(70);
  }

  auto* track = new TTrackBar(this);
  Place(track, "track bar", 166, 232, 150, 36);
  track->SetMax(10);
  FHandlers->ServeControl(track, "TRACKBAR", &MakeSampleHandler<TskTrackWnd>);
}

void TSampleAllControlsForm::BuildMdiClient() {
  // The client is 250 x 130, so it ends at (910, 600), inside the form's 940 x 640. Its top lies
  // 12 pixels below the last system status bar, which ends at 8 + 428 + 22 = 458.
  constexpr int kLeft = 660, kTop = 470;
  HWND client = MakeMdiClient(Handle(), kLeft, kTop);
  // The closure is mutable because it stores each new handle in its own `client`; a second call
  // then destroys the window that the first call made.
  FWindows.push_back({"MDI client", client, [this, client]() mutable {
                        DestroyWindow(client);
                        client = MakeMdiClient(Handle(), kLeft, kTop);
                        return client;
                      }});
  FHandlers->Serve(client, nullptr, "EDIT", &MakeSampleHandler<TskMDIWnd>);
  // The cast holds because the handler for this window was requested as a TskMDIWnd just above.
  // FProvider is null on a form without a manager, so the block relies on HandlerOf giving null
  // there.
  if (auto* handler = static_cast<TskMDIWnd*>(FHandlers->HandlerOf(client))) {
    handler->OwnerForm = this;
    handler->FormSkinData = FProvider->SkinData();
    handler->Provider = FProvider;
  }
}

void TSampleAllControlsForm::BuildUnicodeControls() {
  auto* memo = new TUniMemo(this);
  Place(memo, "unicode memo", 166, 274, 150, 60);
  memo->Lines()->SetText(u"Unicode memo\r\n\u03B1\u03B2\u03B3 \u2192 abc\r\nThird line");
  auto* combo = new TUniComboBox(this);
  Place(combo, "unicode combo box", 166, 340, 150, 22);
  combo->Items()->Add(u"\u03B1\u03B2\u03B3");
  auto* pages = new TUniPageControl(this);
  Place(pages, "unicode page control", 166, 368, 150, 80);
  AddSheets(pages, this, 2);
}

}  // namespace sample
