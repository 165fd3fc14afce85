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
#include "tools/skins-sample/tests/HostileSkinsOnTheForm.h"

namespace tk {
namespace {

using namespace hostile_form;
using sample::TSampleMainForm;
using skintests::kMostCpuSeconds;
using skintests::kMostLoadBytes;
using skintests::shownError;
using skintests::TProcessUse;
using skintests::TWorkingSetPeak;

const auto kSkinUnits = SkinUnits();

// The form hovered over each control and along its title bar, made larger and back, and repainted whole,
// everything it queued done: the processor seconds it took.
double HoverResizeAndRepaint(TSampleMainForm* form) {
  const double before = TProcessUse::Now().CpuSeconds;
  HoverOverEach(form);
  ResizeAndBack(form);
  RepaintWhole(form);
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
