// Formatting with the device-context font caches on a bitmap's canvas: both caching strategies lay out
// alike, runs are as wide as GDI measures them, and the strategy follows the options and the platform.
#include <gtest/gtest.h>

#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/layout/win32/FontInfoCacheGdi.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {
namespace {

using test::DrawRun;
using test::Runs;

// Measures with the caches a document makes by default, on a bitmap's canvas.
class TGdiDocument : public test::TTestFormattedData {
 public:
  // Borrowed from the fixture's bitmap; null until the fixture's constructor sets it.
  TCanvas* Canvas = nullptr;
  TCanvas* GetCanvas() override { return Canvas; }
  // Names the grandparent class to step over the fixed-width cache of TTestFormattedData. Without
  // this override the tests would measure 10 pixels a character and never reach GDI.
  TRPFontInfoCache* MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas* canvas) override {
    return TCustomRPFormattedData::MakeFontInfoCache(owner, canvas);
  }
};

// Member order matters: the document is destroyed first, while the style and the bitmap's canvas
// it points to still exist.
struct GdiFixture {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TOwned<TBitmap> Bitmap{Create<TBitmap>()};
  TOwned<TGdiDocument> Doc{Create<TGdiDocument>()};

  explicit GdiFixture(bool fast) {
    // The bitmap only lends its canvas for measuring, so 10 x 10 is enough; lines wrap at
    // AreaWidth, not at the bitmap's width.
    Bitmap->SetWidth(10);
    Bitmap->SetHeight(10);
    Doc->Style = Style.get();
    Doc->Canvas = Bitmap->Canvas();
    Doc->AreaWidth = 300;
    Doc->Flags = rpdfTrimSpaces;
    if (fast) Doc->Options = TRPOptions{rpoFastFormatting};
    // Styles 1 and 2 are changed before any text is formatted, so the three items differ in font
    // size and in 8-bit or Unicode measuring.
    Style->TextStyles()->GetItem(1)->Size = 16;
    Style->TextStyles()->GetItem(2)->Unicode = true;
    Doc->AddText("The quick brown fox jumps over the lazy dog, again and again and again.", 0, 0);
    Doc->AddText("Bigger words wrap differently", 1, -1);
    // Mixes Chinese, right-to-left Arabic and an emoji that takes two UTF-16 units, where
    // character count and measured width easily part.
    Doc->AddTextWTag(u"\u4E2D\u6587\u6587\u672C \u0645\u0631\u062D\u0628\u0627 \U0001F600 end", 2, 0, {});
  }
  void Format() {
    Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
  }
};

TEST(GdiFormatting, BothCachesLayOutAlike) {
  GdiFixture fast(true), low(false);
  fast.Format();
  low.Format();
  // Two empty layouts would also compare equal; more than four draw items from three items shows
  // that text was really split.
  EXPECT_GT(fast.Doc->DrawItems.Count(), 4);
  EXPECT_EQ(Runs(*fast.Doc), Runs(*low.Doc));
  EXPECT_EQ(fast.Doc->DocumentHeight, low.Doc->DocumentHeight);
}

TEST(GdiFormatting, RunsAreAsWideAsGdiMeasuresThem) {
  GdiFixture f(false);
  f.Format();
  TCanvas* canvas = f.Bitmap->Canvas();
  // Selects the font of text style 0 after Format, which works with this same canvas, so that
  // TextExtent below measures item 0 in its own font.
  f.Style->TextStyles()->GetItem(0)->Apply(canvas, rpbdUnspecified, false);
  for (int i = 0; i < f.Doc->DrawItems.Count(); ++i) {
    const TRPDrawLineInfo* d = f.Doc->DrawItems[i];
    // Only item 0 uses the style applied above.
    if (d->ItemNo != 0) continue;
    const AnsiString text = f.Doc->DrawItems.GetDrawItemText(i, f.Doc.get());
    EXPECT_EQ(d->Width, canvas->TextExtent(text).cx) << text;
    EXPECT_LE(d->Right(), 300) << text;
  }
}

TEST(GdiFormatting, StrategyFollowsOptionsAndPlatform) {
  GdiFixture f(true);
  TRPFontInfoCache* cache = f.Doc->GetFontInfoCache(f.Doc->Canvas, f.Doc.get());
  EXPECT_TRUE(Is<TRPFontInfoCacheFast>(cache));
  f.Doc->FreeFontInfoCache(cache);
  // IsWinNT is global, so it is put back right after the one call that has to see it false, before
  // an expectation can fail. The fast option is still set, so the platform outweighs it.
  const bool wasNT = IsWinNT;
  IsWinNT = false;
  cache = f.Doc->GetFontInfoCache(f.Doc->Canvas, f.Doc.get());
  IsWinNT = wasNT;
  EXPECT_TRUE(Is<TRPFontInfoCacheLowResource>(cache));
  f.Doc->FreeFontInfoCache(cache);
}

}  // namespace
}  // namespace tk
