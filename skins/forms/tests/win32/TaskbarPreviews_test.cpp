// The taskbar's thumbnail and live-preview requests answered from the provider's pictures, through
// recording DWM bindings (a virtual display has no desktop window manager).
#include "skins/forms/win32/TaskbarPreviews.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "skins/core/win32/SkinBindings.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/DesktopComposition.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk::formtests {
namespace {

// What DwmSetIconicThumbnail was handed: each bitmap's size, and whether the provider was marked as
// making a thumbnail meanwhile.
struct TThumbnailSeen {
  TsSkinProvider* provider = nullptr;
  std::vector<TSize> sizes;
  bool markedEachTime = true;
  HRESULT answer = S_OK;
};
TThumbnailSeen* thumbnailSeen = nullptr;

HRESULT WINAPI RecordThumbnail(HWND, HBITMAP bitmap, DWORD) {
  BITMAP info{};
  GetObjectW(bitmap, sizeof(info), &info);
  thumbnailSeen->sizes.push_back(TSize{info.bmWidth, info.bmHeight});
  thumbnailSeen->markedEachTime &= thumbnailSeen->provider->HasFormState(TsSkinProvider::MakingThumbnail);
  return thumbnailSeen->answer;
}

// DwmSetWindowAttribute's calls: attribute and 4-byte value.
std::vector<std::pair<DWORD, BOOL>> attributesSet;
HRESULT WINAPI RecordAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
  attributesSet.emplace_back(attribute, size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1);
  return S_OK;
}

HRESULT WINAPI RecordLivePreview(HWND, HBITMAP, POINT*, DWORD) { return thumbnailSeen->answer; }

// A system whose dwmapi turns up only once `dwmapiThere` is set, holding the recorders above and these.
bool dwmapiThere = false;
int blursAndInvalidations = 0;
HRESULT WINAPI ComposingDesktop(BOOL* on) {
  *on = TRUE;
  return S_OK;
}
HRESULT WINAPI RecordBlur(HWND, const void*) { return ++blursAndInvalidations, S_OK; }
HRESULT WINAPI RecordInvalidation(HWND) { return ++blursAndInvalidations, S_OK; }
FARPROC LookUpLateDwmapi(const char* name) {
  if (!dwmapiThere) return nullptr;
  const std::pair<std::string_view, void*> entries[] = {
      {"DwmIsCompositionEnabled", reinterpret_cast<void*>(&ComposingDesktop)},
      {"DwmSetWindowAttribute", reinterpret_cast<void*>(&RecordAttribute)},
      {"DwmEnableBlurBehindWindow", reinterpret_cast<void*>(&RecordBlur)},
      {"DwmSetIconicThumbnail", reinterpret_cast<void*>(&RecordThumbnail)},
      {"DwmSetIconicLivePreviewBitmap", reinterpret_cast<void*>(&RecordLivePreview)},
      {"DwmInvalidateIconicBitmaps", reinterpret_cast<void*>(&RecordInvalidation)},
  };
  for (const auto& [entry, call] : entries)
    if (entry == name) return reinterpret_cast<FARPROC>(call);
  return nullptr;
}

class TaskbarPreviews : public SkinnedForms, public CompositionOnAndOff {
 protected:
  void SetUp() override {
    SkinnedForms::SetUp();
    savedDwm_ = DwmBindings();
    IconicPreviewOn = true;
    DwmBindings().DwmSetIconicThumbnail = &RecordThumbnail;
    DwmBindings().DwmSetIconicLivePreviewBitmap = &RecordLivePreview;
    thumbnailSeen = &seen_;
  }
  void TearDown() override {
    thumbnailSeen = nullptr;
    DwmBindings() = savedDwm_;
    IconicPreviewOn = false;
    SkinnedForms::TearDown();
  }
  // A shown skinned form whose window image is 400 x 400.
  void MakeSquareForm() {
    MakeForm({});
    form_->SetBounds(60, 60, 400, 400);
    PatternedCache();
    seen_.provider = provider_;
    ASSERT_EQ(provider_->SkinData()->CacheBitmap->Width(), 400);
    ASSERT_EQ(provider_->SkinData()->CacheBitmap->Height(), 400);
  }

  TDwmBindings savedDwm_;
  TThumbnailSeen seen_;
  TOSVersionOverride vista_{{2, 6, 1, 7600, ""}};
};

TEST_P(TaskbarPreviews, AThumbnailRequestGetsTheFormFittedIntoTheBox) {
  MakeSquareForm();
  // The taskbar asks for 200 x 100: width in the high word, height in the low one.
  const LRESULT answer = SendMessageW(form_->Handle(), 0x323, 0, MAKELPARAM(100, 200));
  EXPECT_EQ(answer, 1);
  // The frame first, then the frame with the controls painted in: both fitted to the square image.
  ASSERT_EQ(seen_.sizes.size(), 2u);
  for (const TSize& size : seen_.sizes) {
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 100);
  }
  EXPECT_TRUE(seen_.markedEachTime);
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::MakingThumbnail));
}

TEST_P(TaskbarPreviews, EveryWayOutClearsTheThumbnailMark) {
  MakeSquareForm();
  struct Row {
    const char* name;
    HRESULT answer;
    int width, height;
    bool expected;
  };
  const Row rows[] = {
      {"accepted, taller box", S_OK, 80, 300, true},
      {"refused by the system", E_FAIL, 200, 100, false},
      {"an empty box", S_OK, 200, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    seen_.answer = row.answer;
    seen_.sizes.clear();
    EXPECT_EQ(SetIconicThumbnail(form_->Handle(), provider_, row.width, row.height), row.expected);
    EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::MakingThumbnail));
    if (row.expected) {
      ASSERT_FALSE(seen_.sizes.empty());
      EXPECT_EQ(seen_.sizes[0].cx, 80);
      EXPECT_EQ(seen_.sizes[0].cy, 80);
    }
  }
  seen_.answer = E_FAIL;
  EXPECT_FALSE(SetIconicLivePreview(form_->Handle(), provider_));
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::MakingThumbnail));
}

TEST_P(TaskbarPreviews, WithoutTheDesktopWindowManagerEveryWrapperFailsUntilItTurnsUp) {
  MakeSquareForm();
  const TDwmLookup savedLookup = DwmLookup();
  ScopeGuard restoreLookup([&] { DwmLookup() = savedLookup; });
  DwmLookup() = &LookUpLateDwmapi;
  dwmapiThere = false;
  DwmBindings() = {};
  HWND wnd = form_->Handle();
  const BOOL on = TRUE;
  EXPECT_EQ(SetDwmAttribute(wnd, 3, &on, sizeof(on)), E_NOTIMPL);
  EXPECT_EQ(InvalidateIconicBitmaps(wnd), E_NOTIMPL);
  EXPECT_FALSE(EnableBlurBehind(wnd, true, nullptr));
  EXPECT_FALSE(IsDwmCompositionOn());
  DisableDwmTransitions(wnd, true);
  EXPECT_FALSE(SetIconicThumbnail(wnd, provider_, 200, 100));
  EXPECT_FALSE(SetIconicLivePreview(wnd, provider_));
  EXPECT_EQ(SendMessageW(wnd, 0x323, 0, MAKELPARAM(100, 200)), 0);
  EXPECT_EQ(SendMessageW(wnd, 0x326, 0, 0), 0);
  EXPECT_TRUE(seen_.sizes.empty());

  // Once it turns up, each wrapper's next call binds its entry point and goes through.
  dwmapiThere = true;
  attributesSet.clear();
  blursAndInvalidations = 0;
  EXPECT_TRUE(IsDwmCompositionOn());
  EXPECT_EQ(SetDwmAttribute(wnd, 3, &on, sizeof(on)), S_OK);
  EXPECT_EQ(InvalidateIconicBitmaps(wnd), S_OK);
  EXPECT_TRUE(EnableBlurBehind(wnd, true, nullptr));
  EXPECT_EQ(blursAndInvalidations, 2);
  DisableDwmTransitions(wnd, true);
  EXPECT_EQ(attributesSet.size(), 2u);
  EXPECT_TRUE(SetIconicThumbnail(wnd, provider_, 200, 100));
  EXPECT_TRUE(SetIconicLivePreview(wnd, provider_));
  EXPECT_FALSE(seen_.sizes.empty());
}

TEST_P(TaskbarPreviews, TheSkinnedFrameTurnsTheSystemsTransitionsOffUnderComposition) {
  MakeSquareForm();
  DwmBindings().DwmSetWindowAttribute = &RecordAttribute;
  attributesSet.clear();
  provider_->InitRuntime();
  if (!CompositionOn()) {
    EXPECT_TRUE(attributesSet.empty());
    return;
  }
  ASSERT_EQ(attributesSet.size(), 1u);
  EXPECT_EQ(attributesSet[0].first, 3u);  // the transitions forced off
  EXPECT_EQ(attributesSet[0].second, TRUE);
}

// The system's own calls, whatever this system answers: the mark is cleared and nothing is left behind.
TEST_P(TaskbarPreviews, TheSystemsOwnCallsAreHandedThePictures) {
  MakeSquareForm();
  DwmBindings() = savedDwm_;
  HWND wnd = form_->Handle();
  SetIconicThumbnail(wnd, provider_, 200, 100);
  SetIconicLivePreview(wnd, provider_);
  InvalidateIconicBitmaps(wnd);
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::MakingThumbnail));
  EXPECT_TRUE(seen_.sizes.empty());
}

INSTANTIATE_TEST_SUITE_P(Composition, TaskbarPreviews, testing::Bool(), CompositionName);

}  // namespace
}  // namespace tk::formtests
