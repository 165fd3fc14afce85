// The skins sample's main form: its menu, its thirty controls and, when skinned, their handlers.
#include "tools/skins-sample/SampleMainForm.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "skins/controls/win32/ButtonWnd.h"
#include "skins/controls/win32/CheckBoxWnd.h"
#include "skins/controls/win32/GroupBoxWnd.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/StaticWnd.h"
#include "skins/core/win32/LibraryWindowTag.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "tools/skins-sample/SampleHandlers.h"

namespace sample {

using namespace tk;

namespace {

// An icon of `color` with a darker edge of two pixels; the caller destroys it.
HICON MakeSampleIcon(COLORREF color) {
  constexpr int kSize = 32;
  std::vector<std::uint32_t> pixels(kSize * kSize);
  // A COLORREF keeps red in its lowest byte, while a 32-bit bitmap pixel has blue there and alpha
  // on top, so the channels are put in reverse order: RGB(40, 90, 200) becomes 0xFF285AC8. The
  // alpha byte has to be 0xFF for the pixel to be opaque.
  const std::uint32_t face = 0xFF000000u | GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool edge = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
      pixels[y * kSize + x] = edge ? 0xFF103020u : face;
    }
  HBITMAP colour = CreateBitmap(kSize, kSize, 1, 32, pixels.data());
  HBITMAP mask = CreateBitmap(kSize, kSize, 1, 1, nullptr);
  // TRUE asks for an icon rather than a cursor, so the two hotspot zeros after it are ignored.
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps into the icon, so they still belong to this function
  // and would leak if they were not deleted here.
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

// A 16 x 16 picture: a disc of `color` on `background` (a bit button's glyph takes its bottom-left pixel
// for the transparent colour; a foreign button shows the picture as it is).
TOwned<TBitmap> MakeSampleGlyph(COLORREF color, COLORREF background) {
  TOwned<TBitmap> glyph(new TBitmap());
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Distances are doubled to stay in integers, because the centre of a 16-pixel square lies at
      // 7.5. The radius is 6 pixels, compared as 12 * 12. In row 7, dy is -1, so dx may run from
      // -11 to 11, which is x from 2 to 13. The corners, at 15 and 15, give 450 and stay
      // background.
      const int dx = 2 * x - 15, dy = 2 * y - 15;
      glyph->Canvas()->SetPixel(x, y, dx * dx + dy * dy <= 12 * 12 ? color : background);
    }
  return glyph;
}

// The foreign windows: each row made with CreateWindowExW on the form, then served by its handler.
struct TForeignRow {
  // Also the key by which BuildForeignControls finds the window again, so it must differ from
  // every other row's name and from the toolkit controls' names.
  const char* name;
  const wchar_t* cls;
  const wchar_t* text;
  // Only what is special to the row: WS_CHILD and WS_VISIBLE are added when the window is made.
  DWORD style;
  // Position in the form's client area, then width and height.
  int x, y, w, h;
  const char* section;
  TSampleHandlerMaker make;
};
constexpr int kForeignLeft = 316, kStaticLeft = 480;
// Windows are made in this order, and that matters for the radio buttons: the first carries
// WS_GROUP and the second follows it directly, which puts both in one group where checking one by
// a click clears the other.
const TForeignRow kForeignRows[] = {
    {"foreign push button", L"BUTTON", L"Foreign push", BS_PUSHBUTTON | WS_TABSTOP, kForeignLeft, 16, 140, 28,
     "BUTTON", &MakeSampleHandler<TskBtnWnd>},
    {"foreign default button", L"BUTTON", L"Default", BS_DEFPUSHBUTTON | WS_TABSTOP, kForeignLeft, 50, 140,
     28, "BUTTON", &MakeSampleHandler<TskBtnWnd>},
    {"foreign bitmap button", L"BUTTON", L"Bitmap", BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP, kForeignLeft, 84,
     140, 32, "BUTTON", &MakeSampleHandler<TskBitBtnWnd>},
    {"foreign disabled button", L"BUTTON", L"Disabled", BS_PUSHBUTTON | WS_DISABLED, kForeignLeft, 122, 140,
     28, "BUTTON", &MakeSampleHandler<TskBtnWnd>},
    {"foreign check box", L"BUTTON", L"Foreign check", BS_AUTOCHECKBOX | WS_TABSTOP, kForeignLeft, 158, 150,
     22, "CHECKBOX", &MakeSampleHandler<TskCheckBoxWnd>},
    {"foreign left-text check box", L"BUTTON", L"Text at the left",
     BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP, kForeignLeft, 182, 150, 22, "CHECKBOX",
     &MakeSampleHandler<TskCheckBoxWnd>},
    {"foreign three-state box", L"BUTTON", L"Three states", BS_AUTO3STATE | WS_TABSTOP, kForeignLeft, 206,
     150, 22, "CHECKBOX", &MakeSampleHandler<TskCheckBoxWnd>},
    {"foreign disabled check box", L"BUTTON", L"Disabled", BS_AUTOCHECKBOX | WS_DISABLED, kForeignLeft, 230,
     150, 22, "CHECKBOX", &MakeSampleHandler<TskCheckBoxWnd>},
    {"foreign group box", L"BUTTON", L"Foreign group", BS_GROUPBOX, kForeignLeft, 260, 150, 84, "GROUPBOX",
     &MakeSampleHandler<TskGroupBoxWnd>},
    {"foreign first radio button", L"BUTTON", L"First", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
     kForeignLeft + 12, 282, 120, 22, "CHECKBOX", &MakeSampleHandler<TskCheckBoxWnd>},
    {"foreign second radio button", L"BUTTON", L"Second", BS_AUTORADIOBUTTON, kForeignLeft + 12, 310, 120, 22,
     "CHECKBOX", &MakeSampleHandler<TskCheckBoxWnd>},
    {"static text", L"STATIC", L"A static text", SS_LEFT, kStaticLeft, 16, 150, 20, "CHECKBOX",
     &MakeSampleHandler<TskStaticWnd>},
    {"right-aligned static", L"STATIC", L"At the right", SS_RIGHT, kStaticLeft, 40, 150, 20, "CHECKBOX",
     &MakeSampleHandler<TskStaticWnd>},
    {"centred static", L"STATIC", L"Centred", SS_CENTER, kStaticLeft, 64, 150, 20, "CHECKBOX",
     &MakeSampleHandler<TskStaticWnd>},
    {"static with a prefix", L"STATIC", L"&Prefixed && shown", SS_LEFT, kStaticLeft, 88, 150, 20, "CHECKBOX",
     &MakeSampleHandler<TskStaticWnd>},
    {"link", L"STATIC", L"Visit <A>our site</A> now", SS_LEFT, kStaticLeft, 112, 150, 20, "CHECKBOX",
     &MakeSampleHandler<TskLinkWnd>},
    {"icon static", L"STATIC", L"", SS_ICON, kStaticLeft, 140, 32, 32, "CHECKBOX",
     &MakeSampleHandler<TskIconWnd>},
};

}  // namespace

TSampleMainForm::TSampleMainForm(TComponent* owner, TSkinning skinning)
    : TForm(owner, CreateNew), FSkinning(skinning) {
  // Before its window is made: a skin manager elsewhere in the program would give the twin a provider
  // through its thread hook when it is made or activated.
  if (!IsSkinned()) SetTag(kLibraryWindowTag);
  SetCaption(u"Zelmo skins");
  SetBounds(40, 40, 660, 440);
  FIcon = MakeSampleIcon(kIconColor);
  SetIconHandle(FIcon);
  if (IsSkinned()) {
    FManager = Create<TsSkinManager>(this);
    FProvider = Create<TsSkinProvider>(this);
  }
  // Needed before the Build methods, which call it without checking. The twin has no manager, so
  // there Serve, ServeControl and RelayCommands return at once, and both forms run the same code
  // and list their windows in the same order. LookReport depends on that order, since it pairs
  // windows by index.
  FHandlers = std::make_unique<TSampleHandlers>(FManager);
  BuildMenu();
  BuildToolkitControls();
  BuildForeignControls();
}

TSampleMainForm::~TSampleMainForm() {
  // The handlers go first, while the windows and the manager are still there: their destructor
  // detaches each handler from its live window and tells the relay to forget them. Left to the
  // members' own destruction, this would happen only after the icon and bitmap below were deleted.
  FHandlers.reset();
  if (FIcon) DestroyIcon(FIcon);
  if (FBitmap) DeleteObject(FBitmap);
}

// Each object is created with the one above it as owner, from the form down to the submenu entry,
// so nothing here is freed by hand. Every top item gets a submenu of one entry.
void TSampleMainForm::BuildMenu() {
  auto* menu = Create<TMainMenu>(this);
  for (const char* caption : {"&File", "&Edit", "&View", "&Help"}) {
    auto* item = Create<TMenuItem>(menu);
    item->SetCaption(caption);
    auto* sub = Create<TMenuItem>(item);
    sub->SetCaption("&About");
    item->Add(sub);
    menu->Items()->Add(item);
  }
  SetMenu(menu);
}

void TSampleMainForm::BuildToolkitControls() {
  // Each toolkit control with the skin data its handler paints from.
  const auto place = [&](TWinControl* control, TWinControl* parent, const char* name, TRect bounds,
                         const char* section, TSampleHandlerMaker make) {
    // The parent comes first because Handle() below makes the window, and a child window cannot be
    // made without one.
    control->SetParent(parent);
    // The TRect carries a size, not corners: Right is the width and Bottom the height. TRect{16,
    // 50, 130, 28} is a control 130 wide and 28 high whose lower edge is at 78.
    control->SetBounds(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
    // The second part makes the window again and returns its new handle. It holds the bare control
    // pointer, so it may be called only while the control lives. The handlers still know the old
    // handle until TSampleHandlers::Moved is told of the new one.
    FWindows.push_back({name, control->Handle(), [control] {
                          control->RecreateWnd();
                          return control->Handle();
                        }});
    FHandlers->ServeControl(control, section, make);
  };
  auto* translate = new TButton(this);
  translate->SetCaption(u"Translate");
  place(translate, this, "button", TRect{16, 16, 130, 28}, "BUTTON", &MakeSampleHandler<TskBtnWnd>);
  auto* disabled = new TButton(this);
  disabled->SetCaption(u"Disabled");
  disabled->SetEnabled(false);
  place(disabled, this, "disabled button", TRect{16, 50, 130, 28}, "BUTTON", &MakeSampleHandler<TskBtnWnd>);

  struct TGlyphRow {
    const char* name;
    const char16_t* caption;
    TButtonLayout layout;
    TRect bounds;
  };
  const TGlyphRow glyphRows[] = {
      {"bit button, glyph left", u"Glyph left", blGlyphLeft, TRect{16, 84, 130, 30}},
      {"bit button, glyph right", u"Glyph right", blGlyphRight, TRect{16, 120, 130, 30}},
      {"bit button, glyph top", u"Glyph top", blGlyphTop, TRect{16, 156, 130, 50}},
      {"bit button, glyph bottom", u"Glyph bottom", blGlyphBottom, TRect{16, 212, 130, 50}},
  };
  // The magenta background does not occur in the blue disc, so treating it as transparent removes
  // the square around the disc and nothing else.
  const TOwned<TBitmap> glyph = MakeSampleGlyph(RGB(40, 90, 200), RGB(255, 0, 255));
  for (const TGlyphRow& row : glyphRows) {
    auto* button = new TBitBtn(this);
    button->SetCaption(row.caption);
    button->SetGlyph(glyph.get());
    button->SetNumGlyphs(1);
    button->SetLayout(row.layout);
    place(button, this, row.name, row.bounds, "BUTTON", &MakeSampleHandler<TskBitBtnWnd>);
  }

  struct TCheckRow {
    const char* name;
    const char16_t* caption;
    TCheckBoxState state;
    bool enabled;
    int top;
  };
  const TCheckRow checkRows[] = {
      {"check box, checked", u"Checked", cbChecked, true, 16},
      {"check box, unchecked", u"Unchecked", cbUnchecked, true, 40},
      {"check box, grayed", u"Grayed", cbGrayed, true, 64},
      {"check box, disabled", u"Disabled", cbChecked, false, 88},
  };
  for (const TCheckRow& row : checkRows) {
    auto* box = new TCheckBox(this);
    box->SetCaption(row.caption);
    // All four boxes accept the third state, though only the one with cbGrayed starts in it.
    box->SetAllowGrayed(true);
    box->SetState(row.state);
    box->SetEnabled(row.enabled);
    place(box, this, row.name, TRect{162, row.top, 140, 22}, "CHECKBOX", &MakeSampleHandler<TskCheckBoxWnd>);
  }

  auto* group = new TGroupBox(this);
  group->SetCaption(u"Direction");
  place(group, this, "group box", TRect{162, 120, 140, 90}, "GROUPBOX", &MakeSampleHandler<TskGroupBoxWnd>);
  const char16_t* radios[] = {u"To English", u"From English"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new TRadioButton(this);
    radio->SetCaption(radios[i]);
    // The group is the parent, so these bounds count from its corner, not the form's: the radio
    // buttons sit at 24 and 52 in the group, which is 144 and 172 on the form. Sharing that parent
    // also makes them exclude each other.
    place(radio, group, i == 0 ? "radio button, checked" : "radio button", TRect{12, 24 + 28 * i, 120, 22},
          "CHECKBOX", &MakeSampleHandler<TskCheckBoxWnd>);
    if (i == 0) radio->SetChecked(true);
  }
}

void TSampleMainForm::BuildForeignControls() {
  for (const TForeignRow& row : kForeignRows) {
    // The null menu argument leaves every one of these windows with the child identifier 0, so
    // they can be told apart by handle but not by identifier.
    HWND wnd = CreateWindowExW(0, row.cls, row.text, WS_CHILD | WS_VISIBLE | row.style, row.x, row.y, row.w,
                               row.h, Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    // A window made this way starts with the system font. WM_SETFONT does not hand over the font:
    // it stays the form's and must outlive the windows' use of it.
    SendMessageW(wnd, WM_SETFONT, WPARAM(Font()->Handle()), 0);
    Add(row.name, wnd);
  }
  // What the rows cannot say: the states and pictures the windows show.
  const auto wndOf = [&](const char* name) {
    for (const TSampleWindow& w : FWindows)
      if (w.Name == name) return w.Wnd;
    // Messages sent to a null handle fail without effect, so a name misspelt in the calls below
    // would show only as a missing state or picture.
    return HWND{};
  };
  SendMessageW(wndOf("foreign check box"), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(wndOf("foreign three-state box"), BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessageW(wndOf("foreign first radio button"), BM_SETCHECK, BST_CHECKED, 0);
  // The static shows the form's own icon and does not take it over, so the icon is destroyed once,
  // in the destructor.
  SendMessageW(wndOf("icon static"), STM_SETICON, WPARAM(FIcon), 0);
  // The glyph object is a temporary that dies at the end of this statement. Taking the handle out
  // of it keeps the bitmap alive for the button, and the form then has to delete it.
  FBitmap = MakeSampleGlyph(RGB(200, 60, 40), RGB(240, 240, 240))->ReleaseHandle();
  SendMessageW(wndOf("foreign bitmap button"), BM_SETIMAGE, IMAGE_BITMAP, LPARAM(FBitmap));
  // A second pass, so that each handler is made for a window that already has its font, check
  // state and picture. The nil data is also what marks a window as foreign: ForeignWindows returns
  // just the entries without data, and the relay sends skin commands to those.
  for (const TForeignRow& row : kForeignRows)
    FHandlers->Serve(wndOf(row.name), nullptr, row.section, row.make);
  // The relay is a hidden control on the form. On a new skin it has missing handlers made again
  // before passing the command on; on removal it passes the command on first and then gives the
  // handlers back.
  FHandlers->RelayCommands(this);
}

}  // namespace sample
