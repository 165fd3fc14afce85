// TSpeedButton: its states, groups, mouse handling and painting.
#include "toolkit/controls/SpeedButton.h"

#include "toolkit/classes/BasicAction.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/graphics/Themes.h"

namespace tk {

// Keeps a button's momentary look in FState and its lasting one in FDown, and draws them on the
// parent. The mouse handlers change FState during a press, and a release inside the button toggles
// FDown for a grouped button before Click runs. Buttons of one parent stay exclusive through a
// broadcast: UpdateExclusive sends the group number and the sender, and CMButtonPressed lets the
// others up. SetDown(true) works only with a GroupIndex other than 0, so the group has to be set
// first. The action link feeds Checked and GroupIndex into the same setters.
TK_IMPLEMENT_CLASS(TSpeedButton, TGraphicControl)
TK_IMPLEMENT_CLASS(TSpeedButtonActionLink, TControlActionLink)
TK_PROPERTIES(TSpeedButton, TK_PROPERTY(AllowAllUp, AllowAllUp, SetAllowAllUp, TK_DEFAULT(false)),
              TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(Down, Down, SetDown, TK_DEFAULT(false)),
              TK_PROPERTY(Flat, Flat, SetFlat, TK_DEFAULT(false)), TK_READONLY_PROPERTY(Glyph, Glyph),
              TK_PROPERTY(GroupIndex, GroupIndex, SetGroupIndex, TK_DEFAULT(0)),
              TK_PROPERTY(Layout, Layout, SetLayout, TK_DEFAULT(blGlyphLeft)),
              TK_PROPERTY(Margin, Margin, SetMargin, TK_DEFAULT(-1)),
              TK_PROPERTY(NumGlyphs, NumGlyphs, SetNumGlyphs, TK_DEFAULT(1)),
              TK_PROPERTY(Spacing, Spacing, SetSpacing, TK_DEFAULT(4)),
              TK_PROPERTY(Transparent, Transparent, SetTransparent, TK_DEFAULT(true)))
TK_MESSAGES(TSpeedButton, TK_MESSAGE(CM_BUTTONPRESSED, CMButtonPressed),
            TK_MESSAGE(CM_DIALOGCHAR, CMDialogChar), TK_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged),
            TK_MESSAGE(CM_MOUSEENTER, CMMouseEnter), TK_MESSAGE(CM_MOUSELEAVE, CMMouseLeave),
            TK_MESSAGE(CM_TEXTCHANGED, CMTextChanged), TK_MESSAGE(CM_FONTCHANGED, CMFontChanged))

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), TGlyphButtonProperties(TNotifyEvent(this, &TSpeedButton::GlyphChanged)) {
  // csOpaque is left out to match FTransparent, which starts true; SetTransparent keeps the two in
  // step from then on.
  FControlStyle = {csCaptureMouse, csDoubleClicks};
  SetBounds(0, 0, 23, 22);
  SetParentFont(true);
}

void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

// The broadcast is sent even when this button is up, because CMButtonPressed copies AllowAllUp to
// the whole group.
void TSpeedButton::SetAllowAllUp(bool value) {
  if (value == FAllowAllUp) return;
  FAllowAllUp = value;
  UpdateExclusive();
}

// Joining a group while down lets up the button that was down there, and the group takes over this
// button's AllowAllUp.
void TSpeedButton::SetGroupIndex(int value) {
  if (value == FGroupIndex) return;
  FGroupIndex = value;
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool value) {
  // Without a group there is no lasting down state, so a request for true becomes false here.
  if (FGroupIndex == 0) value = false;
  if (value == FDown) return;
  // The last button of a group that must keep one down stays down.
  if (FDown && !FAllowAllUp) return;
  FDown = value;
  if (value) {
    // Only a button that looked up is invalidated here. After a click FState is bsDown, and
    // MouseUp repaints once SetDown returns.
    if (FState == bsUp) Invalidate();
    FState = bsExclusive;
    UpdateExclusive();
  } else {
    FState = bsUp;
    Repaint();
  }
}

void TSpeedButton::SetFlat(bool value) {
  if (value == FFlat) return;
  FFlat = value;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  // The style flag has to follow the field: only a button that is not transparent may claim to
  // cover its whole area.
  if (value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

// The message carries this button's address, so it is meant only for handlers that run during the
// Broadcast call. Group 0 means no group and sends nothing.
void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(message);
}

void TSpeedButton::CMButtonPressed(TMessage& message) {
  if (message.WParam != static_cast<WPARAM>(FGroupIndex)) return;
  auto* sender = reinterpret_cast<TSpeedButton*>(message.LParam);
  if (sender == this) return;
  // An up sender lets nobody up; its message only spreads AllowAllUp. FDown is cleared directly
  // because SetDown would refuse to let up the last down button of a group with AllowAllUp false.
  if (sender->Down() && FDown) {
    FDown = false;
    FState = bsUp;
    // The button's action is unchecked too, or it would still say Checked for a button that is up.
    // FDown is already false, so a SetDown(false) coming back from the action returns at once.
    if (TBasicAction* action = Action(); action && ActionHasProp(action, "Checked"))
      SetOrdProp(action, "Checked", 0);
    Invalidate();
  }
  // Written to the field and not through SetAllowAllUp, which would broadcast again from every
  // receiver.
  FAllowAllUp = sender->AllowAllUp();
}

void TSpeedButton::Loaded() {
  TGraphicControl::Loaded();
  // Disabled wins over down: a disabled button with FDown true shows bsDisabled, and gets
  // bsExclusive back when it is enabled.
  FState = Enabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled;
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  // A button that is already down keeps its bsExclusive look, but the drag still starts so that
  // MouseUp can let it up.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!FDragging) return;
  // While the mouse is held, an up button shows bsDown inside its bounds and bsUp outside; a down
  // button stays bsExclusive in both places. Repainting therefore happens only when the pointer
  // crosses the edge.
  TButtonState state = FDown ? bsExclusive : bsUp;
  if (PtInRect(ClientRect(), {x, y})) state = FDown ? bsExclusive : bsDown;
  if (state != FState) {
    FState = state;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!FDragging) return;
  // Cleared before Click, so a click handler no longer sees IsDragging.
  FDragging = false;
  const bool doClick = PtInRect(ClientRect(), {x, y});
  if (FGroupIndex == 0) {
    FState = bsUp;
    if (doClick && FState != bsExclusive && FState != bsDown) Invalidate();
  } else if (doClick) {
    // SetDown may refuse: with AllowAllUp false a down button stays down, yet the click below
    // still happens. When the button does go up, SetDown has repainted it already, hence the test
    // of FDown.
    SetDown(!FDown);
    if (FDown) Repaint();
  } else {
    if (FDown) FState = bsExclusive;
    Repaint();
  }
  // Comes last, so that a handler reading Down sees the state after the click.
  if (doClick) Click();
}

// Does not toggle Down itself; MouseUp does that first. A click from CMDialogChar therefore leaves
// the toggling out.
void TSpeedButton::Click() { TGraphicControl::Click(); }

// With checkDefaults, only values still at their defaults (group 0, not down) are taken from the
// action. For an action with GroupIndex 3 and Checked true, SetGroupIndex(3) runs first and
// SetDown(true) then holds.
void TSpeedButton::ActionChange(TObject* sender, bool checkDefaults) {
  TGraphicControl::ActionChange(sender, checkDefaults);
  auto* action = dynamic_cast<TBasicAction*>(sender);
  // The group first: a button outside any group stays up.
  if (action && ActionHasProp(action, "GroupIndex") && (!checkDefaults || FGroupIndex == 0))
    SetGroupIndex(static_cast<int>(ActionOrdProp(action, "GroupIndex", 0)));
  if (action && ActionHasProp(action, "Checked") && (!checkDefaults || !FDown))
    SetDown(ActionOrdProp(action, "Checked", 0) != 0);
}

TActionLinkClass TSpeedButton::GetActionLinkClass() { return &TSpeedButtonActionLink::ClassInfo; }

// The link holds only while Down equals the action's Checked; a button set differently by the
// program stops following.
bool TSpeedButtonActionLink::IsCheckedLinked() {
  return TControlActionLink::IsCheckedLinked() && ActionHasProp(Action(), "Checked") &&
         Button()->Down() == (ActionOrdProp(Action(), "Checked", 0) != 0);
}

bool TSpeedButtonActionLink::IsGroupIndexLinked() {
  return TControlActionLink::IsGroupIndexLinked() && ActionHasProp(Action(), "GroupIndex") &&
         Button()->GroupIndex() == ActionOrdProp(Action(), "GroupIndex", 0);
}

// Has to be called while the action still holds its old value: the link test compares Down with
// that value, and after the change it would fail.
void TSpeedButtonActionLink::SetChecked(bool value) {
  if (IsCheckedLinked()) Button()->SetDown(value);
}

void TSpeedButtonActionLink::SetGroupIndex(int value) {
  if (IsGroupIndexLinked()) Button()->SetGroupIndex(value);
}

// A match is answered with Result 1 and not passed on; anything else goes to the inherited
// handler.
void TSpeedButton::CMDialogChar(TMessage& message) {
  if (IsAccel(message.WParam, Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
    Click();
    message.Result = 1;
    return;
  }
  Inherited(&ClassInfo, message);
}

void TSpeedButton::CMEnabledChanged(TMessage& message) {
  FState = Enabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled;
  Inherited(&ClassInfo, message);
  Repaint();
}

void TSpeedButton::CMMouseEnter(TMessage& message) {
  Inherited(&ClassInfo, message);
  // Only the flat and the themed looks depend on MouseInControl in Paint, and only when enabled,
  // so other buttons skip the redraw.
  if ((FFlat || ThemeServices().ThemesEnabled()) && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& message) {
  Inherited(&ClassInfo, message);
  if ((FFlat || ThemeServices().ThemesEnabled()) && Enabled()) Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }

void TSpeedButton::CMFontChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  Invalidate();
}

void TSpeedButton::Paint() {
  // Brings FState in line with Enabled before anything is drawn. Disabling also ends a drag, so a
  // later MouseUp does not click.
  if (!Enabled()) {
    FState = bsDisabled;
    FDragging = false;
  } else if (FState == bsDisabled) {
    FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
  }
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  const bool pressed = FState == bsDown || FState == bsExclusive;
  TRect r = ClientRect();
  TPoint offset{0, 0};
  TThemeServices& themes = ThemeServices();
  HDC dc = canvas->Handle();
  if (themes.ThemesEnabled()) {
    // The parent's background goes first, since themed parts can let it show through.
    if (Parent()) themes.DrawParentBackground(Parent()->Handle(), dc, &r);
    TThemedElementDetails details;
    if (FFlat) {
      const TThemedToolBar state = !Enabled()         ? ttbButtonDisabled
                                   : pressed          ? ttbButtonPressed
                                   : MouseInControl() ? ttbButtonHot
                                                      : ttbButtonNormal;
      details = TThemeServices::GetElementDetails(state);
    } else {
      const TThemedButton state = !Enabled()         ? tbPushButtonDisabled
                                  : pressed          ? tbPushButtonPressed
                                  : MouseInControl() ? tbPushButtonHot
                                                     : tbPushButtonNormal;
      details = TThemeServices::GetElementDetails(state);
    }
    themes.DrawElement(dc, details, r);
    r = themes.ContentRect(dc, details, r);
    if (pressed) {
      if (FFlat) canvas->Font()->SetColor(clHighlightText);
      offset = {1, 0};
    }
  } else {
    if (FFlat) {
      // A flat button has an edge only when pressed, under the mouse or in the designer. BF_MIDDLE
      // fills the face, so it is left out for a transparent button.
      if (pressed || (MouseInControl() && FState != bsDisabled) || ComponentState().Contains(csDesigning)) {
        RECT edge{r.Left, r.Top, r.Right, r.Bottom};
        DrawEdge(dc, &edge, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                 BF_RECT | (FTransparent ? 0u : static_cast<UINT>(BF_MIDDLE)));
      } else if (!FTransparent) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
      }
      // Done with or without an edge, so that the glyph does not jump when the edge appears. A
      // face of 23 by 22 leaves 21 by 20.
      InflateRect(r, -1, -1);
    } else {
      RECT frame{r.Left, r.Top, r.Right, r.Bottom};
      DrawFrameControl(dc, &frame, DFC_BUTTON,
                       DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
      // DFCS_ADJUSTRECT has shrunk the rectangle to the inside of the frame; the glyph is laid out
      // in that.
      r = {frame.left, frame.top, frame.right, frame.bottom};
    }
    if (pressed) {
      offset = {1, 1};
      // A button kept down shows a checkered face, as a check box's pressed button does.
      if (FState == bsExclusive && !(FFlat && MouseInControl())) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetBitmap(AllocPatternBitmap(clBtnFace, clBtnHighlight));
        canvas->FillRect(r);
        // Takes the pattern off the brush again, so that later fills with this canvas do not use
        // it.
        canvas->Brush()->SetBitmap(nullptr);
      }
    }
  }
  FGlyph->Draw(canvas, r, offset, Caption(), Layout(), Margin(), Spacing(), FState, FTransparent,
               DrawTextBiDiModeFlags(0), false);
}

}  // namespace tk
