// The transparent-corner repair and the hot-state test over a border mask of its own image (three states,
// mask rows), a handler's cache and a parent window that answers the background query with a colour or a
// bitmap of its choice.
#include "skins/controls/win32/CornerRepair.h"

#include <gtest/gtest.h>

#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinColors.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

// Checks that cached face pixels lying under a border mask's fuchsia corners are replaced by what
// the parent shows there, and when skin data counts as having hot states. The fixture registers a
// hand-made mask with a skin manager and attaches a handler to a child window; Repair fills the
// handler's cache with a plain face and runs the repair, whose background query lands in
// ParentProc. Tests steer that answer through the global parentAnswer and read the outcome from
// the cache, not from the screen.
constexpr Cardinal kFuchsia = 0x00FF00FF;
constexpr Cardinal kFace = 0xFF102030;    // the face painted into the cache
constexpr Cardinal kBorder = 0xFF405060;  // the mask's opaque pixels
constexpr TColor kParentColor = 0x00332211;

// What the parent answers the background query with.
struct TParentAnswer {
  TBitmap* Bitmap = nullptr;
  TColor Color = kParentColor;
};
TParentAnswer parentAnswer;

LRESULT CALLBACK ParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == SkinCommandMessage && HIWORD(wParam) == CmdGetBackground) {
    auto* info = reinterpret_cast<TsBackgroundInfo*>(lParam);
    info->Bitmap = parentAnswer.Bitmap;
    info->Color = parentAnswer.Color;
    // Zero offsets put the bitmap's origin at the parent's own, so the child's position alone
    // decides which part shows.
    info->OffsetX = info->OffsetY = 0;
    info->Kind = parentAnswer.Bitmap ? TsBackgroundKind::Bitmap : TsBackgroundKind::Color;
    return 1;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// A 3-state border mask of 4 x 4 pixels per state with 1-pixel margins over mask rows (an image row of
// 4 pixels, a mask row below it): every state's top-left corner pixel is fuchsia, and the last state's
// bottom-right one too.
TOwned<TBitmap> MakeMaskImage() {
  TOwned<TBitmap> bmp = CreateBmp32(12, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) WritePixel32(bmp.get(), x, y, kBorder);
  for (int state = 0; state < 3; ++state) WritePixel32(bmp.get(), state * 4, 0, kFuchsia);
  // The last state covers x 8 to 11 and y 0 to 3, which makes (11, 3) its bottom-right pixel; rows
  // 4 to 7 are the mask half.
  WritePixel32(bmp.get(), 11, 3, kFuchsia);
  return bmp;
}

class CornerRepair : public testing::Test {
 protected:
  void SetUp() override {
    // A window class can be registered once per process under one name, so the static keeps the
    // first result for the later tests.
    static const bool registered = skintests::RegisterTestClass(L"SkinCornerTestParent", &ParentProc) != 0;
    ASSERT_TRUE(registered);
    parentAnswer = {};
    parent_ = CreateWindowExW(0, L"SkinCornerTestParent", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // Place and size matter: the bitmap test expects the parent's pixels from (5, 7) on, and
    // Repair makes its cache the same 20 x 10.
    child_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 5, 7, 20, 10, parent_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    manager_ = Own(Create<TsSkinManager>(nullptr));
    maskImage_ = MakeMaskImage();
    TsMaskData mask;
    // The mask gets a bare pointer; maskImage_ keeps ownership and has to outlive the manager's
    // use of it.
    mask.Bitmap = maskImage_.get();
    mask.SectionName = "TEST";
    mask.ItemName = "BORDERSMASK";
    mask.SrcRect = TRect{0, 0, 12, 8};
    mask.StateCount = 3;
    mask.MaskKind = 1;
    mask.BorderLeft = mask.BorderTop = mask.BorderRight = mask.BorderBottom = 1;
    mask.SkinManager = manager_.get();
    maskIndex_ = manager_->Model().AddMask(mask);

    handler_ = Create<TskMainWnd>(child_, nullptr, manager_.get(), AnsiString("TEST"), false);
    handler_->SkinData->SetSkinManager(manager_.get());
    handler_->SkinData->BorderMaskIndex = maskIndex_;
    UpdateWndGeometry(handler_);
  }
  void TearDown() override {
    // The handler goes while its window still exists, because destroying the parent destroys the
    // child too.
    DetachWndHandler(child_, true, false, handler_);
    DestroyWindow(parent_);
    // Reset by hand because maskImage_ is declared after manager_ and would otherwise be destroyed
    // before it.
    manager_.reset();
  }

  // Paints the face into the cache and repairs the corners of `state`.
  void Repair(int state) {
    TsCommonData* data = handler_->SkinData;
    // A new cache for each call keeps pixels repaired in one table row from showing up in the
    // next.
    data->CacheBitmap = CreateBmp32(20, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) WritePixel32(data->CacheBitmap.get(), x, y, kFace);
    PaintParentUnderCorners(data, state, handler_);
  }
  Cardinal Cache(int x, int y) { return ReadPixel32(handler_->SkinData->CacheBitmap.get(), x, y); }

  HWND parent_ = nullptr, child_ = nullptr;
  TOwned<TsSkinManager> manager_;
  TOwned<TBitmap> maskImage_;
  int maskIndex_ = -1;
  TskMainWnd* handler_ = nullptr;
};

TEST_F(CornerRepair, TheParentShowsThroughTheFuchsiaCornerPixelsOnly) {
  struct Case {
    const char* name;
    int state;
    bool bottomRightRepaired;  // only the last state has a fuchsia bottom-right pixel
  };
  // State 7 does not exist; its bottom-right pixel is still expected to be repaired, which shows
  // that the last state stands in for it.
  const Case cases[] = {{"first state", 0, false}, {"last state", 2, true}, {"beyond the last", 7, true}};
  ForEachRow(cases, [&](const Case& c) {
    Repair(c.state);
    // A TColor has blue in its high byte and a pixel has red there, so 0x00332211 is read back as
    // 0x00112233.
    EXPECT_EQ(Cache(0, 0), SwapRB(Cardinal(kParentColor)));
    EXPECT_EQ(Cache(19, 9), c.bottomRightRepaired ? SwapRB(Cardinal(kParentColor)) : kFace);
    // The top-right mask pixel is opaque in each state, so the face stays in that corner.
    EXPECT_EQ(Cache(19, 0), kFace);
    EXPECT_EQ(Cache(1, 1), kFace) << "inside the margins";
  });
}

TEST_F(CornerRepair, AParentBitmapShowsAtTheWindowsPlaceInIt) {
  TOwned<TBitmap> behind = CreateBmp32(100, 100);
  // Each pixel encodes its own place, y in the green byte and x in the blue one, so a wrong offset
  // can be read from the failing value. Coordinates stay below 100 and fit a byte.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) WritePixel32(behind.get(), x, y, Cardinal(0xFF000000u | y << 8 | x));
  parentAnswer.Bitmap = behind.get();
  // The last state has two fuchsia corners, so one repair checks both ends of the window: (0, 0)
  // gives 0xFF000705 and (19, 9) gives 0xFF001018.
  Repair(2);
  EXPECT_EQ(Cache(0, 0), 0xFF000000u | 7 << 8 | 5) << "the child sits at (5, 7) in its parent";
  EXPECT_EQ(Cache(19, 9), 0xFF000000u | (7 + 9) << 8 | (5 + 19));
}

TEST_F(CornerRepair, NothingChangesWhereTheRepairHasNothingToShow) {
  struct Case {
    const char* name;
    void (*arrange)(CornerRepair&, TskMainWnd*, TsMaskData&);
  };
  // Each row spoils one condition of a repair that otherwise works for state 2. Thirteen states in
  // an image 12 pixels wide leave 12 / 13 = 0 whole pixels for each.
  const Case cases[] = {
      {"a parent of fuchsia colour",
       [](CornerRepair&, TskMainWnd*, TsMaskData&) { parentAnswer.Color = clFuchsia; }},
      {"dialog mode", [](CornerRepair&, TskMainWnd* h, TsMaskData&) { h->InDialogMode = true; }},
      {"no state image", [](CornerRepair&, TskMainWnd*, TsMaskData& m) { m.StateCount = 13; }},
      {"a window under 2 x 2",
       [](CornerRepair&, TskMainWnd* h, TsMaskData&) {
         h->WindowSize = TPoint{1, 10};
       }},
  };
  ForEachRow(cases, [&](const Case& c) {
    // A reference, so that arrange changes the mask inside the model; the copy below brings it
    // back.
    TsMaskData& mask = manager_->Model().Mask(maskIndex_);
    const TsMaskData saved = mask;
    c.arrange(*this, handler_, mask);
    Repair(2);
    EXPECT_EQ(Cache(0, 0), kFace);
    EXPECT_EQ(Cache(19, 9), kFace);
    // Undoes whatever the row arranged. A leftover condition would suppress the next repair as
    // well and let that row pass for the wrong reason.
    mask = saved;
    parentAnswer = {};
    handler_->InDialogMode = false;
    UpdateWndGeometry(handler_);
  });
}

TEST_F(CornerRepair, HotStatesNeedAResolvedSectionAndMoreThanOneState) {
  struct Case {
    const char* name;
    // The mask index is just a flag here: a negative one means no mask, any other is replaced by
    // the fixture's real index.
    int sectionIndex, maskIndex;
    Longint sectionStates;
    std::int16_t maskStates;
    bool hot;
  };
  // Two states in either the section or the mask are enough. The last two rows have enough states,
  // so the missing index alone makes them false.
  const Case cases[] = {
      {"a mask of three states", 0, 0, 1, 3, true}, {"a section of two states", 0, 0, 2, 1, true},
      {"one state each", 0, 0, 1, 1, false},        {"no section", -1, 0, 2, 3, false},
      {"no border mask", 0, -1, 2, 3, false},
  };
  TsGeneralData section;
  section.SectionName = "TEST";
  // Makes this the model's section 0, which the rows with a section index of 0 refer to.
  manager_->Model().SetGeneralData({section});
  TsCommonData* data = handler_->SkinData;
  ForEachRow(cases, [&](const Case& c) {
    manager_->Model().Section(0).States = c.sectionStates;
    manager_->Model().Mask(maskIndex_).StateCount = c.maskStates;
    data->SectionIndex = c.sectionIndex;
    data->BorderMaskIndex = c.maskIndex < 0 ? -1 : maskIndex_;
    EXPECT_EQ(HasHotStates(data), c.hot);
  });
  EXPECT_FALSE(HasHotStates(nullptr));
}

}  // namespace
}  // namespace tk
