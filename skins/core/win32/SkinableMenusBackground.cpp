// The cached backgrounds of open popups: built whole (border, icon column, extra line), found again by
// their first item or their window, and the popup window's region cut from the border's holes.
#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/BorderHoleRects.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/MenuItemKinds.h"
#include "skins/core/win32/SectionBackgrounds.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// The extra line's caption runs up the line.
constexpr int kUpwardEscapement = -2700;
// The popup window's frame, painted from the background.
constexpr int kMenuFrameStrip = 3;

// The index may be invalid when the skin has no such mask, so callers pass it through MaskOrNil
// and test the result.
int MainMenuBorderMask(TsSkinManager* manager) {
  return manager->Model().GetMaskIndex("MAINMENU", "BORDERSMASK");
}

// Flips the bitmap left to right in place. The negative target width makes StretchBlt write
// leftwards from column w - 1: with a width of 100, source column 0 lands in column 99 and source
// column 99 in column 0.
void MirrorBitmap(TBitmap* bmp) {
  const int w = bmp->Width(), h = bmp->Height();
  // The flip reads from a copy, because source and target would otherwise overlap and columns
  // already written would be read again.
  TOwned<TBitmap> copy = CreateBmp32(w, h);
  HDC dc = bmp->Canvas()->Handle();
  BitBlt(copy->Canvas()->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
  StretchBlt(dc, w - 1, 0, -w, h, copy->Canvas()->Handle(), 0, 0, w, h, SRCCOPY);
}

}  // namespace

// Computed on first use and kept; a negative SkinBorderWidth means not computed yet. Without a
// manager or a border mask the width is 0, and a mask that states no positive width counts as 3.
int TsSkinableMenus::GetSkinBorderWidth() {
  if (SkinBorderWidth >= 0) return SkinBorderWidth;
  const TsMaskData* mask = Manager ? Manager->Model().MaskOrNil(MainMenuBorderMask(Manager)) : nullptr;
  SkinBorderWidth = !mask ? 0 : mask->BorderWidth > 0 ? mask->BorderWidth : 3;
  return SkinBorderWidth;
}

// Looks a background up in one of two ways. Without an item the window is the key and the size is
// ignored. With an item the key is the first item of its menu, and a missing or outdated
// background is built if a size was given. A width of 0 therefore means "only look", and an empty
// record, one with a null Bitmap, means nothing was found.
TsMenuBackground TsSkinableMenus::FindMenuBackground(TMenuItem* item, int width, int height, HWND menuWnd) {
  if (!item) {
    for (const TCachedBackground& cached : FBackgrounds)
      if (cached.Record.MenuWnd == menuWnd) return cached.Record;
    return {};
  }
  // Items of one popup share its first item, so whichever of them is drawn first builds the
  // background and the others find it.
  TMenuItem* first = FirstItemOfMenu(item);
  const auto found = std::find_if(FBackgrounds.begin(), FBackgrounds.end(),
                                  [&](const TCachedBackground& c) { return c.Record.FirstItem == first; });
  if (found != FBackgrounds.end()) {
    // A popup shown again at another size (its items changed) needs a background of that size.
    const bool stale = width != 0 && (found->Bitmap->Width() != width || found->Bitmap->Height() != height);
    // The record points to a bitmap owned by its FBackgrounds entry, so it must not be used after
    // that entry is erased or the list is cleared. A 200 by 300 entry asked for at 220 by 300 is
    // dropped and built anew; asked for with width 0 it is returned as it is.
    if (!stale) return found->Record;
    FBackgrounds.erase(found);
  }
  if (width == 0 || height <= 0) return {};
  return BuildMenuBackground(item, width, menuWnd, height);
}

void TsSkinableMenus::ClearMenuBackgrounds() { FBackgrounds.clear(); }

// Paints in layers, and the order matters: section background, icon column, border mask, extra
// line, then the mirroring of the whole picture. The border holes are collected next, since the
// region set on the window is cut from them. The finished entry is stored last, and a copy of its
// record is returned.
TsMenuBackground TsSkinableMenus::BuildMenuBackground(TMenuItem* item, int width, HWND menuWnd, int height) {
  TMenuItem* first = FirstItemOfMenu(item);
  TExtraLineData extra;
  extra.Show = false;
  if (Manager && !Manager->ComponentState().Contains(csDesigning)) AskExtraLineData(first, extra);
  // The record is made with a null bitmap and pointed at the entry's own one just below. Moving
  // the entry into the list later moves only the ownership, so that pointer stays valid.
  TCachedBackground entry{TsMenuBackground{first, nullptr, menuWnd, extra.Show}, CreateBmp32(width, height)};
  TBitmap* bmp = entry.Bitmap.get();
  entry.Record.Bitmap = bmp;
  TCanvasLock lock(*bmp->Canvas());
  // Both widths must be set before PaintIconColumn runs, as it takes the column's width from
  // FIconColumnWidth.
  FGlyphWidth = GetItemGlyphSize(item).cx;
  FIconColumnWidth = Margin + FGlyphWidth + Spacing;
  const TsSkinModel& model = Manager->Model();
  const int section = model.GetSectionIndex("MAINMENU");
  if (model.IsValidSectionIndex(section)) {
    PaintSectionBackground(section, "MAINMENU", EmptyBackgroundCache, clFuchsia, -1, -1, Manager, bmp,
                           TPoint{}, TRect{0, 0, width, height}, 0);
    // A window with the WS_EX_RIGHT style gets no icon column. While the window is still unknown
    // the style can't be read, and the column is painted.
    if (!menuWnd || !(GetWindowLongPtrW(menuWnd, GWL_EXSTYLE) & WS_EX_RIGHT))
      PaintIconColumn(bmp, entry.Record);
    if (const TsMaskData* mask = model.MaskOrNil(MainMenuBorderMask(Manager)))
      DrawSkinMask(bmp, TRect{0, 0, width, height}, EmptyBackgroundCache, *mask, 0, false);
  }
  if (Manager->MenuSupport()->UseExtraLine && extra.Show) PaintExtraLine(bmp, first, extra);
  extra.ExtraLineGraphic.reset();
  // The layers above are laid out left to right; flipping the result puts the extra line and the
  // icon column on the right for a right-to-left menu.
  if (MenuReadsRightToLeft(item)) MirrorBitmap(bmp);
  CollectBorderHoles(width, height);
  if (menuWnd) ApplyMenuRegion(menuWnd, bmp);
  // Copied before the move, so that the return value does not depend on a moved-from entry.
  const TsMenuBackground record = entry.Record;
  FBackgrounds.push_back(std::move(entry));
  return record;
}

// Paints the column into a bitmap of its own and copies it in beside the extra line, inside the
// border. With a border of 3, an extra line of 20 and a popup 200 high, the column starts at (23,
// 3) and is 194 high. No valid section or no room leaves the background as it was.
void TsSkinableMenus::PaintIconColumn(TBitmap* bmp, const TsMenuBackground& record) {
  const AnsiString& name = Manager->MenuSupport()->IcoLineSkin;
  const int section = name.empty() ? -1 : Manager->Model().GetSectionIndex(name);
  const int border = GetSkinBorderWidth();
  const int h = bmp->Height() - 2 * border;
  if (!Manager->Model().IsValidSectionIndex(section) || FIconColumnWidth <= 0 || h <= 0) return;
  const TPoint at{ExtraLineWidthOf(record) + border, border};
  TOwned<TBitmap> column = CreateBmp32(FIconColumnWidth, h);
  PaintSectionItem(section, name, MakeBackgroundCache(bmp, 0, 0), -1, -1, Manager, column.get(), at,
                   TRect{0, 0, FIconColumnWidth, h}, 0);
  BitBlt(bmp->Canvas()->Handle(), at.X, at.Y, FIconColumnWidth, h, column->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Composes the line in a separate bitmap: the popup's background, the section if the skin has it,
// the graphic at the foot, then the caption running up from above the graphic. Only the finished
// line is copied back.
void TsSkinableMenus::PaintExtraLine(TBitmap* bmp, TMenuItem* firstItem, TExtraLineData& data) {
  const int border = GetSkinBorderWidth();
  const int w = Manager->MenuSupport()->ExtraLineWidth, h = bmp->Height() - 2 * border;
  if (w <= 0 || h <= 0) return;
  const TsSkinModel& model = Manager->Model();
  const AnsiString sectionName = WideToAnsi(data.ExtraLineSection);
  const int section = model.GetSectionIndex(sectionName);
  TOwned<TBitmap> line = CreateBmp32(w, h);
  BitBlt(line->Canvas()->Handle(), 0, 0, w, h, bmp->Canvas()->Handle(), border, border, SRCCOPY);
  if (model.IsValidSectionIndex(section))
    PaintSectionItem(section, sectionName, MakeBackgroundCache(bmp, 0, 0), -1, -1, Manager, line.get(),
                     TPoint{border, border}, TRect{0, 0, w, h}, 0);
  // Distance from the line's foot to the start of the caption. A graphic 32 high is drawn from h -
  // 44 to h - 12 and sets this to 52, which leaves 8 pixels between its top and the caption.
  int bottom = 12;
  if (TBitmap* graphic = data.ExtraLineGraphic.get()) {
    line->Canvas()->Draw((w - graphic->Width()) / 2, h - 12 - graphic->Height(), graphic);
    bottom = graphic->Height() + 20;
  }
  TCanvas* canvas = line->Canvas();
  TFont* font = Manager->MenuSupport()->ExtraLineFont();
  LOGFONTW lf{};
  // A negative height asks for the character height rather than the cell height: size 9 at 96 dots
  // per inch gives -12.
  lf.lfHeight = -MulDiv(font->Size(), GetDeviceCaps(canvas->Handle(), LOGPIXELSY), 72);
  // Both angles are in tenths of a degree counterclockwise, so -2700 is the same direction as 900,
  // straight up.
  lf.lfEscapement = lf.lfOrientation = kUpwardEscapement;
  lf.lfWeight = font->Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font->Style().Contains(fsItalic);
  lf.lfUnderline = font->Style().Contains(fsUnderline);
  lf.lfStrikeOut = font->Style().Contains(fsStrikeOut);
  const TCustomForm* form = MenuFormOf(firstItem);
  lf.lfCharSet = BYTE(form ? form->Font()->Charset() : font->Charset());
  const WideString face = AnsiToWide(font->Name());
  // The structure was zeroed, so copying at most LF_FACESIZE - 1 characters leaves the name
  // terminated.
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
  HFONT rotated = CreateFontIndirectW(&lf);
  ScopeGuard freeFont([&] { DeleteObject(rotated); });
  HDC dc = canvas->Handle();
  HGDIOBJ old = SelectObject(dc, rotated);
  // Declared after freeFont and so run before it: the font is out of the device context by the
  // time it is deleted.
  ScopeGuard restore([&] { SelectObject(dc, old); });
  SetBkMode(dc, TRANSPARENT);
  const TColor colour = model.IsValidSectionIndex(section)
                            ? TColor(model.GeneralData()[size_t(section)].FontColor[0])
                            : font->Color();
  SetTextColor(dc, ColorToRGB(colour));
  SIZE extent{};
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(data.ExtraLineCaption.c_str()),
                        int(data.ExtraLineCaption.size()), &extent);
  const RECT clip{0, 0, w, h};
  // Written upwards: the text's top faces the line's left edge.
  ExtTextOutW(dc, (w - extent.cy) / 2, h - bottom, ETO_CLIPPED, &clip,
              reinterpret_cast<LPCWSTR>(data.ExtraLineCaption.c_str()), UINT(data.ExtraLineCaption.size()),
              nullptr);
  BitBlt(bmp->Canvas()->Handle(), border, border, w, h, dc, 0, 0, SRCCOPY);
}

// Refills BorderHoles for a popup of this size, in two passes over the mask. The second is offset
// by the bottom border: a height of 300 and a bottom width of 5 start it at 295. Without a mask
// the list stays empty, which ApplyMenuRegion handles separately.
void TsSkinableMenus::CollectBorderHoles(int width, int height) {
  BorderHoles.clear();
  const int index = MainMenuBorderMask(Manager);
  const TsMaskData* mask = Manager->Model().MaskOrNil(index);
  if (!mask) return;
  AddBorderHoleRects(BorderHoles, width, *mask, false, 0);
  AddBorderHoleRects(BorderHoles, width, *mask, true, height - Manager->Model().GetMaskWidthBottom(index));
}

// Shapes the popup window by cutting the border holes out of its full rectangle, then paints the
// window's frame from the background. Does nothing before NT, without a bitmap or a window, or
// while a call is already in progress.
void TsSkinableMenus::ApplyMenuRegion(HWND menuWnd, TBitmap* bitmap) {
  if (ApplyingRegion || !IsWinNT() || !bitmap || !menuWnd) return;
  // A repaint asked for before has not come yet: the region it will show is the one set then.
  if (SendSkinCommand(menuWnd, CmdSetUpdating, 0) != 0) return;
  SendSkinCommand(menuWnd, CmdMenuRepaint, 0);
  // SetWindowRgn sends messages to the window before it returns; the flag stops such a message
  // from starting a second pass inside this one. The guard clears it on exceptions too.
  ApplyingRegion = true;
  ScopeGuard applied([&] { ApplyingRegion = false; });
  const int w = bitmap->Width(), h = bitmap->Height();
  HRGN region = CreateRectRgn(0, 0, w, h);
  const auto cut = [&](const TRect& r) {
    HRGN hole = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
    // The result is written into region itself, so the hole is no longer needed and is deleted at
    // once.
    CombineRgn(region, region, hole, RGN_DIFF);
    DeleteObject(hole);
  };
  for (const TRect& hole : BorderHoles) cut(hole);
  // With no holes only the top left pixel is cut, so the window still gets a region that differs
  // from its full rectangle.
  if (BorderHoles.empty()) cut(TRect{0, 0, 1, 1});
  // The window owns the region from here.
  SetWindowRgn(menuWnd, region, TRUE);
  // The window's device context starts at the window's corner, not the client area's, so bitmap
  // coordinates can be used unchanged.
  HDC dc = GetWindowDC(menuWnd);
  CopyBorderStrips(dc, 0, 0, w, h, bitmap->Canvas()->Handle(), 0, 0, kMenuFrameStrip);
  ReleaseDC(menuWnd, dc);
}

// Finds the background by window first. Failing that, it takes the newest entry that has no window
// and ties it to this one, so that later lookups by window find it.
void TsSkinableMenus::PaintMenuBackground(HWND menuWnd) {
  TCachedBackground* shown = nullptr;
  for (TCachedBackground& cached : FBackgrounds)
    if (cached.Record.MenuWnd == menuWnd) shown = &cached;
  // Else the newest background built while its popup's window was unknown is the one this window shows.
  for (auto it = FBackgrounds.rbegin(); !shown && it != FBackgrounds.rend(); ++it)
    if (!it->Record.MenuWnd) shown = &*it;
  if (!shown) return;
  shown->Record.MenuWnd = menuWnd;
  ApplyMenuRegion(menuWnd, shown->Bitmap.get());
}

}  // namespace tk
