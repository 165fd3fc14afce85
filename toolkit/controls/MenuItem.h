// TMenuItem: one entry of a menu (caption, shortcut, check and enabled state, image, sub-items), which
// builds its Windows menu on demand, rebuilds it when it changes, draws itself when owner-drawn and
// follows a linked action; TMenuActionLink, the link of a menu item to its action.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/classes/Component.h"
#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/HotKey.h"
#include "toolkit/controls/ShortCuts.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TCustomAction;
class TCanvas;
class TChangeLink;
class TCustomImageList;
class TMenu;
class TMenuItem;
class TMenuActionLink;
class TReader;

extern const char* const SMenuIndexError;  // "Menu index out of range"
extern const char* const SMenuReinserted;  // "Menu inserted twice"
extern const char* const SMenuNotFound;    // "Sub-menu is not in menu"
extern const char* const cLineCaption;     // "-": the caption of a separator
// The first command id an MDI frame's client window gives the entries of its window list; menu items get
// theirs below it.
inline constexpr Word cFirstMDIChildCommand = 0xFF00;

TK_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak)

using TMenuChangeEvent = TMethodPtr<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;
using TMenuDrawItemEvent =
    TMethodPtr<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    TMethodPtr<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State)>;
using TMenuMeasureItemEvent = TMethodPtr<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;

class TMenuItem : public TComponent {
  TK_CLASS(TMenuItem)
  TK_PUBLISHED_PROPERTIES

  explicit TMenuItem(TComponent* owner);
  // Leaves its parent and frees its sub-items, its Windows menu and its command id.
  ~TMenuItem() override;

  // ---- the tree
  int Count() const { return static_cast<int>(FItems.size()); }
  // EMenuError "Menu index out of range" outside 0..Count-1.
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return FParent; }
  // The item's place among its parent's items; -1 without parent.
  int MenuIndex() const;
  void SetMenuIndex(int value);
  int IndexOf(const TMenuItem* item) const;
  // The sub-item with this caption, hot keys and case ignored; nil when none.
  TMenuItem* Find(const AnsiString& caption) const;
  // The item becomes a sub-item (EMenuError "Menu inserted twice" when it has a parent already); the
  // parent frees it from then on. An index of -1 appends.
  void Insert(int index, TMenuItem* item);
  void Add(TMenuItem* item) { Insert(-1, item); }
  // Takes the item out of the sub-items (EMenuError "Sub-menu is not in menu" when it is not one); the
  // caller frees it.
  void Remove(TMenuItem* item);
  // Removes and frees the sub-item at `index`.
  void Delete(int index);
  // Frees every sub-item.
  void Clear();
  // The menu the tree belongs to; nil for a loose item.
  TMenu* GetParentMenu() const;
  // The image list images come from: the nearest parent's SubMenuImages, else the menu's Images.
  TCustomImageList* GetImageList() const;
  bool IsLine() const { return FCaption == cLineCaption; }

  // ---- merging (root items of menu bars)
  // Shows the sub-items of `menu` (the root item of another menu) among this item's in GroupIndex order:
  // a group of `menu` replaces the own items of the same GroupIndex. Nil ends the merge; a menu merged
  // elsewhere leaves that menu first. The Windows menu is rebuilt.
  void MergeWith(TMenuItem* menu);
  // The root item whose sub-items show among this one's; nil when none.
  TMenuItem* Merged() const { return FMerged; }
  // The root item this one's sub-items show in; nil when none.
  TMenuItem* MergedWith() const { return FMergedWith; }

  // Runs the item: toggles AutoCheck, then its own OnClick when that differs from its action's
  // OnExecute, else the action, else OnClick. Nothing for a disabled item.
  virtual void Click();
  // Updates the linked action.
  virtual void InitiateAction();
  // InitiateAction of every sub-item (before their menu shows).
  void InitiateActions();

  // ---- the Windows menu
  // The item's own menu (the popup of its sub-items), made and filled on demand.
  HMENU Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // The WM_COMMAND id, unique in the process.
  Word Command() const { return FCommand; }
  // Owner drawn: the menu is, or has images (for items off a menu bar), or the item has a bitmap.
  bool IsOwnerDraw() const;

  // ---- properties; each change rebuilds the Windows menu that shows the item
  const AnsiString& Caption() const { return FCaption; }
  virtual void SetCaption(const AnsiString& value);
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the others of its group among its siblings.
  void SetChecked(bool value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Default() const { return FDefault; }
  // Only one default item among siblings.
  void SetDefault(bool value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool value);
  bool Visible() const { return FVisible; }
  // Hidden items leave the Windows menu, which is rebuilt without them.
  void SetVisible(bool value);
  Byte GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Byte value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak value);
  // Made empty on first use; owned by the item.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* value);
  bool HasBitmap() const;
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext value);
  const AnsiString& Hint() const { return FHint; }
  virtual void SetHint(const AnsiString& value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  // Borrowed; the item hears when the list changes or goes.
  TCustomImageList* SubMenuImages() const;
  void SetSubMenuImages(TCustomImageList* value);

  // The linked action; nil unlinks. The item follows the action's caption, hint, state and shortcut where
  // it still shows the action's values.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* value);
  TMenuActionLink* ActionLink() const { return FActionLink.get(); }

  TNotifyEvent OnClick;
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;

  // ---- owner drawing; the canvas holds the menu font and the colours of the state
  // OnDrawItem and OnAdvancedDrawItem when the item has either, else the toolkit's own drawing: the
  // background, the check or glyph in a box as wide as the image list (16 for a bitmap, 1 more when
  // checked), the caption (bold for the default item, embossed when disabled, without the hot-key line
  // for odNoAccel) and the shortcut at the right.
  virtual void AdvancedDrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state, bool topLevel);
  // The size of the item for WM_MEASUREITEM, then OnMeasureItem.
  virtual void MeasureItem(TCanvas* canvas, int& width, int& height);
  // True for an item on a menu bar.
  bool IsTopLevel() const;

  // ---- streaming: sub-items are the item's children
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void ReadState(TReader* reader) override;
  void Loaded() override;

 protected:
  friend class TMenu;
  friend class TMenuActionLink;

  // Tells the parent (or the menu, for the root item) that the item changed; with `rebuild` the Windows
  // menu holding the item is refilled.
  virtual void MenuChanged(bool rebuild);
  // A sub-item changed: refill the own menu when asked, then pass the news up without rebuilding.
  virtual void SubItemChanged(TMenuItem* sender, TMenuItem* source, bool rebuild);
  // Takes the action's values: all of them, or with `checkDefaults` only those still at their defaults.
  virtual void ActionChange(TObject* sender, bool checkDefaults);
  // The class of the item's link to its action: TMenuActionLink, or a descendant of it.
  virtual TActionLinkClass GetActionLinkClass();
  // The text of the item's Windows entry: the caption and, for an item without sub-items that is not on
  // a menu bar, a tab and the shortcut's text.
  virtual WideString EntryText();
  // Where the toolkit's own look (DrawDefault) puts the caption and the shortcut of the item drawn in
  // `rect`: beside the glyph column, mirrored in a right-to-left menu.
  TRect DefaultTextRect(const TRect& rect, TOwnerDrawState state, bool topLevel) const;
  // OnDrawItem.
  virtual void DrawItem(TCanvas* canvas, const TRect& rect, bool selected);
  // The caption (or any text) in the item's colours: embossed when disabled, bold for the default item.
  virtual void DoDrawText(TCanvas* canvas, const AnsiString& text, TRect& rect, bool selected, UINT flags);
  // DoDrawText's drawing, for wide text.
  void DrawMenuText(TCanvas* canvas, const WideString& text, TRect& rect, bool selected, UINT flags);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DoActionChange(TObject* sender);
  void ImageListChange(TObject* sender);
  void BitmapChange(TObject* sender);
  // Appends the item's Windows entry to `menu`.
  void AppendTo(HMENU menu);
  void PopulateMenu();
  void RebuildHandle();
  // Forgets the Windows menus of the item and its sub-items (the menu that held them was destroyed).
  void DestroyHandles();
  // The toolkit's own look (AdvancedDrawItem), in the steps below.
  void DrawDefault(TCanvas* canvas, TRect rect, TOwnerDrawState state, bool topLevel);
  struct TDefaultLook;
  enum class TGlyphKind {
    none,       // no glyph
    image,      // the item's image from the image list
    checkMark,  // a checked item without image or bitmap
    bitmap,     // the item's Bitmap
  };
  TGlyphKind GlyphKind(TCustomImageList* images) const;
  // The size of the glyph column's picture: the image list's, or a bitmap's, for an item with a glyph;
  // the image list's for an item without one in a submenu with images (captions line up); else (0, 0).
  TSize GlyphSize(TCustomImageList* images, TGlyphKind kind, bool topLevel) const;
  // The glyph and its pressed background when checked; returns the box the glyph column takes (also for
  // an item without glyph), `hasGlyph` whether one was drawn.
  TRect DrawGlyphColumn(const TDefaultLook& look, bool& hasGlyph);
  void DrawGlyph(const TDefaultLook& look, TGlyphKind kind, TCustomImageList* images, const TRect& box);
  // The highlight of a selected item, beside its glyph; the edge of a menu bar item.
  void DrawSelection(const TDefaultLook& look, const TRect& glyph, bool hasGlyph);
  // The space of the caption and shortcut, beside the glyph column.
  static TRect TextRect(const TDefaultLook& look, const TRect& glyph);
  // The caption centred vertically in `text`; returns the line it takes.
  TRect DrawCaption(const TDefaultLook& look, const TRect& text);
  // The shortcut on the caption's line, at the far end of `text`.
  void DrawShortCut(const TDefaultLook& look, const TRect& line, const TRect& text);
  // Unchecks the other radio items of the group among the siblings.
  void TurnSiblingsOff();
  UINT TextAlignment() const;

  std::vector<TMenuItem*> FItems;  // owned
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;        // set on a menu's root item only
  TMenuItem* FMerged = nullptr;  // borrowed; root items only, both ways
  TMenuItem* FMergedWith = nullptr;
  HMENU FHandle = nullptr;
  Word FCommand = 0;

  AnsiString FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FDefault = false;
  bool FAutoCheck = false;
  bool FRadioItem = false;
  bool FVisible = true;
  Byte FGroupIndex = 0;
  int FImageIndex = -1;
  TMenuBreak FBreak = mbNone;
  TOwned<TBitmap> FBitmap;
  THelpContext FHelpContext = 0;
  AnsiString FHint;
  TShortCut FShortCut = scNone;
  std::unique_ptr<TChangeLink> FSubMenuImagesLink;  // made when SubMenuImages is first set
  TOwned<TMenuActionLink> FActionLink;
};

// The link of a menu item to its action: a property is linked while the item still shows the action's
// value (captions compare without hot keys and case).
class TMenuActionLink : public TActionLink {
  TK_CLASS(TMenuActionLink)

  // `client` is a TMenuItem.
  explicit TMenuActionLink(TObject* client) : TActionLink(As<TMenuItem>(client)) {}

  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsGroupIndexLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  bool IsAutoCheckLinked() override;
  bool IsOnExecuteLinked() override;

  void SetAutoCheck(bool value) override;
  void SetCaption(const AnsiString& value) override;
  void SetChecked(bool value) override;
  void SetEnabled(bool value) override;
  void SetGroupIndex(int value) override;
  void SetHelpContext(int value) override;
  void SetHint(const AnsiString& value) override;
  void SetImageIndex(int value) override;
  void SetShortCut(TShortCut value) override;
  void SetVisible(bool value) override;
  void SetOnExecute(const TNotifyEvent& value) override;

 protected:
  TMenuItem* Item() const { return static_cast<TMenuItem*>(FClient); }
  // The action, when the base test `linked` holds and it is a TCustomAction; nil otherwise.
  TCustomAction* Linked(bool linked) const;
};

}  // namespace tk
