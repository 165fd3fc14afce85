// A toolkit form skinned by the generated test skin, for the provider's tests: its manager loads the
// skin, its provider is prepared for it and its title laid out. The provider's tests run twice, with the
// composition query answering on and off:
//   class MyForms : public formtests::SkinnedForms, public formtests::CompositionOnAndOff {...};
//   TEST_P(MyForms, Something) { ... if (CompositionOn()) ... }
//   INSTANTIATE_TEST_SUITE_P(Composition, MyForms, testing::Bool(), formtests::CompositionName);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk::formtests {

// The composition query answers what it was set to while this lives; the query in force before comes back
// after. The desktop under test (Xvfb) has no composition of its own to ask.
class TCompositionAnswer {
 public:
  explicit TCompositionAnswer(bool on)
      : savedQuery_(DwmBindings().DwmIsCompositionEnabled), savedAnswer_(answer) {
    DwmBindings().DwmIsCompositionEnabled = &Answer;
    Set(on);
  }
  ~TCompositionAnswer() {
    DwmBindings().DwmIsCompositionEnabled = savedQuery_;
    answer = savedAnswer_;
  }
  TCompositionAnswer(const TCompositionAnswer&) = delete;
  TCompositionAnswer& operator=(const TCompositionAnswer&) = delete;

  // The answer from now on.
  void Set(bool on) { answer = on ? TRUE : FALSE; }

 private:
  static inline BOOL answer = FALSE;
  static HRESULT WINAPI Answer(BOOL* enabled) {
    *enabled = answer;
    return S_OK;
  }
  decltype(TDwmBindings::DwmIsCompositionEnabled) savedQuery_;
  BOOL savedAnswer_;
};

// Mixed into a fixture whose tests run twice, with composition on and off: the answer stands from the
// fixture's construction, before its SetUp, to its destruction, after its TearDown.
class CompositionOnAndOff : public testing::WithParamInterface<bool> {
 protected:
  bool CompositionOn() const { return GetParam(); }

 private:
  TCompositionAnswer answer_{GetParam()};
};

// The runs' names: "Composition/MyForms.Something/On" and ".../Off".
inline std::string CompositionName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "On" : "Off";
}

inline TPoint CentreOf(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

// A pattern in which every pixel of a window-sized image tells where it lies (as a pixel reads: blue low).
inline std::uint32_t PatternAt(int x, int y) { return std::uint32_t((x % 251) << 16 | (y % 251) << 8 | 77); }
// A pixel's colour (blue low) as a TColor (red low), and back.
inline TColor SwapRB(std::uint32_t c) { return TColor((c & 0xFF00) | (c & 0xFF) << 16 | (c >> 16 & 0xFF)); }

// A form skinned by the generated test skin, with a provider laid out for its current state.
class SkinnedForms : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    SkinManagerServices() = {};
    SkinnedTest::SetUp();
    if (SkinApplied()) {
      ASSERT_TRUE(manager_->IsDefault());
    }
  }

  struct TFormSpec {
    TFormBorderStyle style = bsSizeable;
    TBorderIcons icons{biSystemMenu, biMinimize, biMaximize};
    bool menu = false;
    TWindowState state = wsNormal;
  };
  // A shown form of `spec` with its provider prepared for the skin and its title laid out.
  TsSkinProvider* MakeForm(const TFormSpec& spec) {
    form_.reset();
    form_ = Own(Create<TForm>(nullptr, CreateNew));
    form_->SetBorderStyle(spec.style);
    form_->SetBorderIcons(spec.icons);
    form_->SetBounds(60, 60, 420, 320);
    if (spec.menu) {
      auto* menu = Create<TMainMenu>(form_.get());
      for (const char* caption : {"File", "Edit", "View"}) {
        auto* item = Create<TMenuItem>(menu);
        item->SetCaption(caption);
        menu->Items()->Add(item);
      }
      form_->SetMenu(menu);
    }
    provider_ = Create<TsSkinProvider>(form_.get());
    form_->Show();
    form_->SetWindowState(spec.state);
    Relayout();
    return provider_;
  }
  void Relayout() {
    provider_->PrepareSkinning();
    provider_->MenuLineCount = -1;
    provider_->LayoutTitle();
  }
  // The provider's image at the image's size, holding the pattern, with nothing asking for a repaint: a
  // repaint of the image shows as the pattern's loss.
  TBitmap* PatternedCache() {
    TsCommonData* data = provider_->SkinData();
    data->BackgroundChanged = true;
    provider_->PaintFormCache();
    TBitmap* cache = data->CacheBitmap.get();
    for (int y = 0; y < cache->Height(); ++y)
      for (int x = 0; x < cache->Width(); ++x) cache->Canvas()->SetPixel(x, y, SwapRB(PatternAt(x, y)));
    data->BackgroundChanged = false;
    provider_->MenuLineChanged = false;
    return cache;
  }
  // The provider's answer at `p` of the window image (window coordinates: no border window here).
  Longint HitAt(TPoint p) {
    RECT r{};
    GetWindowRect(form_->Handle(), &r);
    return provider_->HitTestTitle(Point(r.left + p.X, r.top + p.Y));
  }

  TsSkinProvider* provider_ = nullptr;  // owned by the form
};

// The skinned-form fixture and a plain one, run twice, for tests that need nothing more of their own:
//   using FrameCopying = formtests::ComposedForms;
class ComposedForms : public SkinnedForms, public CompositionOnAndOff {};
class ComposedTest : public testing::Test, public CompositionOnAndOff {};

}  // namespace tk::formtests
