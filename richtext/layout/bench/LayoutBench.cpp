// Formatting a 1 MB document of mixed scripts into lines at a fixed width, beside a plain loop of
// GetTextExtentExPointW over the same paragraphs on the same device context (the goal: within 3 times);
// and reformatting after typing one character in the middle, as a fraction of a full format (goal: below
// 1 %).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "richtext/layout/FormattedData.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

constexpr Longint kWidth = 600;

class TBenchDocument : public TCustomRPFormattedData {
 public:
  TRPStyle* Style = nullptr;
  TCanvas* Canvas = nullptr;
  TRPOptions GetOptions() override { return TRPOptions{rpoFastFormatting}; }
  TRPStyle* GetRPStyle() override { return Style; }
  Word GetFlags() override { return rpdfTrimSpaces; }
  void SetFlags(Word) override {}
  Longint GetLeftMargin() override { return 5; }
  Longint GetRightMargin() override { return 5; }
  Longint GetTopMargin() override { return 5; }
  Longint GetBottomMargin() override { return 5; }
  Longint GetMinTextWidth() override { return 0; }
  Longint GetMaxTextWidth() override { return 0; }
  Longint GetAreaWidth() override { return kWidth + 10; }
  Longint GetAreaHeight() override { return 800; }
  void SetDocumentAreaSize(Longint, Longint, bool) override {}
  TCanvas* GetCanvas() override { return Canvas; }
};

// Paragraphs of Latin, Cyrillic and Greek words, CJK runs without spaces and Arabic words.
std::vector<std::u16string> MakeParagraphs(size_t bytes) {
  static const std::u16string words[] = {
      u"translation",        u"window",   u"перевод", u"окно",  u"μετάφραση", u"παράθυρο",
      u"翻译结果显示在这里", u"中文文本", u"ترجمة",   u"نافذة", u"a",         u"of the"};
  std::mt19937 rng(7);
  std::vector<std::u16string> paras;
  size_t total = 0;
  while (total < bytes) {
    std::u16string p;
    const int n = std::uniform_int_distribution<int>(5, 120)(rng);
    for (int i = 0; i < n; ++i) {
      if (i) p += u' ';
      p += words[std::uniform_int_distribution<size_t>(0, std::size(words) - 1)(rng)];
    }
    total += p.size() * 2;
    paras.push_back(std::move(p));
  }
  return paras;
}

int Run() {
  auto style = Own(Create<TRPStyle>(nullptr));
  TFontInfo* text = style->TextStyles()->GetItem(0);
  text->Unicode = true;
  text->FontName = "Arial";
  text->Size = 10;
  auto bitmap = Own(Create<TBitmap>());
  bitmap->SetWidth(16);
  bitmap->SetHeight(16);
  auto doc = Own(Create<TBenchDocument>());
  doc->Style = style.get();
  doc->Canvas = bitmap->Canvas();
  const std::vector<std::u16string> paras = MakeParagraphs(1 << 20);
  for (const std::u16string& p : paras) doc->AddTextWTag(p, 0, 0, {});

  const double format = testsupport::BestWallSeconds(3, [&] {
    doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
  });

  // The plain measuring loop: greedy fitting of each paragraph on the same canvas in the same font.
  TCanvas* canvas = bitmap->Canvas();
  text->Apply(canvas, rpbdUnspecified, false);
  canvas->TextExtent(AnsiString("-"));  // selects the font into the device context
  HDC dc = canvas->Handle();
  size_t lines = 0;
  const double plain = testsupport::BestWallSeconds(3, [&] {
    lines = 0;
    for (const std::u16string& p : paras) {
      const auto* w = reinterpret_cast<LPCWSTR>(p.data());
      int pos = 0;
      const int n = static_cast<int>(p.size());
      while (pos < n) {
        INT fit = 0;
        SIZE size{};
        GetTextExtentExPointW(dc, w + pos, n - pos, kWidth, &fit, nullptr, &size);
        pos += std::max(fit, 1);
        ++lines;
      }
    }
  });

  // Typing one character in the middle of the document.
  const int middle = doc->GetItemCount() / 2;
  AnsiString changed = doc->GetItemText(middle);
  const double partial = testsupport::BestWallSeconds(20, [&] {
    changed.insert(changed.size() / 2, WideToRawUnicode(u"x"));
    doc->SetItemText(middle, changed);
    doc->FormatPartial(doc->GetItemFirstDrawItem(middle), doc->GetItemLastDrawItem(middle), 0);
  });

  std::printf("document: %zu paragraphs, %d draw items, %zu plain lines\n", paras.size(),
              doc->DrawItems.Count(), lines);
  std::printf("full format:        %8.1f ms\n", format * 1000);
  std::printf("plain measuring:    %8.1f ms  (format / plain = %.2f, goal below 3)\n", plain * 1000,
              format / plain);
  std::printf("typing one character: %6.3f ms  (%.3f %% of a full format, goal below 1 %%)\n", partial * 1000,
              100 * partial / format);
  return 0;
}

}  // namespace
}  // namespace tk

int main() { return tk::Run(); }
