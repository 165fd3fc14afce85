// TsSkinableMenus: the skinned drawing of the application's menus, which the manager owns. It makes menus
// owner-drawn and answers their measure and draw events: popup items over a cached background of the
// whole popup (its border, icon column and extra line), separators, caption items "-Title-", checks,
// images and the system menu's glyphs, and the items of a form's menu line over the provider's line.
//   manager->SkinableMenus()->HookMenuItems(popup, manager->Active());   // before the popup shows
//   manager->SkinableMenus()->SkinBorderWidth = -1;                      // a skin was applied
//   manager->SkinableMenus()->PaintMenuBackground(menuWnd);              // a popup asks for its frame
#pragma once

#include <vector>

#include "skins/core/BorderHoles.h"
#include "toolkit/base/Types.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TCanvas;
class TCustomForm;
class TFont;
class TMainMenu;
class TMenu;
class TMenuItem;
class TObject;
class TsSkinManager;

// The cached background of one open popup, painted whole by the skinned menus.
struct TsMenuBackground {
  TMenuItem* FirstItem = nullptr;  // borrowed: the popup's first item, the key
  TBitmap* Bitmap = nullptr;       // borrowed from the cache
  HWND MenuWnd = nullptr;          // the popup's window, when known
  bool ShowExtraLine = false;
};

// Set while a skinned popup menu is open (its items are measured by the skinned menus); the handlers of
// popup-menu windows paint them only then, and clear it when the last one closes.
inline bool SkinnedPopupOpen = false;

// What an item painted by the skinned menus is, as told to OnDrawItem.
enum class TMenuDrawKind {
  caption = 0,    // a caption item "-Title-"
  separator = 1,  // "-"
  item = 2,       // any other popup item
  menuLine = 3,   // an item of a form's menu line
};

// Told after an item is painted, with the canvas of the item's own bitmap and that bitmap's rectangle.
using TsMenuManagerDrawItemEvent = TMethodPtr<void(TMenuItem* Item, TCanvas* Canvas, TMenuDrawKind Kind,
                                                   TOwnerDrawState State, const TRect& R)>;

// A form provider's menu line as the skinned menus paint its items over it.
struct TMenuLineBackground {
  TBitmap* Line = nullptr;      // borrowed: the line's clean background
  TPoint Origin;                // Line's top-left on the canvas the provider's items are drawn on
  bool Contoured = false;       // the provider's extended border: text with a contour
  TCustomForm* Form = nullptr;  // borrowed: the provider's form
};

class TsSkinableMenus {
 public:
  // ---- made (SkinableMenus.cpp)
  explicit TsSkinableMenus(TsSkinManager* manager);
  virtual ~TsSkinableMenus();
  TsSkinableMenus(const TsSkinableMenus&) = delete;
  TsSkinableMenus& operator=(const TsSkinableMenus&) = delete;

  // ---- hooking: which menus are owner-drawn by the skin (SkinableMenus.cpp)
  bool Active() const { return FActive; }
  // ApplyActive when the value changes.
  void SetActive(bool value);
  // Hooks the application's menus again for whether the manager has a skin applied: also when that did
  // not change, so that menus hooked before SkinnedPopups was turned on get the popup handlers.
  virtual void UpdateActive(bool active) { ApplyActive(active); }
  // Hooks (or unhooks) every menu the application's components own, at any depth.
  void ApplyActive(bool value);
  // A popup menu and all its items; disabling removes only the library's handlers.
  void HookMenuItems(TMenu* menu, bool enable);
  // The top items of a menu bar get the menu-line handlers.
  void HookMainMenu(TMainMenu* menu, bool enable);
  void HookItem(TMenuItem* item, bool enable);
  // The sub-items of `item`, at any depth, get the popup handlers where they have none.
  void HookItemTree(TMenuItem* item, bool enable);
  // Any menu component (a menu bar, a popup menu or an item), as the form provider hands them over.
  void HookMenuComponent(TObject* menu, bool enable);

  // ---- the handlers the menus are given, Sender the item: a popup's item (SkinableMenusItems.cpp) and its
  // size (SkinableMenusMeasure.cpp)
  void DrawMenuItem(TObject* Sender, TCanvas* Canvas, const TRect& R, TOwnerDrawState State);
  void MeasureItem(TObject* Sender, TCanvas* Canvas, int& Width, int& Height);
  // ---- the menu line's handlers (SkinableMenusLine.cpp)
  void DrawMenuLineItem(TObject* Sender, TCanvas* Canvas, const TRect& R, TOwnerDrawState State);
  void MeasureMenuLineItem(TObject* Sender, TCanvas* Canvas, int& Width, int& Height);
  // The item of a menu line is drawn by the menu-line handler (it was hooked).
  bool PaintsMenuLineItem(const TMenuItem* item);
  // DrawMenuLineItem's work; false when nothing was drawn (no provider or no line background).
  bool PaintMenuLineItem(TMenuItem* item, TCanvas* canvas, const TRect& r, TOwnerDrawState state);

  // ---- popup backgrounds (SkinableMenusBackground.cpp)
  // Paints the frame of popup window `menuWnd`, a "#32768" window of this thread, and cuts its region.
  virtual void PaintMenuBackground(HWND menuWnd);
  // The cached background of the popup of `item` (built when missing and `width` is not 0), or without an
  // item the one of window `menuWnd`; an empty record when there is none.
  virtual TsMenuBackground FindMenuBackground(TMenuItem* item, int width, int height, HWND menuWnd);
  // Frees every cached popup background: a skinned popup window is gone.
  virtual void ClearMenuBackgrounds();
  // The popup's region from the background's border holes and its border strips; waits while the window
  // still has a repaint due.
  void ApplyMenuRegion(HWND menuWnd, TBitmap* bitmap);

  // ---- measures (SkinableMenusMeasure.cpp)
  int GetSkinBorderWidth();  // SkinableMenusBackground.cpp
  int ExtraLineWidthOf(const TsMenuBackground& background) const;
  int GetItemHeight(TMenuItem* item, TCanvas* canvas);
  // The popup of `item`: its columns side by side, 4 pixels apart, each as wide as its widest item + 12.
  int GetMenuWidth(TMenuItem* item, TCanvas* canvas);
  // The popup's tallest column.
  int GetMenuHeight(TMenuItem* item, TCanvas* canvas);
  // The item's glyph: its own bitmap, else (unless `ownOnly`) its image list's size, else 16 x 16.
  TSize GetItemGlyphSize(TMenuItem* item, bool ownOnly = false) const;
  // The form of the default MDI parent's provider shows its maximised child's icon on its menu line
  // (SkinableMenus.cpp).
  bool MdiChildMenuIconVisible() const;

  TsSkinManager* const Manager;  // borrowed: the owner
  int Margin = 2;
  TAlignment Alignment = taLeftJustify;
  int BevelWidth = 0;
  int BorderWidth = 3;
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* value);  // SkinableMenus.cpp
  // The popup border's width in the skin; -1 until it is measured for the applied skin.
  int SkinBorderWidth = 0;
  int Spacing = 8;
  TsMenuManagerDrawItemEvent OnDrawItem;
  TAOR BorderHoles;
  bool ApplyingRegion = false;

 protected:
  struct TCachedBackground {
    TsMenuBackground Record;
    TOwned<TBitmap> Bitmap;
  };
  // What the manager's extra-line event gave for the popup being built.
  struct TExtraLineData {
    WideString ExtraLineSection;
    WideString ExtraLineCaption;
    TOwned<TBitmap> ExtraLineGraphic;
    bool Show = true;
  };
  // ---- building a popup's background (SkinableMenusBackground.cpp)
  TsMenuBackground BuildMenuBackground(TMenuItem* item, int width, HWND menuWnd, int height);
  void AskExtraLineData(TMenuItem* firstItem, TExtraLineData& data);  // SkinableMenusMeasure.cpp
  void PaintIconColumn(TBitmap* bmp, const TsMenuBackground& record);
  void PaintExtraLine(TBitmap* bmp, TMenuItem* firstItem, TExtraLineData& data);
  void CollectBorderHoles(int width, int height);
  // ---- measuring an item (SkinableMenusMeasure.cpp)
  // The canvas font of `item`: the menu font in the charset of the menu's form, bold for the default.
  void PrepareItemFont(TCanvas* canvas, TMenuItem* item, bool bold) const;
  // The text that sizes the item, and its size in the canvas font.
  WideString MeasuredText(TMenuItem* item) const;
  TSize MeasureItemText(TMenuItem* item, TCanvas* canvas) const;
  int ItemWidth(TMenuItem* item, TCanvas* canvas, const TsMenuBackground& record);
  // ---- drawing an item (SkinableMenusItems.cpp; separators and captions in SkinableMenusSpecial.cpp, glyphs
  // in SkinableMenusGlyphs.cpp)
  // The popup window's pieces of the background beside the item.
  void CopyFrameParts(HWND wnd, TMenuItem* item, const TRect& r, const TsMenuBackground& record,
                      bool firstColumn);
  void DrawSeparator(TMenuItem* item, TCanvas* canvas, const TRect& r, const TsMenuBackground& record);
  void DrawCaptionItem(TMenuItem* item, TCanvas* canvas, const TRect& r, const TsMenuBackground& record);
  void DrawNormalItem(TMenuItem* item, TCanvas* canvas, const TRect& r, TOwnerDrawState state,
                      const TsMenuBackground& record, bool firstColumn);
  void FillBelowItem(TMenuItem* item, TCanvas* canvas, const TRect& r, TBitmap* bg);
  void DrawItemGlyph(TMenuItem* item, TBitmap* bmp, TOwnerDrawState state, bool rtl, int extra);
  void DrawCheckGlyph(TMenuItem* item, TBitmap* bmp, TOwnerDrawState state, bool rtl);
  void DrawPressedFrame(TBitmap* bmp, const TRect& glyph);
  void DrawSystemMenuGlyph(TMenuItem* item, TBitmap* bmp, TOwnerDrawState state, bool rtl);
  void DrawItemTexts(TMenuItem* item, TBitmap* bmp, TOwnerDrawState state, bool rtl);

  bool FActive = false;
  TOwned<TFont> FCaptionFont;
  std::vector<TCachedBackground> FBackgrounds;
  int FIconColumnWidth = 0;
  int FGlyphWidth = 16;
  TMenuDrawKind MenuDrawKind = TMenuDrawKind::item;  // what is being painted, as OnDrawItem is told
  // Menu-line items are as wide as their text and glyph; wide ones would take 40 pixels more.
  static constexpr bool WideMenuLineItems = false;
  bool FAskingExtraLine = false;
};

}  // namespace tk
