// A title bar's item: its settings, each change telling the form to paint its title again, and its state.
#include "skins/forms/win32/TitleBarItem.h"

#include "skins/core/win32/SkinCommands.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleFontData.h"
#include "skins/forms/win32/TitleItemAnimation.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Keeps the settings and paint state of one title-bar item and tells the form when its title must
// be painted again. Most setters store a value and go through Changed, which measures an
// automatically sized item, drops the fade's old picture and then sends the form a message. The
// bar and the form are reached through the owning collection, so an item outside a title bar keeps
// its values and notifies no one. State holds the mouse's view of the item, and GetState lays Down
// and an open menu over it.
TK_IMPLEMENT_CLASS(TskTitleBarItem, TCollectionItem)
TK_PROPERTIES(
    TskTitleBarItem, TK_PROPERTY(Align, FAlign, SetAlign, TK_DEFAULT(tbaLeft)),
    TK_PROPERTY(AutoSize, FAutoSize, SetAutoSize, TK_DEFAULT(true)),
    TK_PROPERTY(Caption, FCaption, SetCaption), TK_PROPERTY(DropdownMenu, FDropdownMenu, SetDropdownMenu),
    TK_PROPERTY(Down, FDown, SetDown, TK_DEFAULT(false)),
    TK_PROPERTY(Enabled, FEnabled, SetEnabled, TK_DEFAULT(true)),
    TK_PROPERTY(FontData, FontData, SetFontData), TK_PROPERTY(Glyph, Glyph, SetGlyph),
    TK_PROPERTY(Height, FHeight, SetHeight, TK_DEFAULT(18)), TK_PROPERTY(Hint, FHint, SetHint),
    TK_PROPERTY(DisabledImageIndex, GetImageIndex, SetImageIndex, TK_INDEX(iiDisabled), TK_DEFAULT(-1)),
    TK_PROPERTY(ImageIndex, GetImageIndex, SetImageIndex, TK_INDEX(iiNormal), TK_DEFAULT(-1)),
    TK_PROPERTY(HotImageIndex, GetImageIndex, SetImageIndex, TK_INDEX(iiHot), TK_DEFAULT(-1)),
    TK_PROPERTY(PressedImageIndex, GetImageIndex, SetImageIndex, TK_INDEX(iiPressed), TK_DEFAULT(-1)),
    TK_PROPERTY(Name, FName, SetName), TK_PROPERTY(NumGlyphs, FNumGlyphs, SetNumGlyphs, TK_DEFAULT(1)),
    TK_PROPERTY(ShowHint, FShowHint, SetShowHint), TK_PROPERTY(SkinSection, FSkinSection, SetSkinSection),
    TK_PROPERTY(Spacing, FSpacing, SetSpacing, TK_DEFAULT(4)),
    TK_PROPERTY(Style, FStyle, SetStyle, TK_DEFAULT(bsButton)),
    TK_PROPERTY(Visible, FVisible, SetVisible, TK_DEFAULT(true)),
    TK_PROPERTY(Width, FWidth, SetWidth, TK_DEFAULT(22)), TK_PROPERTY(OnClick, OnClick, OnClick),
    TK_PROPERTY(OnMouseDown, OnMouseDown, OnMouseDown), TK_PROPERTY(OnMouseUp, OnMouseUp, OnMouseUp),
    TK_PROPERTY(OnMouseEnter, OnMouseEnter, OnMouseEnter),
    TK_PROPERTY(OnMouseLeave, OnMouseLeave, OnMouseLeave))

namespace {

TsTitleBar* BarOfCollection(TCollection* collection) {
  auto* items = dynamic_cast<TskTitleItems*>(collection);
  return items ? items->Owner : nullptr;
}

// The window of the bar's form, made when it has none yet: the font data tells it of changes.
HWND BarFormWindow(TCollection* collection) {
  // The bar's HostForm must be set before items are made, as the item's constructor comes through
  // here.
  TsTitleBar* bar = BarOfCollection(collection);
  return bar && bar->HostForm ? bar->HostForm->Handle() : nullptr;
}

}  // namespace

TskTitleBarItem::TskTitleBarItem(TCollection* collection)
    : TCollectionItem(collection),
      FFontData(Own(Create<TskFontData>(BarFormWindow(collection)))),
      FGlyph(Own(Create<TBitmap>())) {
  // GlyphChanged is empty, so drawing into the glyph in place repaints nothing; SetGlyph does.
  FGlyph->OnChange = TNotifyEvent(this, &TskTitleBarItem::GlyphChanged);
  if (FName.empty()) FName = "TskTitleBarItem";
}

TskTitleBarItem::~TskTitleBarItem() {
  Free(Animation);  // clears Animation
  // The glyph is destroyed after this body, when no change event may reach the item any more.
  FGlyph->OnChange = nullptr;
}

TsTitleBar* TskTitleBarItem::TitleBar() const { return BarOfCollection(Collection()); }

// Null also for a host that is a TCustomForm but not a TForm; Changed then does nothing.
TForm* TskTitleBarItem::TitleForm() const {
  TsTitleBar* bar = TitleBar();
  return bar ? dynamic_cast<TForm*>(bar->HostForm) : nullptr;
}

template <class T>
void TskTitleBarItem::Store(T& field, const T& value, bool recalc) {
  // An equal value stops here, which spares the measuring and the synchronous repaint message.
  if (field == value) return;
  field = value;
  Changed(recalc);
}

void TskTitleBarItem::SetAlign(TskItemAlign value) { Store(FAlign, value, true); }
void TskTitleBarItem::SetAutoSize(bool value) { Store(FAutoSize, value, true); }
void TskTitleBarItem::SetCaption(const WideString& value) { Store(FCaption, value, true); }
void TskTitleBarItem::SetHeight(int value) { Store(FHeight, value, true); }
void TskTitleBarItem::SetNumGlyphs(int value) { Store(FNumGlyphs, value, true); }
void TskTitleBarItem::SetSpacing(int value) { Store(FSpacing, value, true); }
void TskTitleBarItem::SetStyle(TskBtnStyle value) { Store(FStyle, value, true); }
void TskTitleBarItem::SetVisible(bool value) { Store(FVisible, value, true); }
// With AutoSize on, the measuring that follows may replace the width just stored; Height behaves
// alike.
void TskTitleBarItem::SetWidth(int value) { Store(FWidth, value, true); }
// Enabling does not alter the size, so the item is not measured again.
void TskTitleBarItem::SetEnabled(bool value) { Store(FEnabled, value, false); }

void TskTitleBarItem::SetDropdownMenu(TPopupMenu* value) {
  // The bar's Notification calls this setter with null when the menu is destroyed, which clears
  // the pointer.
  if (FDropdownMenu == value) return;
  FDropdownMenu = value;
  // The bar forgets the menu when it goes.
  if (TsTitleBar* bar = TitleBar(); bar && value) value->FreeNotification(bar);
  Changed(true);
}

void TskTitleBarItem::SetGlyph(TBitmap* value) {
  // The picture is copied into the item's own bitmap, so the caller keeps value.
  FGlyph->Assign(value);
  Changed(true);
}

void TskTitleBarItem::SetFontData(TskFontData* value) {
  if (!value || value == FFontData.get()) return;
  // The settings are copied one by one into the item's own object, which stays bound to the form's
  // window; replacing the object would lose that tie.
  FFontData->SetFont(value->Font());
  FFontData->SetGlowColor(value->GlowColor());
  FFontData->SetGlowSize(value->GlowSize());
  for (int i = usColor; i <= usStyle; ++i) FFontData->SetUseSys(i, value->GetUseSys(i));
}

void TskTitleBarItem::SetDown(bool value) {
  FDown = value;
  // State is set before Changed, so that the repaint already sees it. Releasing an item whose menu
  // is open does not make it look normal, since SetState and GetState both hold it at 2.
  SetState(value ? 2 : 0);
  Changed(false);
}

void TskTitleBarItem::SetGroup(int value) {
  FGroup = value;
  Changed(false);
}

// The index must be 0 to 3, as it goes unchecked into the array. Only the normal image leads to a
// new measuring.
void TskTitleBarItem::SetImageIndex(int index, int value) {
  // A new picture of a pressed item is shown normal: the press it showed is over.
  if (State == 2) State = 0;
  if (FImageIndex[index] == value) return;
  FImageIndex[index] = value;
  Changed(index == iiNormal);
}

void TskTitleBarItem::SetSkinSection(const AnsiString& value) {
  if (FSkinSection == value) return;
  FSkinSection = value;
  // The handler runs before the repaint message, so whatever it resolves for the new section is in
  // place when the title is painted.
  NotifySectionChange();
  Changed(false);
}

void TskTitleBarItem::NotifySectionChange() {
  if (OnSectionChange) OnSectionChange(this);
}

void TskTitleBarItem::Changed(bool recalc) {
  TForm* form = TitleForm();
  // While the form loads, values are only stored; the bar's Loaded measures the automatically
  // sized items afterwards.
  if (!form || form->ComponentState().Contains(csLoading)) return;
  if (recalc && FAutoSize) CalcSize(false);
  // The fade shows a picture of the old look.
  if (Animation) Animation->DropPicture();
  // Asking for Handle alone would create the window just to repaint it. SendMessageW returns only
  // after the form has handled the message, so the item must be consistent by now.
  if (form->HandleAllocated())
    SendMessageW(form->Handle(), SkinCommandMessage, SkinCommandParam(CmdTitleBarChanged), 1);
}

void TskTitleBarItem::AssignTo(TPersistent* dest) {
  auto* item = dynamic_cast<TskTitleBarItem*>(dest);
  if (!item) return TCollectionItem::AssignTo(dest);
  // Going through the setters lets the target measure and repaint itself, possibly several times
  // in one assignment.
  item->SetAutoSize(FAutoSize);
  item->SetAlign(FAlign);
  item->SetCaption(FCaption);
  item->SetEnabled(FEnabled);
  item->SetGlyph(FGlyph.get());
  item->SetGroup(FGroup);
  item->SetHint(FHint);
  item->SetImageIndex(iiNormal, ImageIndex());
  item->SetName(FName);
  item->SetNumGlyphs(FNumGlyphs);
  item->SetStyle(FStyle);
  item->SetVisible(FVisible);
  item->OnMouseDown = OnMouseDown;
  item->OnMouseUp = OnMouseUp;
}

// A hot item (State 1) that is Down reports 2 and is hot again once released, unless State was
// changed meanwhile.
int TskTitleBarItem::GetState() const { return MenuShown || FDown ? 2 : State; }

void TskTitleBarItem::SetState(int value) {
  // While the menu shows, a differing value is stored as 2: leaving a hot item with SetState(0)
  // turns State from 1 to 2. Nothing is repainted here; that is left to the caller, as in SetDown.
  if (value != State) State = MenuShown ? 2 : value;
}

}  // namespace tk
