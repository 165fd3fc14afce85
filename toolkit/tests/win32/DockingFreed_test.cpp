// Docking whose handlers free the client or the site midway, under Wine: each step's handler (OnStartDock,
// OnDockOver, OnDockDrop, OnUnDock, OnEndDock), reached by ManualDock, ManualFloat and a real mouse drag,
// frees one of them; the dock ends, nothing freed is read (run with WINEDEBUG=+heap), and nothing is left
// behind (no empty floating host, the rest still there). A site freed by a timer while the mouse drags a
// form over it ends the same way: the form floats.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Table.h"
#include "toolkit/controls/DragObject.h"
#include "toolkit/controls/FloatingDockForm.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/XdoTool.h"

namespace tk {
namespace {

using namespace controlstest;

enum class TStep { StartDock, DockOver, DockDrop, UnDock, EndDock };
enum class TVictim { Client, Site };
enum class TWay { ManualDock, ManualFloat, Mouse };

// Frees its victim the first time any handler it is set on runs.
struct TFreer {
  TControl* victim = nullptr;
  int calls = 0;
  void FreeVictim() {
    ++calls;
    if (TControl* v = std::exchange(victim, nullptr)) Free(v);
  }
  void StartDock(TObject*, TDragDockObject*&) { FreeVictim(); }
  void DockOver(TObject*, TDragDockObject*, int, int, TDragState, bool&) { FreeVictim(); }
  void DockDrop(TObject*, TDragDockObject*, int, int) { FreeVictim(); }
  void UnDock(TObject*, TControl*, TWinControl*, bool&) { FreeVictim(); }
  void EndDock(TObject*, TObject*, int, int) { FreeVictim(); }
};

// A client docked in `home`, on its way to `site` (or to floating); both sites are panels on the form.
struct TScene {
  TScene() {
    form.reset(Create<TForm>(nullptr, CreateNew));
    form->SetBorderStyle(bsNone);
    form->SetBounds(40, 60, 600, 300);
    home = AddPanel(Bounds(10, 10, 240, 280));
    site = AddPanel(Bounds(350, 10, 240, 280));
    for (TPanel* p : {home, site}) p->SetDockSite(true);
    client = new TPanel(form.get());
    client->SetCaption(u"client");
    client->SetDragKind(dkDock);
    client->SetDragMode(dmAutomatic);
    form->Show();
    form->Update();
    client->ManualDock(home);
    Pump(30);
  }
  TPanel* AddPanel(const TRect& bounds) {
    auto* p = new TPanel(form.get());
    p->SetParent(form.get());
    p->SetBoundsRect(bounds);
    return p;
  }

  // Sets the handler of `step` to free `victim`.
  void Arm(TStep step, TControl* victim) {
    freer.victim = victim;
    switch (step) {
      case TStep::StartDock:
        client->OnStartDock = TStartDockEvent(&freer, &TFreer::StartDock);
        break;
      case TStep::DockOver:
        site->OnDockOver = TDockOverEvent(&freer, &TFreer::DockOver);
        break;
      case TStep::DockDrop:
        site->OnDockDrop = TDockDropEvent(&freer, &TFreer::DockDrop);
        break;
      case TStep::UnDock:
        home->OnUnDock = TUnDockEvent(&freer, &TFreer::UnDock);
        break;
      case TStep::EndDock:
        client->OnEndDock = TEndDragEvent(&freer, &TFreer::EndDock);
        break;
    }
  }

  // A real drag of the client from its home into the site.
  void DragIntoSite() {
    ASSERT_TRUE(BringToForeground(form->Handle()));
    const TPoint from = client->ClientToScreen({60, 60});
    const TPoint into = site->ClientToScreen({120, 140});
    ASSERT_TRUE(XdoTool(PressAndDrag(from, {20, 10}, into) + " mousemove " + At({into.X + 5, into.Y + 5}) +
                        " sleep 0.2 mouseup 1"));
    Pump(100);
  }

  TOwned<TForm> form;
  TPanel* home = nullptr;
  TPanel* site = nullptr;
  TPanel* client = nullptr;
  TFreer freer;
};

TEST(DockingFreed, AHandlerThatFreesTheClientOrTheSiteEndsTheDock) {
  struct Row {
    const char* name;
    TWay way;
    TStep step;
    TVictim victim;
    int controlsLeft;   // of home, site and client: a client docked in a freed site goes with it
    int floatingHosts;  // the client floats when the site went before the drop
  };
  const Row rows[] = {
      {"ManualDock, OnUnDock frees the client", TWay::ManualDock, TStep::UnDock, TVictim::Client, 2, 0},
      {"ManualDock, OnUnDock frees the site", TWay::ManualDock, TStep::UnDock, TVictim::Site, 1, 0},
      {"ManualDock, OnDockDrop frees the client", TWay::ManualDock, TStep::DockDrop, TVictim::Client, 2, 0},
      {"ManualDock, OnDockDrop frees the site", TWay::ManualDock, TStep::DockDrop, TVictim::Site, 1, 0},
      {"ManualFloat, OnUnDock frees the client", TWay::ManualFloat, TStep::UnDock, TVictim::Client, 2, 0},
      {"ManualFloat, OnUnDock frees the site", TWay::ManualFloat, TStep::UnDock, TVictim::Site, 1, 0},
      {"mouse, OnStartDock frees the client", TWay::Mouse, TStep::StartDock, TVictim::Client, 2, 0},
      {"mouse, OnStartDock frees the site", TWay::Mouse, TStep::StartDock, TVictim::Site, 2, 1},
      {"mouse, OnDockOver frees the client", TWay::Mouse, TStep::DockOver, TVictim::Client, 2, 0},
      {"mouse, OnDockOver frees the site", TWay::Mouse, TStep::DockOver, TVictim::Site, 2, 1},
      {"mouse, OnUnDock frees the client", TWay::Mouse, TStep::UnDock, TVictim::Client, 2, 0},
      {"mouse, OnUnDock frees the site", TWay::Mouse, TStep::UnDock, TVictim::Site, 1, 0},
      {"mouse, OnDockDrop frees the client", TWay::Mouse, TStep::DockDrop, TVictim::Client, 2, 0},
      {"mouse, OnDockDrop frees the site", TWay::Mouse, TStep::DockDrop, TVictim::Site, 1, 0},
      {"mouse, OnEndDock frees the client", TWay::Mouse, TStep::EndDock, TVictim::Client, 2, 0},
      {"mouse, OnEndDock frees the site", TWay::Mouse, TStep::EndDock, TVictim::Site, 1, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    TScene scene;
    ASSERT_EQ(scene.client->HostDockSite(), scene.home);
    // The site of OnUnDock is the one the client leaves.
    TControl* site = r.step == TStep::UnDock ? static_cast<TControl*>(scene.home) : scene.site;
    scene.Arm(r.step, r.victim == TVictim::Client ? static_cast<TControl*>(scene.client) : site);
    switch (r.way) {
      case TWay::ManualDock:
        EXPECT_EQ(scene.client->ManualDock(scene.site), r.step != TStep::UnDock);
        break;
      case TWay::ManualFloat:
        EXPECT_FALSE(scene.client->ManualFloat(Bounds(700, 500, 100, 80)));
        break;
      case TWay::Mouse:
        scene.DragIntoSite();
        break;
    }
    Pump(50);
    EXPECT_EQ(scene.freer.victim, nullptr) << "the handler ran and freed its victim";
    int hosts = 0;
    for (int i = 0; i < scene.form->ComponentCount(); ++i)
      if (auto* host = dynamic_cast<TFloatingDockForm*>(scene.form->Components(i))) {
        ++hosts;
        EXPECT_EQ(host->DockClientCount(), 1) << "no floating host is left without its client";
      }
    EXPECT_EQ(hosts, r.floatingHosts);
    EXPECT_EQ(scene.form->ComponentCount() - hosts, r.controlsLeft);
    EXPECT_EQ(GetCapture(), nullptr) << "the drag is over";
    EXPECT_EQ(DragManager::Source(), nullptr);
  });
}

// A timer frees the site under a form being dragged by its caption: the drag goes on without it, and the
// form floats where it is let go.
TEST(DockingSiteFreed, ByATimerWhileTheMouseDragsOverIt) {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBorderStyle(bsNone);
  form->SetBounds(40, 60, 300, 300);
  auto* site = new TPanel(form.get());
  site->SetParent(form.get());
  site->SetBounds(10, 10, 280, 280);
  site->SetDockSite(true);
  form->Show();
  TOwned<TForm> client(Create<TForm>(nullptr, CreateNew));
  client->SetDragKind(dkDock);
  client->SetBounds(500, 120, 260, 180);
  client->Show();
  Pump(30);
  static TPanel* doomed = nullptr;
  doomed = site;
  struct TArm {
    void DockOver(TObject*, TDragDockObject*, int, int, TDragState, bool&) {
      tk::SetThreadTimer(100, [](HWND, UINT, UINT_PTR id, DWORD) {
        tk::KillThreadTimer(id);
        if (TPanel* s = std::exchange(doomed, nullptr)) Free(s);
      });
      armed = true;
    }
    bool armed = false;
  } arm;
  site->OnDockOver = TDockOverEvent(&arm, &TArm::DockOver);
  ASSERT_TRUE(BringToForeground(client->Handle()));
  RECT frame{};
  GetWindowRect(client->Handle(), &frame);
  const TPoint caption{frame.left + 60,
                       frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
  const TPoint into = site->ClientToScreen({140, 140});
  ASSERT_TRUE(XdoTool(PressAndDrag(caption, {-20, 10}, into) + " mousemove " +
                      At({into.X + 10, into.Y + 10}) + " sleep 0.2 mousemove " +
                      At({into.X + 20, into.Y + 20}) + " sleep 0.2 mouseup 1"));
  Pump(100);
  EXPECT_TRUE(arm.armed);
  EXPECT_EQ(doomed, nullptr) << "the timer freed the site during the drag";
  EXPECT_EQ(form->ComponentCount(), 0);
  EXPECT_EQ(client->HostDockSite(), nullptr);
  EXPECT_TRUE(client->Floating());
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace tk
