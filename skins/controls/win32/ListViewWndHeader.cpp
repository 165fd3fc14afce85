// The list-view handler's header: its messages while hooked, and its columns painted from the skin.
#include <algorithm>
#include <vector>

#include "skins/controls/win32/ListViewWnd.h"
#include "skins/controls/win32/SystemFonts.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/platform/win32/Win32.h"

// After the system header it needs.
#include <commctrl.h>

namespace tk {

namespace {

constexpr int kReportStyle = 3;
// Differs from the -1 that HotColumn and PressedColumn hold for none, so the area right of the
// last column never compares equal to them and stays in state 0.
constexpr int kNoColumn = -2;
constexpr UINT kHeaderItemMask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE | HDI_ORDER;
// Room for 128 characters and the terminating zero; longer header text is cut.
constexpr int kHeaderTextChars = 129;
constexpr UINT kHeaderTextFormat = DT_END_ELLIPSIS | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;

// What one column shows, as the header answers it.
struct THeaderColumn {
  WideString Text;
  // HDF_ flags: alignment, sort arrow, and whether the column has a text or an image.
  int Format = 0;
  // Index into the list's small image list.
  int Image = 0;
};

// `column` is the header's item index, not a display position. If the header does not answer, the
// result is an empty text with no flags, which paints as a bare face.
THeaderColumn ReadHeaderColumn(HWND header, int column) {
  wchar_t text[kHeaderTextChars] = {};
  HDITEMW item{};
  item.mask = kHeaderItemMask;
  item.pszText = text;
  item.cchTextMax = kHeaderTextChars;
  THeaderColumn result;
  if (!SendMessageW(header, HDM_GETITEMW, WPARAM(column), LPARAM(&item))) return result;
  // Ends the text inside the buffer even if the answer filled it completely.
  text[kHeaderTextChars - 1] = 0;
  result.Text = WideString(reinterpret_cast<const char16_t*>(text));
  result.Format = item.fmt;
  result.Image = item.iImage;
  return result;
}

// The signed point of a mouse message.
TPoint PointOfLParam(LPARAM lParam) { return Point(short(LOWORD(lParam)), short(HIWORD(lParam))); }

}  // namespace

// Takes over painting and mouse tracking only in report style with an active skin; otherwise
// messages go straight to the header's own procedure. Cases that break do their extra work first
// and then pass the message on, while those that return have set the result themselves.
void TskListViewWnd::HeaderWndProc(TMessage& Message) {
  if (Message.Msg == WM_NCDESTROY) {
    // Must come before UnhookHeader, which clears the window and the saved procedure that
    // PassToHeader calls through.
    Message.Result = PassToHeader(Message);
    // The header is gone: its handler lets go of a window that no longer exists.
    UnhookHeader();
    return;
  }
  if (GetViewStyle() != kReportStyle || !SkinData->IsSkinned(true)) {
    Message.Result = PassToHeader(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
      // WM_PRINTCLIENT brings its DC in wParam. A WM_PAINT with 0 there makes PaintHeader use
      // BeginPaint and EndPaint, which also validates the update region.
      PaintHeader(HDC(Message.WParam));
      Message.Result = 0;
      return;
    case WM_ERASEBKGND:
      // Nothing is erased, because PaintHeader covers the columns and the rest of the client area
      // itself.
      Message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGING:
      if (IsWindowVisible(HandledWnd)) SendMessageW(HandledWnd, WM_NCPAINT, 1, 0);
      break;
    case WM_NCHITTEST:
      HeaderHitTest(Message);
      return;
    case WM_LBUTTONUP:
      PressedColumn = -1;
      break;
    case WM_LBUTTONDOWN:
      HeaderButtonDown(Message);
      return;
  }
  Message.Result = PassToHeader(Message);
}

// The point is in screen coordinates here. The display position found is turned into a column
// index, since HotColumn is compared with indices when painting; the header is invalidated only
// when that index changes, not on every mouse move.
void TskListViewWnd::HeaderHitTest(TMessage& Message) {
  Message.Result = PassToHeader(Message);
  const int position = HeaderColumnAt(PointOfLParam(Message.LParam));
  const int column = position >= 0 ? HeaderIndexAt(position) : -1;
  if (column == HotColumn) return;
  HotColumn = column;
  RepaintHeader();
}

void TskListViewWnd::HeaderButtonDown(TMessage& Message) {
  Message.Result = PassToHeader(Message);
  HDHITTESTINFO hit{};
  // Unlike the hit test's point, this one is already in the header's client coordinates.
  // HDM_HITTEST answers an item index, or -1 outside the items, so no translation from a display
  // position is needed.
  const TPoint at = PointOfLParam(Message.LParam);
  hit.pt = POINT{at.X, at.Y};
  const int column = int(SendMessageW(HeaderWnd, HDM_HITTEST, 0, LPARAM(&hit)));
  // A press on a divider resizes; no column looks pressed.
  PressedColumn = hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN) ? -1 : column;
  RepaintHeader();
}

// Only a header with HDS_DRAGDROP is asked for its order; otherwise position and index are taken
// as equal. With the order array {2, 0, 1}, position 0 gives column 2. A position out of range, or
// a failed request, gives the position back unchanged.
int TskListViewWnd::HeaderIndexAt(int Position) {
  if (!(GetWindowLongPtrW(HeaderWnd, GWL_STYLE) & HDS_DRAGDROP)) return Position;
  const int count = int(SendMessageW(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
  if (Position < 0 || Position >= count) return Position;
  std::vector<int> order(size_t(count), 0);
  if (!SendMessageW(HeaderWnd, HDM_GETORDERARRAY, WPARAM(count), LPARAM(order.data()))) return Position;
  return order[size_t(Position)];
}

// HDM_GETITEMRECT wants an item index, hence the translation. A failure gives an empty rectangle,
// which callers can use unchecked: it holds no point, adds no width and is not painted.
TRect TskListViewWnd::GetHeaderItemRect(int Position) {
  RECT r{};
  if (!HeaderWnd || !SendMessageW(HeaderWnd, HDM_GETITEMRECT, WPARAM(HeaderIndexAt(Position)), LPARAM(&r)))
    return TRect{};
  return Rect(r.left, r.top, r.right, r.bottom);
}

int TskListViewWnd::HeaderColumnAt(TPoint ScreenPoint) {
  if (!HeaderWnd) return kNoColumn;
  POINT p{ScreenPoint.X, ScreenPoint.Y};
  ScreenToClient(HeaderWnd, &p);
  const int count = int(SendMessageW(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
  for (int position = 0; position < count; ++position) {
    const TRect r = GetHeaderItemRect(position);
    if (PtInRect(r, Point(p.x, p.y))) return position;
  }
  return kNoColumn;
}

int TskListViewWnd::GetColumnsWidth() {
  if (!HeaderWnd) return 0;
  const int count = int(SendMessageW(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
  int width = 0;
  for (int position = 0; position < count; ++position) width += RectWidth(GetHeaderItemRect(position));
  return width;
}

// Paints in display order and remembers the furthest right edge, so that the remainder can be
// filled afterwards. BeginPaint and EndPaint are paired only when no DC was given; a caller's DC
// is left for the caller to end.
void TskListViewWnd::PaintHeader(HDC DC) {
  if (!HeaderWnd || GetViewStyle() != kReportStyle) return;
  PAINTSTRUCT ps{};
  HDC dc = DC ? DC : BeginPaint(HeaderWnd, &ps);
  const int count = int(SendMessageW(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
  int right = 0;
  for (int position = 0; position < count; ++position) {
    const TRect r = GetHeaderItemRect(position);
    right = std::max<int>(right, r.Right);
    if (!IsRectEmpty(r)) PaintHeaderSection(r, HeaderIndexAt(position), dc);
  }
  RECT client{};
  GetClientRect(HeaderWnd, &client);
  // With columns ending at 300 in a client area 400 wide, 300 to 400 is painted as a face without
  // text.
  if (right < client.right) PaintHeaderSection(Rect(right, 0, client.right, client.bottom), kNoColumn, dc);
  if (!DC) EndPaint(HeaderWnd, &ps);
}

// Composes the column in a bitmap of its own size and copies it in one step, so text or a glyph
// too wide for the column cannot spill into its neighbour.
void TskListViewWnd::PaintHeaderSection(const TRect& R, int Column, HDC DC) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  if (!manager || IsRectEmpty(R)) return;
  const int w = RectWidth(R), h = RectHeight(R);
  // 0 normal, 1 hot, 2 pressed. While a column is pressed, no other one looks hot.
  int state = 0;
  if (PressedColumn >= 0)
    state = Column == PressedColumn ? 2 : 0;
  else if (Column == HotColumn)
    state = 1;
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  const TColor behind = SkinData->OwnerControl ? SkinData->OwnerControl->Color() : clWindow;
  FillRectSolid(bmp->Canvas()->Handle(), Rect(0, 0, w, h), behind);
  const HDC canvasDC = bmp->Canvas()->Handle();
  // The section index answered here is needed again for the text colours.
  const int section = PaintNamedSectionItem(bmp.get(), "COLHEADER", "BUTTON", canvasDC,
                                            SkinData->OwnerControl, Rect(0, 0, w, h), manager, state);
  SelectControlFont(bmp->Canvas(), nullptr, HandledWnd);
  SetBkMode(canvasDC, TRANSPARENT);
  if (Column >= 0) PaintHeaderColumn(bmp.get(), Column, section, state);
  HDC target = DC ? DC : GetDC(HeaderWnd);
  BitBlt(target, R.Left, R.Top, w, h, canvasDC, 0, 0, SRCCOPY);
  if (!DC) ReleaseDC(HeaderWnd, target);
}

// Lays out image, text and sort glyph from left to right as one group. The manager must exist,
// which PaintHeaderSection has checked.
void TskListViewWnd::PaintHeaderColumn(TBitmap* bmp, int Column, int Section, int State) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  const THeaderColumn column = ReadHeaderColumn(HeaderWnd, Column);
  // For a bitmap 100 wide, a 16-pixel image and text 40 wide without a glyph: imageWidth is 20 and
  // textWidth 45, so centred text starts at (100 - 20 - 45) / 2 + 20 = 37, ends at 82, and its
  // image is drawn at 17. Right-aligned text starts at 96 - 45 = 51.
  TRect textRect = Rect(4, 1, bmp->Width() - 4, bmp->Height() - 1);
  // The column's image: room for one whenever the list has small images and the column shows an image
  // or a text.
  const auto images = HIMAGELIST(SendMessageW(HandledWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  int imageWidth = 0, imageHeight = 0;
  if (images && (column.Format & (HDF_IMAGE | HDF_STRING))) {
    ImageList_GetIconSize(images, &imageWidth, &imageHeight);
    imageWidth += 4;
  }
  const char* glyphSection = column.Format & HDF_SORTDOWN ? "SCROLLBTNBOTTOM"
                             : column.Format & HDF_SORTUP ? "SCROLLBTNTOP"
                                                          : nullptr;
  const int glyph = glyphSection ? model.GetMaskIndex(glyphSection, "GLYPHMASK") : -1;
  const TsMaskData* glyphMask = model.MaskOrNil(glyph);
  const int glyphWidth = glyphMask ? MaskStateWidth(*glyphMask) + 6 : 0;
  TCanvas* canvas = bmp->Canvas();
  SIZE extent{};
  GetTextExtentPoint32W(canvas->Handle(), reinterpret_cast<const wchar_t*>(column.Text.c_str()),
                        int(column.Text.size()), &extent);
  const int textWidth = extent.cx + 5;
  if (column.Format & HDF_RIGHT)
    textRect.Left = std::max<int>(textRect.Left, textRect.Right - glyphWidth - textWidth);
  else if (column.Format & HDF_CENTER)
    textRect.Left =
        std::max<int>(textRect.Left, (bmp->Width() - imageWidth - textWidth - glyphWidth) / 2 + imageWidth);
  else
    textRect.Left += imageWidth;
  // Text wider than the column stops at the right margin, where DT_END_ELLIPSIS shortens it.
  textRect.Right = std::min<int>(textRect.Right, textRect.Left + textWidth);
  if (glyphMask) {
    // Six pixels right of the text, whose width counts five pixels of room.
    const TPoint at = Point(textRect.Left + textWidth + 1, (bmp->Height() - MaskStateHeight(*glyphMask)) / 2);
    DrawMaskGlyph(bmp, at, State, TsBackgroundCache{}, *glyphMask, 1);
  }
  const bool pressed = State == 2;
  // Shifted only after the glyph is drawn, so the glyph stays put while the text moves. The image
  // follows sideways through textRect.Left and gets its downward pixel separately.
  if (pressed) OffsetRect(textRect, 1, 1);
  const bool enabled = IsWindowEnabled(HandledWnd);
  // Hot and pressed columns share the same text colours; the list's enabled state, not the
  // header's, decides the disabled look.
  WriteSectionText(canvas, column.Text, enabled, textRect, kHeaderTextFormat, Section, State != 0, manager);
  if (images && column.Image > 0 && imageWidth > 0)
    ImageList_Draw(images, column.Image, canvas->Handle(), textRect.Left - imageWidth,
                   (bmp->Height() - imageHeight) / 2 + (pressed ? 1 : 0), enabled ? ILD_NORMAL : ILD_BLEND50);
}

}  // namespace tk
