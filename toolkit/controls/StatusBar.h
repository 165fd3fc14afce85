// TStatusPanel, TStatusPanels and TCustomStatusBar / TStatusBar: the system's status bar
// ("msctls_statusbar32") with its panels, the simple text, owner-drawn panels, and the application's
// hints shown by a status bar with AutoHint.
#pragma once

#include <memory>

#include "toolkit/controls/GraphicControl.h"
#include "toolkit/rtl/Collection.h"

namespace tk {

class TCustomStatusBar;

TK_ENUM(TStatusPanelStyle, psText, psOwnerDraw)
TK_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised)

class TStatusPanel : public TCollectionItem {
  TK_CLASS(TStatusPanel)
  TK_PUBLISHED_PROPERTIES

  explicit TStatusPanel(TCollection* collection);

  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  // Shown in the system's way: a leading tab centres the text, two align it right.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TStatusPanelStyle value);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel value);
  void Assign(TPersistent* source) override;

 protected:
  AnsiString GetDisplayName() override;

 private:
  AnsiString FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelStyle FStyle = psText;
  TStatusPanelBevel FBevel = pbLowered;
};

using TStatusPanelClass = TCollectionItemClass;

class TStatusPanels : public TCollection {
  TK_CLASS(TStatusPanels)

  TStatusPanels(TCustomStatusBar* statusBar, TStatusPanelClass panelClass);

  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }
  TPersistent* GetOwner() override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TCustomStatusBar* FStatusBar;  // borrowed: the status bar owns its panels
};

using TDrawPanelEvent = TMethodPtr<void(TCustomStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TCustomStatusBar : public TWinControl {
  TK_CLASS(TCustomStatusBar)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomStatusBar(TComponent* owner);
  ~TCustomStatusBar() override;

  // Made on first use with the panel class of GetPanelClass.
  TStatusPanels* Panels();
  void SetPanels(TStatusPanels* value) { Panels()->Assign(value); }
  // One text over the whole bar instead of the panels.
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool value);
  const AnsiString& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const AnsiString& value);
  // The application's hints appear in the bar (see ExecuteAction).
  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool value) { FAutoHint = value; }
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value);
  TCanvas* Canvas() const { return FCanvas.get(); }
  // A hint action's hint goes to the simple text (or panel 0) when AutoHint is on and OnHint did not
  // take it.
  bool ExecuteAction(TBasicAction* action) override;
  // Without a window, its bounds (the bar's window has no frame): measuring the bar makes no window.
  TRect GetClientRect() override;

  TNotifyEvent OnHint;
  TDrawPanelEvent OnDrawPanel;

 protected:
  friend class TStatusPanels;
  virtual TStatusPanelClass GetPanelClass() { return &TStatusPanel::ClassInfo; }
  // The panel collection Panels makes; a descendant may give a collection class of its own.
  virtual std::unique_ptr<TStatusPanels> CreatePanels();
  // OnHint; true when it ran.
  virtual bool DoHint();
  virtual void DrawPanel(TStatusPanel* panel, const TRect& rect);
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  // The bar's window, the first to need the common controls, waits for its form's to show.
  bool WindowMayWaitForShow() const override { return true; }
  void UpdatePanel(int index, bool repaint);
  void UpdatePanels(bool updateRects, bool updateText);
  void UpdateSimpleText();
  void CNDrawItem(TMessage& message);
  void WMSize(TMessage& message);

 private:
  std::unique_ptr<TStatusPanels> FPanels;
  std::unique_ptr<TControlCanvas> FCanvas;
  bool FSimplePanel = false;
  AnsiString FSimpleText;
  bool FAutoHint = false;
  bool FSizeGrip = true;
};

class TStatusBar : public TCustomStatusBar {
  TK_CLASS(TStatusBar)

  explicit TStatusBar(TComponent* owner) : TCustomStatusBar(owner) {}
};

}  // namespace tk
