// Docking under Wine: forms docked into a page control get a sheet and a tab that follows their text and
// visibility, and float back with their size; a failed dock leaves the page control as it was; a control
// floats on a host form of its own; a site with a docking manager shows its clients side by side under
// grabbers, and a real mouse drag of a grabber undocks; a client taken out of its site by hand is docked no
// more; the docking state streams with the definitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/controls/DockZoneRow.h"
#include "toolkit/controls/FloatingDockForm.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/WindowText.h"
#include "toolkit/tests/win32/XdoTool.h"

namespace tk {
namespace {

using namespace controlstest;

TRect ScreenRect(HWND wnd, bool client) {
  RECT r{};
  if (client) {
    GetClientRect(wnd, &r);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  } else {
    GetWindowRect(wnd, &r);
  }
  return {r.left, r.top, r.right, r.bottom};
}

struct TRaiser {
  bool armed = false;
  void CanResize(TObject*, int&, int&, bool&) {
    if (armed) throw EInvalidOperation("refused midway");
  }
};

class Docking : public TFormTest {
 protected:
  Docking() : TFormTest(Bounds(60, 60, 420, 320)) {}

  void SetUp() override {
    TFormTest::SetUp();
    pages_ = Add<TPageControl>(Bounds(10, 10, 400, 300));
    pages_->SetDockSite(true);
    ShowAndPaint();
    client_.reset(Create<TForm>(nullptr, CreateNew));
    client_->SetDragKind(dkDock);
    client_->SetBounds(500, 120, 260, 180);
    client_->SetCaption(u"Client");
    client_->Show();
    Pump(30);
  }
  void TearDown() override {
    client_.reset();
    TFormTest::TearDown();
  }

  // A panel of the form floated on a host of its own, in front.
  TPanel* FloatAPanel() {
    auto* panel = new TPanel(form_.get());
    panel->SetCaption(u"panel");
    panel->SetParent(form_.get());
    panel->ManualFloat(Bounds(600, 400, 160, 90));
    Pump(30);
    if (panel->HostDockSite()) BringToForeground(panel->HostDockSite()->Handle());
    return panel;
  }
  // The middle of a floating host's caption, from the top of the screen.
  static int HostCaptionY(TWinControl* host) {
    return ScreenRect(host->Handle(), false).Top + GetSystemMetrics(SM_CYFRAME) +
           GetSystemMetrics(SM_CYSMCAPTION) / 2;
  }

  TPageControl* pages_ = nullptr;
  TOwned<TForm> client_;
};

TEST_F(Docking, AFormDocksOnASheetOfItsOwnAndFloatsBackWithItsSize) {
  ASSERT_TRUE(client_->ManualDock(pages_));
  Pump(30);
  ASSERT_EQ(pages_->PageCount(), 1);
  TTabSheet* sheet = pages_->Pages(0);
  EXPECT_EQ(client_->HostDockSite(), pages_);
  EXPECT_EQ(pages_->DockClientCount(), 1);
  EXPECT_EQ(client_->Parent(), sheet);
  EXPECT_EQ(pages_->ActivePage(), sheet);
  EXPECT_EQ(TabText(pages_->Handle(), 0), u"Client");
  EXPECT_FALSE(client_->Floating());
  EXPECT_EQ(ScreenRect(client_->Handle(), false), ScreenRect(sheet->Handle(), true)) << "fills the sheet";
  EXPECT_EQ(GetWindowLongW(client_->Handle(), GWL_STYLE) & WS_CAPTION, 0) << "the tab is its caption";

  ASSERT_TRUE(client_->ManualFloat(Bounds(520, 140, client_->UndockWidth(), client_->UndockHeight())));
  Pump(30);
  EXPECT_EQ(pages_->PageCount(), 0);
  EXPECT_EQ(pages_->ComponentCount(), 0) << "the sheet is freed";
  EXPECT_EQ(pages_->DockClientCount(), 0);
  EXPECT_EQ(client_->HostDockSite(), nullptr);
  EXPECT_TRUE(client_->Floating());
  EXPECT_TRUE(IsWindowVisible(client_->Handle()));
  EXPECT_EQ(GetWindowLongW(client_->Handle(), GWL_STYLE) & WS_CHILD, 0) << "a top-level window again";
  EXPECT_EQ(ScreenRect(client_->Handle(), false), Bounds(520, 140, 260, 180));
}

TEST_F(Docking, TheTabFollowsTheClientsTextAndVisibility) {
  ASSERT_TRUE(client_->ManualDock(pages_));
  struct Row {
    const char* name;
    std::function<void()> change;
    WideString tab;
  };
  const Row rows[] = {
      {"a caption of two lines is cut at the line break", [&] { client_->SetCaption(u"first\r\nsecond"); },
       u"first"},
      {"a line feed alone cuts too", [&] { client_->SetCaption(u"one\ntwo"); }, u"one"},
      {"text set from outside the toolkit", [&] { SetWindowTextW(client_->Handle(), L"from outside"); },
       u"from outside"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    r.change();
    EXPECT_EQ(TabText(pages_->Handle(), 0), r.tab);
  });
  client_->Hide();
  EXPECT_EQ(SendMessageW(pages_->Handle(), TCM_GETITEMCOUNT, 0, 0), 0) << "a hidden client hides its tab";
  client_->Show();
  EXPECT_EQ(TabText(pages_->Handle(), 0), u"from outside");
}

TEST_F(Docking, ADockThatFailsMidwayLeavesThePageControlAsItWas) {
  TForm* other = new TForm(form_.get(), CreateNew);
  other->SetDragKind(dkDock);
  other->Show();
  ASSERT_TRUE(other->ManualDock(pages_));
  TRaiser raiser;
  client_->OnCanResize = TCanResizeEvent(&raiser, &TRaiser::CanResize);
  raiser.armed = true;
  EXPECT_THROW(client_->ManualDock(pages_), EInvalidOperation);
  raiser.armed = false;
  Pump(30);
  EXPECT_EQ(pages_->PageCount(), 1);
  EXPECT_EQ(pages_->ComponentCount(), 1) << "the new sheet is freed";
  EXPECT_EQ(pages_->DockClientCount(), 1);
  EXPECT_EQ(pages_->ActivePage(), pages_->Pages(0));
  EXPECT_EQ(SendMessageW(pages_->Handle(), TCM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(client_->HostDockSite(), nullptr);
  EXPECT_EQ(client_->Parent(), nullptr) << "the client is not freed with the sheet";
  EXPECT_TRUE(client_->Floating());
}

TEST_F(Docking, AControlFloatsOnAHostFormOfItsOwnThatGoesWhenItDocksAgain) {
  auto* panel = new TPanel(form_.get());
  panel->SetCaption(u"panel");
  panel->SetBounds(0, 0, 120, 90);
  panel->SetParent(form_.get());
  ASSERT_TRUE(panel->ManualFloat(Bounds(600, 400, 120, 90)));
  Pump(30);
  auto* host = dynamic_cast<TFloatingDockForm*>(panel->HostDockSite());
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(panel->Floating());
  EXPECT_EQ(panel->Parent(), host);
  EXPECT_EQ(ScreenRect(host->Handle(), true), Bounds(600, 400, 120, 90));
  EXPECT_EQ(host->Caption(), u"panel");
  ASSERT_TRUE(panel->ManualDock(pages_));
  Pump(30);
  EXPECT_EQ(panel->Parent(), pages_->Pages(0));
  int hosts = 0;
  for (int i = 0; i < form_->ComponentCount(); ++i)
    hosts += dynamic_cast<TFloatingDockForm*>(form_->Components(i)) ? 1 : 0;
  EXPECT_EQ(hosts, 0) << "the floating host is freed";
}

TEST_F(Docking, AnUnDockHandlerMayKeepTheClient) {
  struct TKeep {
    void UnDock(TObject*, TControl*, TWinControl*, bool& allow) { allow = false; }
  } keep;
  ASSERT_TRUE(client_->ManualDock(pages_));
  pages_->OnUnDock = TUnDockEvent(&keep, &TKeep::UnDock);
  EXPECT_FALSE(client_->ManualFloat(Bounds(500, 100, 200, 100)));
  EXPECT_EQ(client_->HostDockSite(), pages_);
  EXPECT_EQ(pages_->PageCount(), 1);
}

// However a docked form goes, its sheet and tab go with it.
TEST_F(Docking, ADockedFormTakesItsSheetAlongHoweverItIsFreed) {
  struct TFreeOnClose {
    void Close(TObject*, TCloseAction& action) { action = caFree; }
  } freeOnClose;
  struct Row {
    const char* name;
    std::function<void(TForm*)> free;
  };
  const Row rows[] = {
      {"delete", [](TForm* f) { delete f; }},
      {"Free", [](TForm* f) { Free(f); }},
      {"Release", [](TForm* f) { f->Release(); }},
      {"Close with caFree",
       [&](TForm* f) {
         f->OnClose = TCloseEvent(&freeOnClose, &TFreeOnClose::Close);
         f->Close();
       }},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TForm* docked = Create<TForm>(nullptr, CreateNew);
    docked->SetCaption(u"docked");
    docked->Show();
    ASSERT_TRUE(docked->ManualDock(pages_));
    ASSERT_EQ(pages_->PageCount(), 1);
    r.free(docked);
    Pump(50);
    EXPECT_EQ(pages_->PageCount(), 0);
    EXPECT_EQ(SendMessageW(pages_->Handle(), TCM_GETITEMCOUNT, 0, 0), 0) << "no tab is left";
    EXPECT_EQ(pages_->ComponentCount(), 0) << "the sheet is freed";
    EXPECT_EQ(pages_->DockClientCount(), 0);
  });
}

// A docked control without a window of its own, deleted, takes its sheet along too: the site finds the
// sheet by the control's parent, so the control leaves the site before its parent.
TEST_F(Docking, ADeletedDockedGraphicControlTakesItsSheetAlong) {
  auto* label = new TLabel(form_.get());
  label->SetCaption(u"label");
  label->SetParent(form_.get());
  ASSERT_TRUE(label->ManualDock(pages_));
  ASSERT_EQ(pages_->PageCount(), 1);
  ASSERT_EQ(label->Parent(), pages_->Pages(0));
  delete label;
  Pump(30);
  EXPECT_EQ(pages_->PageCount(), 0);
  EXPECT_EQ(pages_->ComponentCount(), 0) << "the sheet is freed";
  EXPECT_EQ(pages_->DockClientCount(), 0);
}

// A dock that cannot be is refused before anything changes: the control stays where it stood, and no
// site lists it.
TEST_F(Docking, ARefusedDockLeavesTheControlAndTheSiteAsTheyWere) {
  struct TPair {
    TWinControl* control;
    TWinControl* site;
  };
  struct Row {
    const char* name;
    std::function<TPair()> make;
  };
  auto dockSite = [&](TWinControl* parent) {
    auto* panel = new TPanel(form_.get());
    panel->SetParent(parent);
    panel->SetBounds(0, 0, 80, 60);
    panel->SetDockSite(true);
    return panel;
  };
  const Row rows[] = {
      {"into itself",
       [&] {
         TPanel* p = dockSite(form_.get());
         return TPair{p, p};
       }},
      {"into one of its own clients",
       [&] {
         TPanel* outer = dockSite(form_.get());
         TPanel* inner = dockSite(form_.get());
         inner->ManualDock(outer);
         return TPair{outer, inner};
       }},
      {"a page control into a form docked in it",
       [&] {
         client_->SetDockSite(true);
         client_->ManualDock(pages_);
         return TPair{pages_, client_.get()};
       }},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const TPair pair = r.make();
    TWinControl* parent = pair.control->Parent();
    TWinControl* host = pair.control->HostDockSite();
    const int clients = pair.site->DockClientCount();
    EXPECT_THROW(pair.control->ManualDock(pair.site), EInvalidOperation);
    EXPECT_EQ(pair.control->HostDockSite(), host);
    EXPECT_EQ(pair.control->Parent(), parent);
    EXPECT_EQ(pair.site->DockClientCount(), clients);
  });
}

// A control floated on a host of its own docks again when the host's caption is dragged over a site.
TEST_F(Docking, AFloatingHostDocksItsControlByItsCaption) {
  TPanel* panel = FloatAPanel();
  auto* host = dynamic_cast<TFloatingDockForm*>(panel->HostDockSite());
  ASSERT_NE(host, nullptr);
  const TPoint caption{ScreenRect(host->Handle(), false).Left + 40, HostCaptionY(host)};
  ASSERT_EQ(SendMessageW(host->Handle(), WM_NCHITTEST, 0, MAKELPARAM(caption.X, caption.Y)), HTCAPTION);
  const TPoint into = pages_->ClientToScreen({200, 150});
  ASSERT_TRUE(XdoTool(PressAndDrag(caption, {-20, 10}, into) + " mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return panel->HostDockSite() == pages_; })) << "docked by its host's caption";
  Pump(50);
  int hosts = 0;
  for (int i = 0; i < form_->ComponentCount(); ++i)
    hosts += dynamic_cast<TFloatingDockForm*>(form_->Components(i)) ? 1 : 0;
  EXPECT_EQ(hosts, 0) << "the floating host is freed";
}

// The close box of a floating host hides the control with it; the control's Show brings both back.
TEST_F(Docking, TheCloseBoxOfAFloatingHostHidesItsControl) {
  TPanel* panel = FloatAPanel();
  auto* host = dynamic_cast<TFloatingDockForm*>(panel->HostDockSite());
  ASSERT_NE(host, nullptr);
  const TRect frame = ScreenRect(host->Handle(), false);
  const int y = HostCaptionY(host);
  int x = frame.Right - 1;
  while (x > frame.Left && SendMessageW(host->Handle(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTCLOSE) --x;
  ASSERT_GT(x, frame.Left) << "the host has a close box";
  ASSERT_TRUE(XdoTool("mousemove " + At({x - 3, y}) + " sleep 0.2 click 1"));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(host->Handle()); }));
  EXPECT_FALSE(panel->Visible()) << "the control hides with its host";
  panel->Show();
  Pump(30);
  EXPECT_TRUE(IsWindowVisible(host->Handle())) << "Show brings the host back";
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->HostDockSite(), host);
}

// A real drag of the floating form's caption over the page control: Escape before the release cancels it,
// the release itself docks; the start and the end of the dock are told to the client.
TEST_F(Docking, TheMouseDocksByTheCaptionAndEscapeCancels) {
  struct TLog {
    int started = 0;
    TObject* endedOn = reinterpret_cast<TObject*>(1);
    void Start(TObject*, TDragDockObject*&) { ++started; }
    void End(TObject*, TObject* target, int, int) { endedOn = target; }
  } log;
  client_->OnStartDock = TStartDockEvent(&log, &TLog::Start);
  client_->OnEndDock = TEndDragEvent(&log, &TLog::End);
  ASSERT_TRUE(BringToForeground(client_->Handle()));
  const TRect before = ScreenRect(client_->Handle(), false);
  const TPoint caption{before.Left + 60,
                       before.Top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
  const TPoint into = pages_->ClientToScreen({200, 150});
  const std::string drag = PressAndDrag(caption, {-20, 10}, into) + " ";
  ASSERT_TRUE(XdoTool(drag + "key Escape sleep 0.3 mouseup 1"));
  Pump(100);
  EXPECT_EQ(client_->HostDockSite(), nullptr) << "Escape cancels";
  EXPECT_EQ(ScreenRect(client_->Handle(), false), before) << "and nothing moves";
  EXPECT_EQ(log.started, 1);
  EXPECT_EQ(log.endedOn, nullptr);

  ASSERT_TRUE(BringToForeground(client_->Handle()));
  ASSERT_TRUE(XdoTool(drag + "mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return client_->HostDockSite() == pages_; })) << "docked where it was let go";
  EXPECT_EQ(log.started, 2);
  EXPECT_EQ(log.endedOn, pages_);
  EXPECT_EQ(TabText(pages_->Handle(), 0), u"Client");
}

// ---- a site with a docking manager

class DockManager : public testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    site_.reset(Create<TForm>(nullptr, CreateNew));
    site_->SetBorderStyle(bsNone);
    site_->SetBounds(80, 80, 400, 240);
    site_->SetColor(clWhite);
    site_->SetDockSite(true);
    site_->SetUseDockManager(true);
    site_->Show();
    for (TPanel*& p : panels_) {
      p = new TPanel(site_.get());
      p->SetBounds(0, 0, 100, 100);
      p->SetDragKind(dkDock);
    }
    panels_[0]->SetCaption(u"left");
    panels_[1]->SetCaption(u"right");
  }
  void TearDown() override { site_.reset(); }

  TOwned<TForm> site_;
  TPanel* panels_[2] = {};
};

TEST_F(DockManager, ClientsStandSideBySideUnderGrabbersAndAGrabberDragUndocks) {
  ASSERT_NE(site_->DockManager(), nullptr);
  ASSERT_TRUE(panels_[0]->ManualDock(site_.get()));
  ASSERT_TRUE(panels_[1]->ManualDock(site_.get(), panels_[0], alRight));
  site_->Update();
  Pump(50);
  const int grab = TDockZoneRow::kGrabberSize;
  EXPECT_EQ(panels_[0]->BoundsRect(), (TRect{0, grab, 200, 240}));
  EXPECT_EQ(panels_[1]->BoundsRect(), (TRect{200, grab, 400, 240}));
  const TColor caption = static_cast<TColor>(GetSysColor(COLOR_ACTIVECAPTION));
  for (int x : {60, 260}) {
    EXPECT_EQ(ClientPixel(site_->Handle(), x, grab / 2), caption) << "the grabber of the zone at " << x;
    EXPECT_NE(ClientPixel(site_->Handle(), x + 130, grab / 2), caption) << "its close button";
  }
  ASSERT_TRUE(BringToForeground(site_->Handle()));
  const TPoint from = site_->ClientToScreen({260, grab / 2});
  ASSERT_TRUE(XdoTool(PressAndDrag(from, {0, 30}, {from.X + 40, from.Y + 320}) + " mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return panels_[1]->Floating(); })) << "the right client floats";
  EXPECT_EQ(site_->DockClientCount(), 1);
  EXPECT_EQ(panels_[0]->BoundsRect(), (TRect{0, grab, 400, 240})) << "the other takes the row";
}

TEST_F(DockManager, AClientTakenOutByHandIsDockedNoMore) {
  ASSERT_TRUE(panels_[0]->ManualDock(site_.get()));
  ASSERT_TRUE(panels_[1]->ManualDock(site_.get(), panels_[0], alRight));
  TOwned<TForm> elsewhere(Create<TForm>(nullptr, CreateNew));
  elsewhere->SetBounds(520, 80, 300, 200);
  elsewhere->Show();
  panels_[1]->SetParent(elsewhere.get());
  panels_[1]->SetBounds(10, 20, 120, 80);
  EXPECT_EQ(panels_[1]->HostDockSite(), nullptr);
  EXPECT_EQ(site_->DockClientCount(), 1);
  site_->Realign();
  site_->Update();
  Pump(50);
  const int grab = TDockZoneRow::kGrabberSize;
  EXPECT_EQ(panels_[1]->BoundsRect(), (TRect{10, 20, 130, 100})) << "the site lays it out no more";
  EXPECT_EQ(panels_[0]->BoundsRect(), (TRect{0, grab, 400, 240})) << "the other takes the row";
}

// The grabber shows the first line of a caption of two, as a tab does.
TEST_F(DockManager, AGrabberShowsTheFirstLineOfItsClientsCaption) {
  panels_[0]->SetCaption(u"left\r\nsecond line");
  panels_[1]->SetCaption(u"left");
  ASSERT_TRUE(panels_[0]->ManualDock(site_.get()));
  ASSERT_TRUE(panels_[1]->ManualDock(site_.get(), panels_[0], alRight));
  site_->Update();
  Pump(50);
  // Both zones are 200 pixels wide: their grabbers draw alike, but for their close buttons' places.
  const int grab = TDockZoneRow::kGrabberSize;
  int differing = 0, text = 0;
  const TColor caption = static_cast<TColor>(GetSysColor(COLOR_ACTIVECAPTION));
  for (int y = 2; y < grab - 2; ++y)
    for (int x = 2; x < 200 - grab; ++x) {
      const TColor left = ClientPixel(site_->Handle(), x, y);
      differing += left != ClientPixel(site_->Handle(), 200 + x, y) ? 1 : 0;
      text += left != caption ? 1 : 0;
    }
  EXPECT_GT(text, 20) << "the caption is drawn";
  EXPECT_EQ(differing, 0) << "the line break and what follows it are not drawn";
}

// A grabber dragged onto the left half of the other zone moves its client there.
TEST_F(DockManager, AGrabberDraggedOntoAnotherZoneReordersTheZones) {
  ASSERT_TRUE(panels_[0]->ManualDock(site_.get()));
  ASSERT_TRUE(panels_[1]->ManualDock(site_.get(), panels_[0], alRight));
  site_->Update();
  Pump(50);
  const int grab = TDockZoneRow::kGrabberSize;
  ASSERT_TRUE(BringToForeground(site_->Handle()));
  const TPoint from = site_->ClientToScreen({260, grab / 2});
  const TPoint onto = site_->ClientToScreen({50, 120});
  ASSERT_TRUE(XdoTool(PressAndDrag(from, {0, 30}, onto) + " mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return panels_[1]->Left() == 0; })) << "the right client moved left";
  EXPECT_EQ(panels_[1]->BoundsRect(), (TRect{0, grab, 200, 240}));
  EXPECT_EQ(panels_[0]->BoundsRect(), (TRect{200, grab, 400, 240}));
  EXPECT_EQ(site_->DockClientCount(), 2);
}

// A control docked from an ordinary parent floats at the size it had there, not at its zone's.
TEST_F(DockManager, AControlFromAnOrdinaryParentFloatsAtItsOwnSize) {
  TOwned<TForm> elsewhere(Create<TForm>(nullptr, CreateNew));
  elsewhere->SetBounds(520, 300, 300, 200);
  elsewhere->Show();
  auto* panel = new TPanel(elsewhere.get());
  panel->SetParent(elsewhere.get());
  panel->SetBounds(10, 10, 120, 40);
  panel->SetDragKind(dkDock);
  ASSERT_TRUE(panel->ManualDock(site_.get()));
  site_->Update();
  Pump(50);
  ASSERT_EQ(panel->Width(), 400) << "it fills its zone";
  ASSERT_TRUE(BringToForeground(site_->Handle()));
  const TPoint from = site_->ClientToScreen({100, TDockZoneRow::kGrabberSize / 2});
  ASSERT_TRUE(XdoTool(PressAndDrag(from, {0, 30}, {from.X + 40, from.Y + 320}) + " mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return panel->Floating(); }));
  const TRect area = ScreenRect(panel->HostDockSite()->Handle(), true);
  EXPECT_EQ(RectWidth(area), 120);
  EXPECT_EQ(RectHeight(area), 40);
}

// An OnCanResize that raises while the docking manager takes a form: the form floats as it did, and the
// site lists no client.
TEST_F(DockManager, ADockThatFailsMidwayLeavesTheFormFloatingAndTheSiteEmpty) {
  TOwned<TForm> floating(Create<TForm>(nullptr, CreateNew));
  floating->SetDragKind(dkDock);
  floating->SetBounds(520, 100, 200, 150);
  floating->Show();
  TRaiser raiser;
  floating->OnCanResize = TCanResizeEvent(&raiser, &TRaiser::CanResize);
  raiser.armed = true;
  EXPECT_THROW(floating->ManualDock(site_.get()), EInvalidOperation);
  raiser.armed = false;
  Pump(30);
  EXPECT_EQ(site_->DockClientCount(), 0);
  EXPECT_EQ(floating->HostDockSite(), nullptr);
  EXPECT_EQ(floating->Parent(), nullptr);
  EXPECT_EQ(site_->ComponentCount(), 2) << "the two panels alone";
  EXPECT_TRUE(floating->Floating());
  EXPECT_TRUE(IsWindowVisible(floating->Handle())) << "still shown as a window of its own";
  EXPECT_EQ(ScreenRect(floating->Handle(), false), Bounds(520, 100, 200, 150));
}

// Docking clients one by one, the row is laid out once for them all when the program handles its messages:
// each client is sized a few times (where it docks, then its zone), not once for every client after it.
TEST_F(DockManager, ClientsDockedOneByOneAreLaidOutOnce) {
  TEventCounter resizes;
  std::vector<TPanel*> row;
  for (int i = 0; i < 40; ++i) {
    auto* p = new TPanel(site_.get());
    p->SetBounds(0, 0, 10, 10);
    p->OnResize = TNotifyEvent(&resizes, &TEventCounter::Notify);
    row.push_back(p);
  }
  for (TPanel* p : row) ASSERT_TRUE(p->ManualDock(site_.get()));
  site_->Update();
  Pump(50);
  EXPECT_LE(resizes.Count, 3 * 40) << "the row is laid out again for each dock";
  const int grab = TDockZoneRow::kGrabberSize;
  EXPECT_EQ(row.front()->BoundsRect(), (TRect{0, grab, 10, 240}));
  EXPECT_EQ(row.back()->BoundsRect(), (TRect{390, grab, 400, 240}));
}

// The docking manager places its clients: one moved by other code goes back to its zone.
TEST_F(DockManager, AClientMovedByHandGoesBackToItsZone) {
  ASSERT_TRUE(panels_[0]->ManualDock(site_.get()));
  ASSERT_TRUE(panels_[1]->ManualDock(site_.get(), panels_[0], alRight));
  Pump(50);
  panels_[0]->SetBounds(5, 5, 50, 50);
  Pump(50);
  EXPECT_EQ(panels_[0]->BoundsRect(), (TRect{0, TDockZoneRow::kGrabberSize, 200, 240}));
}

TEST(DockingState, StreamsWithTheDefinition) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  auto* pages = new TPageControl(form.get());
  pages->SetName("Pages");
  pages->SetParent(form.get());
  pages->SetDockSite(true);
  pages->SetUseDockManager(true);
  pages->SetDragKind(dkDock);
  pages->SetDragMode(dmAutomatic);
  const AnsiString text = WrittenText(form.get());
  for (const char* line :
       {"DockSite = True", "UseDockManager = True", "DragKind = dkDock", "DragMode = dmAutomatic"})
    EXPECT_NE(text.find(line), AnsiString::npos) << line << " in\n" << text;
}

}  // namespace
}  // namespace tk
