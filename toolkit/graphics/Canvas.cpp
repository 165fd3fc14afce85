// TCanvas: state selection, the lock, and the drawing operations.
#include "toolkit/graphics/Canvas.h"

#include <vector>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Graphic.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Draws through a GDI device context that gets its font, pen and brush only when an operation
// needs them. A drawing operation calls Changing, has RequiredState select what is missing, makes
// the GDI call and ends with Changed; measuring and queries fire no events. The flags in state_
// record what is selected, and a change to the font, pen or brush clears its flag so that the next
// operation selects the new handle.
TK_IMPLEMENT_CLASS(TCanvas, TPersistent)

namespace {
const char* const SNoCanvasHandle = "Canvas does not allow drawing";

// No copy is made: this cast and the one in AsPOINTs hold only while TRect and TPoint have the
// memory layout of RECT and POINT.
const RECT* AsRECT(const TRect& r) { return reinterpret_cast<const RECT*>(&r); }
const POINT* AsPOINTs(std::span<const TPoint> points) {
  return reinterpret_cast<const POINT*>(points.data());
}
}  // namespace

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  font_->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
  pen_->OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
  brush_->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
}

// This body runs before the members are destroyed, so font, pen and brush leave the device context
// while their handles still exist.
TCanvas::~TCanvas() {
  // Descendants let go of their device contexts themselves; a borrowed one only loses our objects.
  if (handle_) DeselectHandles();
}

HDC TCanvas::Handle() {
  RequiredState(csHandleValid);
  return handle_;
}

void TCanvas::SetHandle(HDC dc) {
  if (dc == handle_) return;
  // Deselecting also clears the three object flags, so the first operations on the new context
  // select font, pen and brush again.
  if (handle_) {
    DeselectHandles();
    state_ &= ~csHandleValid;
  }
  handle_ = dc;
  if (dc) state_ |= csHandleValid;
}

void TCanvas::DeselectHandles() {
  if (!handle_ || !(state_ & (csFontValid | csPenValid | csBrushValid))) return;
  SelectObject(handle_, GetStockObject(BLACK_PEN));
  SelectObject(handle_, GetStockObject(HOLLOW_BRUSH));
  SelectObject(handle_, GetStockObject(SYSTEM_FONT));
  state_ &= ~(csFontValid | csPenValid | csBrushValid);
}

void TCanvas::RequiredState(unsigned required) {
  // Only what is missing is selected: LineTo asks for 1 + 4 + 8 = 13, and with state_ at 9 (handle
  // and brush) just 4, the pen, is left to do. Callers name csHandleValid beside the other flags,
  // because the steps below use handle_ as it is.
  const unsigned needed = required & ~state_;
  if (!needed) return;
  if (needed & csHandleValid) {
    // A descendant supplies the context by calling SetHandle from CreateHandle; the default does
    // nothing, so a canvas without a context ends in the exception.
    CreateHandle();
    if (!handle_) throw EInvalidOperation(SNoCanvasHandle);
  }
  if (needed & csFontValid) {
    SelectObject(handle_, font_->Handle());
    SetTextColor(handle_, static_cast<COLORREF>(ColorToRGB(font_->Color())));
  }
  if (needed & csPenValid) {
    SelectObject(handle_, pen_->Handle());
    SetROP2(handle_, PenModeToROP2(pen_->Mode()));
  }
  if (needed & csBrushValid) {
    UnrealizeObject(brush_->Handle());
    SelectObject(handle_, brush_->Handle());
    const COLORREF color = static_cast<COLORREF>(ColorToRGB(brush_->Color()));
    // The style alone is tested, so a pattern brush whose style is bsSolid also gets an opaque
    // background. For other styles the background becomes the complement of the colour: 0x0000FF
    // gives 0xFFFF00.
    if (brush_->Style() == bsSolid) {
      SetBkColor(handle_, color);
      SetBkMode(handle_, OPAQUE);
    } else {
      // Hatches are drawn on whatever lies beneath.
      SetBkColor(handle_, ~color & 0xFFFFFF);
      SetBkMode(handle_, TRANSPARENT);
    }
  }
  state_ |= needed;
}

// A changed object is selected again by the next operation; the old handle must leave the device
// context first, since the object is about to delete it.
void TCanvas::FontChanged(TObject*) {
  if (state_ & csFontValid) {
    SelectObject(handle_, GetStockObject(SYSTEM_FONT));
    state_ &= ~csFontValid;
  }
}

void TCanvas::PenChanged(TObject*) {
  if (state_ & csPenValid) {
    SelectObject(handle_, GetStockObject(BLACK_PEN));
    state_ &= ~csPenValid;
  }
}

void TCanvas::BrushChanged(TObject*) {
  if (state_ & csBrushValid) {
    SelectObject(handle_, GetStockObject(HOLLOW_BRUSH));
    state_ &= ~csBrushValid;
  }
}

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Lock() {
  lock_.lock();
  // The count changes only while the mutex is held: it is raised after locking and lowered before
  // unlocking.
  ++lockCount_;
}

void TCanvas::Unlock() {
  --lockCount_;
  lock_.unlock();
}

bool TCanvas::TryLock() {
  if (!lock_.try_lock()) return false;
  ++lockCount_;
  return true;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
  RequiredState(csHandleValid);
  POINT p{};
  GetCurrentPositionEx(handle_, &p);
  return {p.x, p.y};
}

TPoint TCanvas::BrushOrigin() {
  RequiredState(csHandleValid);
  POINT p{};
  GetBrushOrgEx(handle_, &p);
  return {p.x, p.y};
}

void TCanvas::SetBrushOrigin(const TPoint& value) {
  RequiredState(csHandleValid);
  SetBrushOrgEx(handle_, value.X, value.Y, nullptr);
  // The brush must be realised again for the origin to take effect.
  BrushChanged(this);
}

TCanvasOrientation TCanvas::CanvasOrientation() {
  RequiredState(csHandleValid);
  return (GetLayout(handle_) & LAYOUT_RTL) ? coRightToLeft : coLeftToRight;
}

TRect TCanvas::ClipRect() {
  RequiredState(csHandleValid);
  RECT r{};
  GetClipBox(handle_, &r);
  return {r.left, r.top, r.right, r.bottom};
}

void TCanvas::MoveTo(int x, int y) {
  RequiredState(csHandleValid);
  MoveToEx(handle_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
  // Changing comes before RequiredState in the drawing operations, so that whatever a handler
  // alters in the pen, brush or handle is selected afresh before GDI draws.
  Changing();
  // A line needs the brush too: selecting it sets the background colour and mode, which GDI uses
  // for the gaps of a dashed pen.
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::LineTo(handle_, x, y);
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Rectangle(handle_, x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::RoundRect(handle_, x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Ellipse(handle_, x1, y1, x2, y2);
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Polygon(handle_, AsPOINTs(points), CheckedCast<int>(points.size()));
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Polyline(handle_, AsPOINTs(points), CheckedCast<int>(points.size()));
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  ::FillRect(handle_, AsRECT(r), brush_->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  ::FrameRect(handle_, AsRECT(r), brush_->Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  ::DrawFocusRect(handle_, AsRECT(r));
  Changed();
}

// Selects nothing and fires no events, so callers must run RequiredState first.
void TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect* r, const AnsiString& text) {
  ExtTextOutA(handle_, x, y, options, r ? AsRECT(*r) : nullptr, text.data(), CheckedCast<UINT>(text.size()),
              nullptr);
}

void TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect* r, const WideString& text) {
  ExtTextOutW(handle_, x, y, options, r ? AsRECT(*r) : nullptr, reinterpret_cast<const wchar_t*>(text.data()),
              CheckedCast<UINT>(text.size()), nullptr);
}

namespace {
// The width of wide text, for placing right-to-left output and the pen after it.
int WideTextWidth(HDC dc, const WideString& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), CheckedCast<int>(text.size()),
                        &size);
  return size.cx;
}
}  // namespace

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  // The width also places the pen after the text. Text 40 wide at x = 10 is drawn at 10 and leaves
  // the pen at 50; in a right-to-left context it is drawn at 51 and leaves the pen at 91.
  const int width = TextWidth(text);
  if (CanvasOrientation() == coRightToLeft) x += width + 1;
  ExtTextOut(x, y, textFlags_, nullptr, text);
  MoveToEx(handle_, x + width, y, nullptr);
  Changed();
}

void TCanvas::TextOut(int x, int y, const WideString& text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  const int width = WideTextWidth(handle_, text);
  if (CanvasOrientation() == coRightToLeft) x += width + 1;
  ExtTextOut(x, y, textFlags_, nullptr, text);
  MoveToEx(handle_, x + width, y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  unsigned options = ETO_CLIPPED | textFlags_;
  // ETO_OPAQUE fills r with the background colour, which RequiredState has set to the brush's
  // colour when the style is bsSolid.
  if (brush_->Style() != bsClear) options |= ETO_OPAQUE;
  // Unlike in TextOut, the shift needs ETO_RTLREADING in the text flags as well as a right-to-left
  // context, and the pen position is not moved.
  if ((textFlags_ & ETO_RTLREADING) && CanvasOrientation() == coRightToLeft) x += TextWidth(text) + 1;
  ExtTextOut(x, y, options, &r, text);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const WideString& text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  unsigned options = ETO_CLIPPED | textFlags_;
  if (brush_->Style() != bsClear) options |= ETO_OPAQUE;
  if ((textFlags_ & ETO_RTLREADING) && CanvasOrientation() == coRightToLeft)
    x += WideTextWidth(handle_, text) + 1;
  ExtTextOut(x, y, options, &r, text);
  Changed();
}

TSize TCanvas::TextExtent(const AnsiString& text) {
  RequiredState(csHandleValid | csFontValid);
  SIZE size{};
  GetTextExtentPoint32A(handle_, text.data(), CheckedCast<int>(text.size()), &size);
  return {size.cx, size.cy};
}

TSize TCanvas::TextExtent(const WideString& text) {
  RequiredState(csHandleValid | csFontValid);
  SIZE size{};
  GetTextExtentPoint32W(handle_, reinterpret_cast<const wchar_t*>(text.data()), CheckedCast<int>(text.size()),
                        &size);
  return {size.cx, size.cy};
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequiredState(csHandleValid);
  // Monochrome images take these as their two colours; the canvas's own come back afterwards.
  const COLORREF oldBk = SetBkColor(handle_, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(handle_, RGB(0, 0, 0));
  graphic->Draw(this, r);
  // RequiredState sets these colours only when it selects the brush or font anew. While their
  // flags stand, later text would otherwise come out in black on white.
  SetBkColor(handle_, oldBk);
  SetTextColor(handle_, oldText);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
  Changing();
  // GDI paints a monochrome source in the target's text and background colours, which the font and
  // brush selections set. From colour to monochrome it compares pixels with the source's
  // background colour, hence the brush there.
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  source->RequiredState(csHandleValid | csBrushValid);
  SetStretchBltMode(handle_, COLORONCOLOR);
  StretchBlt(handle_, dest.Left, dest.Top, RectWidth(dest), RectHeight(dest), source->handle_, src.Left,
             src.Top, RectWidth(src), RectHeight(src), static_cast<DWORD>(copyMode_));
  Changed();
}

TColor TCanvas::Pixel(int x, int y) {
  RequiredState(csHandleValid);
  return static_cast<TColor>(GetPixel(handle_, x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  Changing();
  RequiredState(csHandleValid | csPenValid);
  ::SetPixel(handle_, x, y, static_cast<COLORREF>(ColorToRGB(color)));
  Changed();
}

// The right and bottom edges are exclusive, so both are lowered by one for drawing and raised
// again at the end. With r = (0, 0, 10, 10) and width 2, rings are drawn at 0..9 and 1..8, and r
// ends as (2, 2, 8, 8). The canvas's pen keeps the width and last colour set here.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
  canvas->Pen()->SetWidth(1);
  --r.Bottom;
  --r.Right;
  while (width-- > 0) {
    const TPoint topLeft{r.Left, r.Top}, topRight{r.Right, r.Top}, bottomRight{r.Right, r.Bottom};
    const TPoint bottomLeft{r.Left, r.Bottom};
    canvas->Pen()->SetColor(topColor);
    const TPoint upper[] = {bottomLeft, topLeft, topRight};
    canvas->Polyline(upper);
    canvas->Pen()->SetColor(bottomColor);
    // Polyline leaves out its last point, so the line runs one pixel further left to cover the
    // bottom-left corner. For the same reason the top-right corner takes bottomColor.
    const TPoint lower[] = {topRight, bottomRight, {bottomLeft.X - 1, bottomLeft.Y}};
    canvas->Polyline(lower);
    InflateRect(r, -1, -1);
  }
  ++r.Bottom;
  ++r.Right;
}

TBitmap* AllocPatternBitmap(TColor bkColor, TColor fgColor) {
  struct Pattern {
    TColor Bk, Fg;
    std::unique_ptr<TBitmap> Bitmap;
  };
  static std::mutex mutex;
  static std::vector<Pattern> cache;
  // Held while a new pattern is drawn as well, so two threads asking for the same pair of colours
  // get one bitmap.
  std::lock_guard guard(mutex);
  for (const auto& p : cache) {
    if (p.Bk == bkColor && p.Fg == fgColor) return p.Bitmap.get();
  }
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(8, 8);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(bkColor);
  canvas->FillRect(Rect(0, 0, 8, 8));
  for (int y = 0; y < 8; ++y) {
    // Pixels whose x + y is even take fgColor: row 0 sets x = 0, 2, 4, 6 and row 1 sets 1, 3, 5,
    // 7.
    for (int x = y % 2; x < 8; x += 2) canvas->SetPixel(x, y, fgColor);
  }
  // The vector may move its entries as it grows, but each bitmap is allocated on its own, so
  // pointers returned earlier stay valid.
  cache.push_back({bkColor, fgColor, std::move(bitmap)});
  return cache.back().Bitmap.get();
}

}  // namespace tk
