// The foreign tool-bar handler: its messages, its face and its buttons.
#include "skins/controls/win32/ToolBarWnd.h"

#include <commctrl.h>

#include <algorithm>

#include "skins/controls/win32/CornerRepair.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/SystemFonts.h"
#include "skins/controls/win32/WindowFace.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Paints a native tool bar from skin sections, asking the control by message for its buttons'
// rectangles, states, images and texts. Render keeps the bare face, sized to the whole window, in
// SkinData's cache and rebuilds it only while BackgroundChanged is set. PaintClient copies that
// face, lets DrawButton add the buttons to the copy and shows the client part; PaintFrame shows
// the border strips from the same cache. Both call Render first, because the cache, ClientArea and
// FrameWidth they work with are set there.
TK_IMPLEMENT_CLASS(TskToolBarWnd, TskMainWnd)

namespace {
// DT_END_ELLIPSIS, DT_WORDBREAK, DT_VCENTER and DT_CENTER.
constexpr UINT kOneLineText = 0x8015;
constexpr UINT kLineOfTwo = DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
// A disabled button keeps 40 % of its own look over the bar's face.
constexpr double kDisabledButtonFactor = 0.4;
}  // namespace

// Runs of spaces count as one break, since an empty piece between two spaces is not kept. "Save
// all open files" becomes "Save all" and "open files"; "Print this page" becomes "Print" and "this
// page".
std::vector<WideString> ToolButtonTextLines(const WideString& text) {
  std::vector<WideString> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(u' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  // Up to two words come back as the text stands, with its own spaces; only the joined lines below
  // are respaced.
  if (words.size() <= 2) return {text};
  const auto join = [&](std::size_t from, std::size_t to) {
    WideString line;
    for (std::size_t i = from; i < to; ++i) line += (i > from ? u" " : u"") + words[i];
    return line;
  };
  return {join(0, words.size() - 2), join(words.size() - 2, words.size())};
}

void TskToolBarWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      // The face is marked stale before the inherited handler runs, so a paint set off in there
      // already renders anew. The border is not part of the client paint and gets its own
      // WM_NCPAINT afterwards, which leads to PaintFrame.
      SkinData->BackgroundChanged = true;
      TskMainWnd::WndProc(Message);
      SendMessageW(HandledWnd, WM_NCPAINT, 0, 0);
      return;
    case WM_PAINT:
      if (!IsWindowVisible(HandledWnd)) break;
      PaintClient(Message);
      return;
    case WM_ERASEBKGND:
      // A nonzero answer tells the system the background is done; PaintClient brings it along with
      // the buttons, so erasing first would only flicker.
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      PaintFrame(nullptr);
      Message.Result = 0;
      return;
    case WM_PRINT: {
      auto dc = reinterpret_cast<HDC>(Message.WParam);
      {
        // PaintClient draws in client coordinates, PaintFrame in window coordinates, so the scope
        // must end before the frame is drawn into the same DC.
        TClientPrintScope client(dc, HandledWnd);
        PaintClient(Message);
      }
      PaintFrame(dc);
      return;
    }
  }
  TskMainWnd::WndProc(Message);
}

bool TskToolBarWnd::Updating() {
  const HWND parent = GetParent(HandledWnd);
  // A parent that answers 1 settles the matter, and CheckUpdating is then not called.
  SkinData->IsUpdating =
      (parent && SendSkinCommand(parent, CmdIsUpdating, 0) == 1) || SkinData->CheckUpdating();
  return SkinData->IsUpdating;
}

void TskToolBarWnd::Render() {
  UpdateWndGeometry(this);
  if (!SkinData->BackgroundChanged) return;
  RECT client{};
  GetClientRect(HandledWnd, &client);
  ClientArea = TRect{client.left, client.top, client.right, client.bottom};
  PaintWindowToCache(SkinData, HandledWnd, /*borderOnly=*/false);
  PaintParentUnderCorners(SkinData, 0, this);
  // A window 30 high with a client area 26 high gives 2. PaintClient and DrawButton use this width
  // for the left edge as well as the top.
  FrameWidth = (WindowSize.Y - RectHeight(ClientArea)) / 2;
  SkinData->BackgroundChanged = false;
}

void TskToolBarWnd::PaintClient(TMessage& Message) {
  PAINTSTRUCT ps{};
  const bool painting = Message.Msg == WM_PAINT;
  if (painting) BeginPaint(HandledWnd, &ps);
  // Ends the paint on the early returns too. BeginPaint has already validated the update region,
  // so a paint skipped while updating does not come back as an endless run of WM_PAINT.
  ScopeGuard done([&] {
    if (painting) EndPaint(HandledWnd, &ps);
  });
  Message.Result = 0;
  if (Updating()) return;
  Render();
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return;
  SelectWindowFont(this);
  // Buttons go onto a copy so that the cache stays the bare face: DrawButton reads each button's
  // background from it, and a button that changes state needs no new render.
  TOwned<TBitmap> target = CreateBmp32(cache->Width(), cache->Height());
  BitBlt(target->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
         SRCCOPY);
  const int count = int(SendMessageW(HandledWnd, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) DrawButton(target.get(), i);
  // A DC passed in wParam stays its sender's; one from GetDC must be released. With a 200 by 30
  // cache and FrameWidth 2, the 196 by 26 pixels from (2, 2) land at the client origin.
  HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : GetDC(HandledWnd);
  BitBlt(dc, 0, 0, cache->Width() - 2 * FrameWidth, cache->Height() - 2 * FrameWidth,
         target->Canvas()->Handle(), FrameWidth, FrameWidth, SRCCOPY);
  if (!Message.WParam) ReleaseDC(HandledWnd, dc);
}

void TskToolBarWnd::PaintFrame(HDC dc) {
  if (!(GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) || Updating()) return;
  Render();
  const bool taken = !dc;
  if (taken) dc = GetWindowDC(HandledWnd);
  CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), 0, 0,
                   (WindowSize.X - RectWidth(ClientArea)) / 2);
  if (taken) ReleaseDC(HandledWnd, dc);
}

void TskToolBarWnd::DrawButton(TBitmap* target, int index) {
  RECT item{};
  TBBUTTON button{};
  if (!SendMessageW(HandledWnd, TB_GETITEMRECT, index, LPARAM(&item)) ||
      !SendMessageW(HandledWnd, TB_GETBUTTON, index, LPARAM(&button)))
    return;
  TRect r{item.left, item.top, item.right, item.bottom};
  // The control answers in client coordinates, while the cache and its copy start at the window's
  // corner.
  OffsetRect(r, FrameWidth, FrameWidth);
  if (button.fsStyle & TBSTYLE_SEP) return DrawSeparator(target, r);
  if (IsRectEmpty(r)) return;
  int state = 0;
  if (!(button.fsState & TBSTATE_ENABLED)) {
    state = 0;
  } else if (button.fsState & TBSTATE_PRESSED) {
    state = 2;
  } else {
    // The comparison is made in screen coordinates, from the button's unshifted client origin,
    // because ClientToScreen already accounts for the frame. Only the size is taken from the
    // shifted rectangle.
    POINT cursor{};
    GetCursorPos(&cursor);
    POINT origin{item.left, item.top};
    ClientToScreen(HandledWnd, &origin);
    state =
        PtInRect(Bounds(origin.x, origin.y, RectWidth(r), RectHeight(r)), TPoint{cursor.x, cursor.y}) ? 1 : 0;
  }
  TsSkinManager* manager = SkinData->GetSkinManager();
  TBitmap* cache = SkinData->CacheBitmap.get();
  TOwned<TBitmap> face = CreateBmp32(RectWidth(r), RectHeight(r));
  BitBlt(face->Canvas()->Handle(), 0, 0, face->Width(), face->Height(), cache->Canvas()->Handle(), r.Left,
         r.Top, SRCCOPY);
  const int section = manager->Model().GetSectionIndex("TOOLBUTTON");
  PaintSectionItem(section, "TOOLBUTTON", MakeBackgroundCache(cache, 0, 0), -1, -1, manager, face.get(),
                   TPoint{r.Left, r.Top}, Rect(0, 0, face->Width(), face->Height()), state);
  const int imageHeight =
      DrawButtonImage(face.get(), button.iBitmap, state == 2, button.fsStyle & BTNS_WHOLEDROPDOWN);
  const int pressed = state == 2 ? 1 : 0;
  // The image starts 4 pixels down, so the text begins right under it: a 16-pixel image gives 20,
  // or 21 when pressed, as the image moves down too. Without an image the text starts at 2.
  DrawButtonText(face.get(), button.idCommand, imageHeight ? imageHeight + 4 + pressed : 2, state);
  // The fade comes after image and text so that it covers both, and it mixes with the cache, which
  // still shows the bar without its buttons.
  if (!(button.fsState & TBSTATE_ENABLED))
    BlendBitmapRect(face.get(), 0, 0, cache, Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1),
                    kDisabledButtonFactor, clFuchsia);
  BitBlt(target->Canvas()->Handle(), r.Left, r.Top, face->Width(), face->Height(), face->Canvas()->Handle(),
         0, 0, SRCCOPY);
}

void TskToolBarWnd::DrawSeparator(TBitmap* target, const TRect& r) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  const int section = model.GetSectionIndex("DIVIDER");
  // A skin without the section or its border mask leaves the separator as a bare gap.
  if (section < 0 || model.GetMaskIndex("DIVIDER", "BORDERSMASK") < 0) return;
  // A separator 8 wide at 100 gets a divider from 103 to 107. One no more than 4 high has nothing
  // left after the 2-pixel margins and is skipped.
  const int left = r.Left + RectWidth(r) / 2 - 1;
  const TRect divider{left, r.Top + 2, left + 4, r.Bottom - 2};
  if (IsRectEmpty(divider)) return;
  PaintSectionItem(section, "DIVIDER", MakeBackgroundCache(SkinData->CacheBitmap.get(), 0, 0), -1, -1,
                   manager, target, TPoint{0, 0}, divider, 0);
}

int TskToolBarWnd::DrawButtonImage(TBitmap* button, int image, bool pressed, bool wholeDropDown) {
  int width = button->Width();
  if (wholeDropDown) {
    TsSkinManager* manager = SkinData->GetSkinManager();
    if (const TsMaskData* arrow = manager->Model().MaskOrNil(manager->Model().ConstIndexes.ArrowBottom)) {
      // The arrow stands 2 pixels from the right edge, and the image is centred in what remains.
      // In a button 40 wide, an arrow 7 wide starts at 31 and a 16-pixel image at (31 - 16) / 2 =
      // 7.
      const int w = MaskStateWidth(*arrow), h = MaskStateHeight(*arrow);
      DrawMaskGlyph(button, TPoint{button->Width() - 2 - w, (button->Height() - h) / 2}, 0,
                    TsBackgroundCache{}, *arrow, 1);
      width -= w + 2;
    }
  }
  // The tool bar names no image with a negative index (I_IMAGENONE); 0 is its list's first image.
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(HandledWnd, TB_GETIMAGELIST, 0, 0));
  int w = 0, h = 0;
  if (image < 0 || !images || !ImageList_GetIconSize(images, &w, &h)) return 0;
  const int shift = pressed ? 1 : 0;
  ImageList_Draw(images, image, button->Canvas()->Handle(), (width - w) / 2 + shift, 4 + shift,
                 ILD_TRANSPARENT);
  return h;
}

void TskToolBarWnd::DrawButtonText(TBitmap* button, int command, int top, int state) {
  // The length first: the message has no buffer size.
  const LRESULT length = SendMessageW(HandledWnd, TB_GETBUTTONTEXTW, command, 0);
  if (length <= 0) return;
  // One place more for the terminating null. The resize below cuts it off again and turns a
  // failing answer of -1 into an empty text.
  WideString text(std::size_t(length) + 1, u'\0');
  const LRESULT got = SendMessageW(HandledWnd, TB_GETBUTTONTEXTW, command, LPARAM(text.data()));
  text.resize(std::size_t(std::clamp<LRESULT>(got, 0, length)));
  if (text.empty()) return;
  TCanvas* canvas = button->Canvas();
  HDC dc = canvas->Handle();
  // The tool bar's font, which the cache's canvas took for this paint.
  canvas->Font()->Assign(SkinData->CacheBitmap->Canvas()->Font());
  // GetTextMetricsW below measures whatever font this DC holds, so the button font has to be
  // selected before the line height is asked.
  SelectObject(dc, canvas->Font()->Handle());
  SetBkMode(dc, TRANSPARENT);
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsGeneralData* own = SkinData->Section();
  // The bar's own section writes the text only in state 0 and with GiveOwnFont set; hot and
  // pressed buttons take the font of "TOOLBUTTON".
  const int section = own && own->GiveOwnFont && state == 0 ? SkinData->SectionIndex
                                                            : manager->Model().GetSectionIndex("TOOLBUTTON");
  const bool enabled = true;  // a disabled button fades whole
  const int pressed = state == 2 ? 1 : 0;
  const TRect area{2 + pressed, top, button->Width() - 2 + pressed, button->Height() - 2 + pressed};
  const std::vector<WideString> lines = ToolButtonTextLines(text);
  if (lines.size() == 1) {
    WriteSectionText(canvas, lines[0], enabled, area, kOneLineText, section, state == 1, manager);
    return;
  }
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // With 13-pixel text starting at 20, a button 40 high leaves 18 pixels, less than the 26 needed,
  // and gets one line. A button 50 high leaves 28 and gets lines at 20 and 33.
  if (RectHeight(area) < 2 * metrics.tmHeight) {
    // A button sized for one row of text would lose the second line: the whole text goes on one.
    WriteSectionText(canvas, text, enabled, area, kLineOfTwo | DT_VCENTER, section, state == 1, manager);
    return;
  }
  const TRect first{area.Left, area.Top, area.Right, area.Top + metrics.tmHeight};
  WriteSectionText(canvas, lines[0], enabled, first, kLineOfTwo, section, state == 1, manager);
  WriteSectionText(canvas, lines[1], enabled, TRect{area.Left, first.Bottom, area.Right, area.Bottom},
                   kLineOfTwo, section, state == 1, manager);
}

}  // namespace tk
