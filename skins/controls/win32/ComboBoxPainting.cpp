// The combo box handler's painting: the drop-down button over the face, the item text beside it, and the
// face of a CBS_SIMPLE box.
#include "skins/controls/win32/ComboBoxWnd.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/SystemFonts.h"
#include "skins/controls/win32/WindowText.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"

namespace tk {

namespace {

// Paints the parts of a combo box that come from the skin. The cache holds the face without its
// button: PaintButton composes the button on a copy and sends just that rectangle to the target
// DC, so a change of state never needs the face rendered again. PaintItemText writes into the
// cache itself and serves printing, where the text has to be part of the picture. PaintSimpleFace
// replaces the whole-window face for a CBS_SIMPLE box and leaves the cache lower than the window.
constexpr int kComboTextInset = 3;
constexpr int kSimpleFaceExtra = 8;  // the simple face is its edit's item height and this much

const TsMaskData* ComboGlyphOf(TsSkinManager* manager) {
  return manager ? manager->Model().MaskOrNil(manager->Model().ConstIndexes.ComboGlyphMask) : nullptr;
}

WideString ComboItemText(HWND combo) {
  // With nothing selected the answer is CB_ERR, which is negative, and the window's own text is
  // used, such as what was typed into the edit.
  const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (selected < 0) return ReadWindowText(combo);
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(selected), 0);
  if (length <= 0) return WideString();
  // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes: a text of 3
  // characters needs a buffer of 4 and is cut back to 3 afterwards.
  WideString text(size_t(length) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(text.data()));
  text.resize(size_t(length));
  return text;
}

}  // namespace

// The two low style bits form a number, not flags: simple is 1, drop-down 2, drop-down list 3.
// They must be compared whole, since a drop-down list has the simple bit set too.
bool TskComboBoxWnd::IsSimple() const { return (GetWindowLongPtrW(HandledWnd, GWL_STYLE) & 3) == CBS_SIMPLE; }

bool TskComboBoxWnd::IsOwnerDrawn() const {
  return GetWindowLongPtrW(HandledWnd, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
}

void TskComboBoxWnd::GetButtonRect(TRect& Rect) {
  RECT window{};
  GetWindowRect(HandledWnd, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  // The CBS_DROPDOWN bit is set in both drop-down kinds (2 and 3) but not in CBS_SIMPLE (1), so a
  // single test gives the simple box a width of 0.
  const int width =
      (GetWindowLongPtrW(HandledWnd, GWL_STYLE) & CBS_DROPDOWN) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  // A 200 by 24 box with 17 pixel scroll bars gets a button from 181 to 198 across and from 2 to
  // 22 down.
  const int left = (GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_RTLREADING) ? 2 : w - width - 2;
  Rect = tk::Rect(left, 2, left + width, h - 2);
}

int TskComboBoxWnd::GetComboGlyphHeight() {
  const TsMaskData* glyph = ComboGlyphOf(SkinData->GetSkinManager());
  return glyph ? MaskStateHeight(*glyph) : 16;
}

void TskComboBoxWnd::PaintButton(HDC dc) {
  TBitmap* cache = SkinData->CacheBitmap.get();
  TsSkinManager* manager = SkinData->GetSkinManager();
  TRect button;
  GetButtonRect(button);
  // The rectangle of a CBS_SIMPLE box is empty, so nothing is drawn for it.
  if (!cache || !manager || IsRectEmpty(button)) return;
  int state = 0;
  // An open list outranks the hot state: the button stays pressed (2) while the list is visible,
  // wherever the mouse is.
  if (ListWnd && IsWindowVisible(ListWnd))
    state = 2;
  else if (SkinData->IsHot() || (DefaultManager && DefaultManager->HotControl == HandledWnd))
    state = 1;
  // Drawn on a copy because the cache must keep the bare face; otherwise each state would be
  // blended over the button drawn before it.
  TOwned<TBitmap> face = CreateBmp32(cache->Width(), cache->Height());
  BitBlt(face->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
         SRCCOPY);
  const TsBackgroundCache behind = MakeBackgroundCache(cache, 0, 0);
  const TsConstIndexes& indexes = manager->Model().ConstIndexes;
  if (indexes.ComboBtn >= 0)
    PaintSectionItem(indexes.ComboBtn, "COMBOBTN", behind, indexes.ComboBtnBgHot, indexes.ComboBtnBg, manager,
                     face.get(), TPoint{}, button, state);
  if (const TsMaskData* glyph = ComboGlyphOf(manager)) {
    // Centred across the button but down the whole cache: a 9 wide glyph in the button from 181 to
    // 198 starts at 181 + 8 / 2 = 185.
    const TPoint at{button.Left + (RectWidth(button) - MaskStateWidth(*glyph)) / 2,
                    (cache->Height() - GetComboGlyphHeight()) / 2};
    DrawMaskGlyph(face.get(), at, state, MakeBackgroundCache(face.get(), 0, 0), *glyph, 1);
  }
  BitBlt(dc, button.Left, button.Top, RectWidth(button), RectHeight(button), face->Canvas()->Handle(),
         button.Left, button.Top, SRCCOPY);
}

void TskComboBoxWnd::RepaintButton() {
  // The button's rectangle is in window coordinates, which a client DC would shift by the frame.
  HDC dc = GetWindowDC(HandledWnd);
  PaintButton(dc);
  ReleaseDC(HandledWnd, dc);
}

void TskComboBoxWnd::RepaintControl() {
  // Only a box with a toolkit control is repainted whole; for a foreign window this does nothing.
  if (!SkinData->OwnerControl) return;
  InvalidateRect(HandledWnd, nullptr, TRUE);
  UpdateWindow(HandledWnd);
}

void TskComboBoxWnd::PaintItemText() {
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return;
  SelectWindowFont(this);
  TRect button;
  GetButtonRect(button);
  const int w = cache->Width(), h = cache->Height();
  // The text runs from the inset to the button: in the 200 by 24 box from 3 to 181 across and from
  // 3 to 21 down. Reading right to left, it starts at the button's right edge instead.
  TRect text = Rect(kComboTextInset, kComboTextInset, button.Left, h - kComboTextInset);
  if (GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_RTLREADING)
    text = Rect(button.Right, kComboTextInset, w - kComboTextInset, h - kComboTextInset);
  if (IsRectEmpty(text)) return;
  HDC dc = cache->Canvas()->Handle();
  const bool dropDownList = (GetWindowLongPtrW(HandledWnd, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
  // A toolkit control's own font colour wins. A foreign window takes the section's normal colour,
  // or the system's window text colour without a section.
  TColor color = SkinData->OwnerControl ? SkinData->OwnerControl->Font()->Color() : TColor(clWindowText);
  if (!SkinData->OwnerControl)
    if (const TsGeneralData* section = SkinData->Section()) color = TColor(section->Props[0].FontColor[0]);
  // Only a drop-down list shows its selection on the face; the other kinds have an edit, which
  // takes the focus in the box's place.
  if (dropDownList && GetFocus() == HandledWnd) {
    FillRectSolid(dc, text, clHighlight);
    color = clHighlightText;
    const RECT focus{text.Left, text.Top, text.Right, text.Bottom};
    DrawFocusRect(dc, &focus);
  }
  // One pixel right and down keeps a drop-down list's text off the line of the focus rectangle.
  const int shift = dropDownList ? 1 : 0;
  const WideString item = ComboItemText(HandledWnd);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(color));
  const RECT clip{text.Left, text.Top, text.Right, text.Bottom};
  ExtTextOutW(dc, text.Left + shift, text.Top + shift, ETO_CLIPPED, &clip,
              reinterpret_cast<LPCWSTR>(item.c_str()), UINT(item.length()), nullptr);
}

void TskComboBoxWnd::PaintSimpleFace() {
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  TBitmap* cache = SkinData->CacheBitmap.get();
  // WPARAM(-1) asks for the height of the selection field rather than of a list item; a field of
  // 16 gives a face of 24.
  const int height = int(SendMessageW(HandledWnd, CB_GETITEMHEIGHT, WPARAM(-1), 0)) + kSimpleFaceExtra;
  cache->SetSize(WindowSize.X, height);
  const TRect face = Rect(0, 0, WindowSize.X, height);
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TColor border = manager ? TColor(manager->CommonSkinData().BorderColor) : TColor(clFuchsia);
  // clFuchsia means that there is no border colour. A dialog's box with a real one gets a plain
  // window-coloured face with a one pixel frame, and the section is not painted.
  if (InDialogMode && border != TColor(clFuchsia)) {
    HDC dc = cache->Canvas()->Handle();
    FillRectSolid(dc, face, clWindow);
    FillFrameDC(dc, face, 1, border, 1, 1, 1);
    SkinData->BackgroundChanged = false;
    return;
  }
  PaintSkinDataItem(SkinData, behind, true, cache, PosInParent, face, SkinData->IsHot() ? 1 : 0);
  // The simple face is the cache now: the whole-window face must not be painted over it.
  SkinData->BackgroundChanged = false;
}

}  // namespace tk
