// TCustomPanel.
#include "toolkit/controls/Panel.h"

#include "toolkit/graphics/Themes.h"

namespace tk {

// Draws a bevelled container with an optional caption and keeps its child controls inside the
// bevels. Setters store a value only when it differs, then either invalidate, when only the
// picture changes, or recreate the window, when a window style depends on the value. CreateParams
// turns the border style into window styles, Paint draws bevels, face and text inward from the
// client rectangle, and AdjustClientRect takes the same bevel widths off the area left to
// children. A change to the bevels in Paint therefore needs the matching change in
// AdjustClientRect.
TK_IMPLEMENT_CLASS(TCustomPanel, TCustomControl)
TK_IMPLEMENT_CLASS(TPanel, TCustomPanel)
TK_PROPERTIES(TCustomPanel, TK_PROPERTY(Alignment, Alignment, SetAlignment, TK_DEFAULT(taCenter)),
              TK_PROPERTY(BevelInner, BevelInner, SetBevelInner, TK_DEFAULT(bvNone)),
              TK_PROPERTY(BevelOuter, BevelOuter, SetBevelOuter, TK_DEFAULT(bvRaised)),
              TK_PROPERTY(BorderStyle, BorderStyle, SetBorderStyle, TK_DEFAULT(bsNone)),
              TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(FullRepaint, FullRepaint, SetFullRepaint, TK_DEFAULT(true)),
              TK_PROPERTY(ParentBackground, ParentBackground, SetParentBackground))
TK_MESSAGES(TCustomPanel, TK_MESSAGE(CM_TEXTCHANGED, CMTextChanged),
            TK_MESSAGE(CM_CTL3DCHANGED, CMCtl3DChanged))

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csOpaque,          csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 41);
  SetBevelInner(bvNone);
  SetBevelOuter(bvRaised);
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

// The border is a window style chosen in CreateParams, so a repaint would not show it; the window
// has to be made again.
void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

// There is no separate field: the flag lives in FControlStyle, where ParentBackground() reads it
// back.
void TCustomPanel::SetParentBackground(bool value) {
  if (value == ParentBackground()) return;
  if (value)
    FControlStyle.Include(csParentBackground);
  else
    FControlStyle.Exclude(csParentBackground);
  Invalidate();
}

void TCustomPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FBorderStyle == bsSingle) {
    if (NewStyleControls && Ctl3D())
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
  // With these class styles Windows invalidates the whole client area on a resize; without them
  // only the newly exposed part is redrawn.
  if (!FFullRepaint) params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  // With both bevels on and a BevelWidth of 2, bevels is 4 and each side moves in by 4; with both
  // at bvNone nothing is taken off here.
  int bevels = 0;
  if (BevelOuter() != bvNone) bevels += BevelWidth();
  if (BevelInner() != bvNone) bevels += BevelWidth();
  InflateRect(rect, -bevels, -bevels);
}

void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  auto bevel = [&](TBevelCut cut) {
    const TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    const TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Frame3D(canvas, r, top, bottom, BevelWidth());
  };
  if (BevelOuter() != bvNone) bevel(BevelOuter());
  if (BorderWidth() > 0) Frame3D(canvas, r, Color(), Color(), BorderWidth());
  if (BevelInner() != bvNone) bevel(BevelInner());
  // The face stays unfilled only when themes are on and ParentBackground is set, so that the
  // parent's background can show through.
  if (!ThemeServices().ThemesEnabled() || !ParentBackground()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
  }
  const WideString text = Caption();
  if (text.empty()) return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  HDC dc = canvas->Handle();
  TCanvasFontSelection font(canvas);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
  const int height = canvas->TextHeight("W");
  // Centres one line of text by hand, because DT_VCENTER works only together with DT_SINGLELINE.
  // With Top 1, Bottom 40 and a height of 13, the text runs from 14 to 27.
  r.Top = (r.Bottom + r.Top - height) / 2;
  r.Bottom = r.Top + height;
  // Indexed by the TAlignment value, so the entries must keep the order of that enum.
  static constexpr int kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  const UINT flags =
      static_cast<UINT>(DrawTextBiDiModeFlags(DT_EXPANDTABS | DT_VCENTER | kAlignments[FAlignment]));
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), AsRECT(r), flags);
}

void TCustomPanel::CMTextChanged(TMessage& message) {
  Invalidate();
  Inherited(&ClassInfo, message);
}

// Ctl3D decides between WS_EX_CLIENTEDGE and WS_BORDER in CreateParams, which matters only for
// bsSingle; other border styles need no new window.
void TCustomPanel::CMCtl3DChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (NewStyleControls && FBorderStyle == bsSingle) RecreateWnd();
}

}  // namespace tk
