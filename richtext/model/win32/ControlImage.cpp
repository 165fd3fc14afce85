// Control images: the standard controls drawn from their properties, others painted through their windows.
#include "richtext/model/win32/ControlImage.h"

#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {

// The control's text in its font and colour over what is drawn already.
void DrawControlText(TWinControl* control, TCanvas* canvas, RECT& r, UINT format) {
  // The font, background mode and text colour are set straight on the device context, so the three
  // old values are kept and put back in reverse order once the text is out.
  const HDC dc = canvas->Handle();
  const HGDIOBJ oldFont = SelectObject(dc, control->Font()->Handle());
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, ColorToRGB(control->Font()->Color()));
  const AnsiString text = control->AnsiText();
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  canvas->Refresh();  // the canvas selects its own objects again
}

}  // namespace

// Makes the parent's own window first, then goes down into its children. A child that is not a
// TWinControl has no window to make, so the cast passes it over.
void EnsureControlHandles(TWinControl* control) {
  control->HandleNeeded();
  for (int i = 0; i < control->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(control->Controls(i))) EnsureControlHandles(child);
}

// The owning pointer frees the bitmap if SetSize throws; release hands it to the caller only after
// the size is set. Nothing is painted here.
TBitmap* CreateControlBitmap(TControl* control) {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetSize(control->Width(), control->Height());
  return bitmap.release();
}

// Drawing happens while the bitmap is still held by the owning pointer, so an exception from a
// painting call frees it instead of leaking it.
TBitmap* GetControlImage(TWinControl* control) {
  TOwned<TBitmap> bitmap(CreateControlBitmap(control));
  DrawControlImage(control, bitmap->Canvas(), 0, 0);
  return bitmap.release();
}

// rect is both input and output: callers go on with the shrunken box. For a box 0,0..100,20 it
// comes back as 1,1..99,19 without a border, as 2,2..98,18 with the flat one, and as 3,3..97,17
// with a sunken edge two pixels thick.
void DrawFramedBox(TCanvas* canvas, TRect& rect, TColor color, bool bordered, bool ctl3D) {
  canvas->Brush()->SetColor(color);
  canvas->FillRect(rect);
  if (bordered) {
    if (ctl3D) {
      RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
      // BF_ADJUST makes DrawEdge shrink r to the area inside the edge, so the edge's thickness
      // need not be known here. The call goes past the canvas, hence the Refresh.
      DrawEdge(canvas->Handle(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      canvas->Refresh();
      rect = TRect{r.left, r.top, r.right, r.bottom};
    } else {
      // With a clear brush Rectangle draws just the outline; a solid one would paint over the
      // inside again.
      canvas->Brush()->SetStyle(bsClear);
      canvas->Rectangle(rect);
      rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    }
  }
  // One more pixel of margin on each side, taken with or without a border, keeps the contents off
  // the frame.
  rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
}

// DrawFrameControl is called without an adjusting flag, so r keeps the full size of the button and
// the caption is centred over all of it. DT_VCENTER works only together with DT_SINGLELINE.
void DrawButtonImage(TWinControl* control, TCanvas* canvas, int x, int y) {
  RECT r{x, y, x + control->Width(), y + control->Height()};
  DrawFrameControl(canvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONPUSH);
  canvas->Refresh();
  DrawControlText(control, canvas, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void DrawEditImage(TWinControl* control, TCanvas* canvas, int x, int y) {
  // The cast is unchecked. DrawControlImage comes here only after finding a TEdit; a direct caller
  // must pass a TCustomEdit too.
  auto* edit = static_cast<TCustomEdit*>(control);
  TRect rect{x, y, x + control->Width(), y + control->Height()};
  DrawFramedBox(canvas, rect, control->Color(), edit->BorderStyle() == bsSingle, control->Ctl3D());
  RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  DrawControlText(control, canvas, r, DT_EDITCONTROL | DT_SINGLELINE);
}

// The windows of the whole subtree are made before PaintTo. The children are then drawn over the
// panel, each through DrawControlImage, so a panel inside a panel recurses with its own origin: a
// child at Left 5, Top 8 of a panel drawn at (10, 20) lands at (15, 28).
void DrawPanelImage(TWinControl* control, TCanvas* canvas, int x, int y) {
  EnsureControlHandles(control);
  control->PaintTo(canvas->Handle(), x, y);
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    if (auto* windowed = dynamic_cast<TWinControl*>(child))
      DrawControlImage(windowed, canvas, x + child->Left(), y + child->Top());
  }
}

// The casts also accept derived classes, so a descendant of TButton, TEdit or TPanel is drawn the
// same way as its base. Whatever matches none of them gets its windows made and paints itself.
void DrawControlImage(TWinControl* control, TCanvas* canvas, int x, int y) {
  if (dynamic_cast<TButton*>(control)) return DrawButtonImage(control, canvas, x, y);
  if (dynamic_cast<TEdit*>(control)) return DrawEditImage(control, canvas, x, y);
  if (dynamic_cast<TPanel*>(control)) return DrawPanelImage(control, canvas, x, y);
  EnsureControlHandles(control);
  control->PaintTo(canvas->Handle(), x, y);
}

}  // namespace tk
