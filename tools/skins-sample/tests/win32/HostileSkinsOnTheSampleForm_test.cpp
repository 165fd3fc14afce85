// The hostile skins, and the generator's skins of every key of the loader's tables at its extremes, each
// loaded by the real loader onto the skins sample's main form, which is then hovered over each control and
// its title buttons, resized and repainted with it, as a user meets a skin: each load and each such paint
// within the tests' bound of processor time and the goal's memory at its peak, and a load that fails shows
// the loader's message, the skin before it staying on the form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skins/core/SkinSections.h"
#include "skins/core/tests/HostileSkins.h"
#include "skins/core/tests/win32/ProcessUse.h"
#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"
#include "tools/skins-sample/SampleMainForm.h"

namespace tk {
namespace {

using sample::TSampleMainForm;
using skintests::kMostCpuSeconds;
using skintests::kMostLoadBytes;
using skintests::shownError;
using skintests::TProcessUse;
using skintests::TWorkingSetPeak;

const auto kSkinUnits = SkinUnits();

struct TNamedSkin {
  std::string Name;
  packed_skin_bytes::Bytes Packed;
};

// Every hostile shape.
std::vector<TNamedSkin> HostileShapes() {
  std::vector<TNamedSkin> skins;
  for (hostile_skins::THostileSkin& shape : hostile_skins::All())
    skins.push_back({shape.Name, std::move(shape.Packed)});
  return skins;
}

// A skin per key of the sections' table giving it its extremes: a key added to the table is shown here
// with no more work.
std::vector<TNamedSkin> SectionKeySkins() {
  std::vector<TNamedSkin> skins;
  for (const TSectionKey& k : SectionKeyTable())
    skins.push_back(
        {std::string(k.Key) + " at its extremes",
         hostile_skins::Text(hostile_skins::kGlobal + hostile_skins::SectionsWithExtremes(k.Key))});
  return skins;
}

// A skin per extreme value, given to every skin-wide key at once: the loader's tests load each key's
// alone, and a form painted with all of them at their extremes meets whatever each costs.
std::vector<TNamedSkin> GlobalKeySkins() {
  std::vector<TNamedSkin> skins;
  for (const std::string& value : hostile_skins::ExtremeValues()) {
    std::string text = hostile_skins::kGlobal;
    for (const TGlobalKey& k : GlobalKeyTable()) text += std::string(k.Key) + "=" + value + "\r\n";
    skins.push_back(
        {"every skin-wide key=" + value.substr(0, 20), hostile_skins::Text(text + "[A]\r\nCOLOR=1\r\n")});
  }
  return skins;
}

// What the form's last step queued, painting included, done.
void HandleQueuedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  GdiFlush();
}

// The pointer moved over `wnd` at screen point `at`, as the mouse moves it there.
void HoverAt(HWND wnd, POINT at) {
  SetCursorPos(at.x, at.y);
  const LPARAM screen = MAKELPARAM(at.x, at.y);
  const LRESULT hit = SendMessageW(wnd, WM_NCHITTEST, 0, screen);
  if (hit == HTCLIENT) {
    POINT client = at;
    ScreenToClient(wnd, &client);
    SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
  } else {
    SendMessageW(wnd, WM_NCMOUSEMOVE, WPARAM(hit), screen);
  }
  HandleQueuedMessages();
}

// The form hovered over each control and along its title bar, made larger and back, and repainted whole,
// everything it queued done: the processor seconds it took.
double HoverResizeAndRepaint(TSampleMainForm* form) {
  const double before = TProcessUse::Now().CpuSeconds;
  for (const sample::TSampleWindow& w : form->Windows()) {
    RECT r;
    GetWindowRect(w.Wnd, &r);
    HoverAt(w.Wnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  for (int x = frame.right - 8; x > frame.right - 160; x -= 20)
    HoverAt(form->Handle(), POINT{x, frame.top + 12});
  HoverAt(form->Handle(), POINT{frame.left - 20, frame.top - 20});
  const int width = form->Width(), height = form->Height();
  form->SetBounds(form->Left(), form->Top(), width + 60, height + 40);
  HandleQueuedMessages();
  form->SetBounds(form->Left(), form->Top(), width, height);
  HandleQueuedMessages();
  RedrawWindow(form->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HandleQueuedMessages();
  return TProcessUse::Now().CpuSeconds - before;
}

// Each of `skins` loaded in turn onto the sample's main form, first skinned by the test skin, then hovered,
// resized and repainted; the memory the load and its paints add at their peak is bounded.
void ShowEach(const std::vector<TNamedSkin>& skins) {
  const TSkinManagerServices savedServices = SkinManagerServices();
  const TSkinBindings savedBindings = SkinBindings();
  TOwned<TSampleMainForm> form;
  ScopeGuard restore([&] {
    form.reset();
    SkinManagerServices() = savedServices;
    SkinBindings() = savedBindings;
  });
  RegisterSkinLoader();
  SkinBindings().MessageBoxIndirectW = &skintests::RecordMessageBox;
  testsupport::TempFolder temp;
  std::filesystem::copy_file(skintests::GeneratedSkins() + "skins\\TestSkin.asz",
                             temp.Dir() / "TestSkin.asz");
  for (size_t i = 0; i < skins.size(); ++i)
    std::ofstream(temp.Dir() / ("H" + std::to_string(i) + ".asz"), std::ios::binary) << skins[i].Packed;

  form = Own(Create<TSampleMainForm>(nullptr));
  form->Manager()->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  form->Manager()->SetSkinName(u"TestSkin");
  ASSERT_EQ(form->Manager()->SkinName(), u"TestSkin") << WideToAnsi(shownError);
  form->SetBounds(0, 0, form->Width(), form->Height());
  form->Show();
  HandleQueuedMessages();
  HoverResizeAndRepaint(form.get());
  const double testSkinPaint = HoverResizeAndRepaint(form.get());
  for (size_t i = 0; i < skins.size(); ++i) {
    SCOPED_TRACE(skins[i].Name);
    const WideString name = u"H" + AnsiToWide(std::to_string(i)), before = form->Manager()->SkinName();
    shownError.clear();
    const TProcessUse start = TProcessUse::Now();
    TWorkingSetPeak peak;
    form->Manager()->SetSkinName(name);
    HandleQueuedMessages();
    EXPECT_LE(TProcessUse::Now().CpuSeconds - start.CpuSeconds, kMostCpuSeconds);
    if (form->Manager()->SkinName() == name) {
      EXPECT_EQ(shownError, u"");
    } else {
      EXPECT_TRUE(shownError.starts_with(u"Error: ")) << WideToAnsi(shownError);
      EXPECT_EQ(form->Manager()->SkinName(), before);
    }
    const double paint = HoverResizeAndRepaint(form.get());
    EXPECT_LE(paint, kMostCpuSeconds) << "the test skin's: " << testSkinPaint << " s";
    EXPECT_LE(peak.Bytes() - start.Bytes, kMostLoadBytes)
        << (peak.Bytes() >> 20) << " MB at the peak over " << (start.Bytes >> 20) << " MB";
    std::printf("%-60s %7.0f ms to hover, resize and repaint (the test skin's %.0f ms)\n",
                skins[i].Name.substr(0, 60).c_str(), paint * 1e3, testSkinPaint * 1e3);
  }
}

// The three groups run as tests of their own, which the test program's shards run side by side.
TEST(HostileSkinsOnTheSampleForm, EachHostileShapeLoadsAndPaintsWithinBoundsOrFailsWithTheLoadersMessage) {
  REQUIRE_TEST_SKINS();
  ShowEach(HostileShapes());
}

TEST(HostileSkinsOnTheSampleForm, EachSectionKeyAtItsExtremesLoadsAndPaintsWithinBounds) {
  REQUIRE_TEST_SKINS();
  ShowEach(SectionKeySkins());
}

TEST(HostileSkinsOnTheSampleForm, EverySkinWideKeyAtEachExtremeLoadsAndPaintsWithinBounds) {
  REQUIRE_TEST_SKINS();
  ShowEach(GlobalKeySkins());
}

}  // namespace
}  // namespace tk
