// The Unicode common controls: the page control with its tab sheets (tabs show the sheets' wide
// captions), the track bar, and the status bar whose panels and simple text are wide.
#pragma once

#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/TrackBar.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {

// Creates the window of a common control as a Unicode window of the system class `className` (which
// must be given) and tells the control to send its notifications in wide form.
void CreateUnicodeHandle_ComCtl(TWinControl* control, const TCreateParams& params, const wchar_t* className);

class TUniTabSheet : public TTabSheet {
  TK_CLASS(TUniTabSheet)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TUniTabSheet(TComponent* owner) : TTabSheet(owner) {}
  UNI_CONTROL_MEMBERS(TTabSheet)

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
};

class TUniPageControl : public TPageControl {
  TK_CLASS(TUniPageControl)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TUniPageControl(TComponent* owner) : TPageControl(owner) {}
  UNI_CONTROL_MEMBERS(TPageControl)

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
  // A tab's text is its sheet's wide caption: set with the sheet (the toolkit inserts a tab and then
  // gives it its sheet), and again whenever the toolkit sets the tab's text.
  void WndProc(TMessage& message) override;
  // A docking client stands on a TUniTabSheet, whose tab shows the client's wide text.
  TTabSheet* CreateDockSheet() override;
};

class TUniTrackBar : public TTrackBar {
  TK_CLASS(TUniTrackBar)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TUniTrackBar(TComponent* owner) : TTrackBar(owner) {}
  UNI_CONTROL_MEMBERS(TTrackBar)

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
};

// A status panel with a wide Text beside the toolkit's 8-bit one.
class TUniStatusPanel : public TStatusPanel {
  TK_CLASS(TUniStatusPanel)
  TK_PUBLISHED_PROPERTIES

  explicit TUniStatusPanel(TCollection* collection) : TStatusPanel(collection) {}

  WideString Text();
  void SetText(const WideString& value);
  // The toolkit's assignment; from another TUniStatusPanel the wide text too.
  void Assign(TPersistent* source) override;

 protected:
  void DefineProperties(TFiler* filer) override;

 private:
  WideString FWideText;
};

class TUniStatusPanels : public TStatusPanels {
  TK_CLASS(TUniStatusPanels)

  using TStatusPanels::TStatusPanels;
  TUniStatusPanel* Add() { return static_cast<TUniStatusPanel*>(TStatusPanels::Add()); }
  TUniStatusPanel* Items(int index) const {
    return static_cast<TUniStatusPanel*>(TStatusPanels::Items(index));
  }
};

class TUniCustomStatusBar : public TCustomStatusBar {
  TK_CLASS(TUniCustomStatusBar)
  TK_MESSAGE_MAP

  explicit TUniCustomStatusBar(TComponent* owner) : TCustomStatusBar(owner) {}

  TUniStatusPanels* Panels() { return static_cast<TUniStatusPanels*>(TCustomStatusBar::Panels()); }
  void SetPanels(TUniStatusPanels* value) { TCustomStatusBar::SetPanels(value); }
  // Leading tabs align the text as the 8-bit simple text's do.
  WideString SimpleText();
  void SetSimpleText(const WideString& value);
  UNI_CONTROL_MEMBERS(TCustomStatusBar)

  // A wide hint action's hint goes wide to panel 0, or to the simple text, when AutoHint is on and
  // OnHint did not take it.
  bool ExecuteAction(TBasicAction* action) override;

 protected:
  TStatusPanelClass GetPanelClass() override { return &TUniStatusPanel::ClassInfo; }
  std::unique_ptr<TStatusPanels> CreatePanels() override;
  void CreateWindowHandle(const TCreateParams& params) override;
  // The texts the toolkit gives the bar's parts are replaced by the wide ones; the window's text length is
  // the wide simple text's.
  void WndProc(TMessage& message) override;

 private:
  WideString FWideSimpleText;
};

class TUniStatusBar : public TUniCustomStatusBar {
  TK_CLASS(TUniStatusBar)
  TK_PUBLISHED_PROPERTIES

  explicit TUniStatusBar(TComponent* owner) : TUniCustomStatusBar(owner) {}
};

}  // namespace tk
