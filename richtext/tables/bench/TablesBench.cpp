// Benchmark: formatting a document that holds a 200 x 10 table (short mixed-script texts, some merged cells,
// one nested table) at 600 pixels, beside formatting the same 2,000 texts as paragraphs of documents as wide
// as the cells they sit in, in the same run (the goal: within 2 times). Both measure with the host build's
// fixed-width font cache, which costs next to nothing, so the ratio is the table's own work at its largest.
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/TextStyle.h"
#include "richtext/tables/TableItemInfo.h"
#include "tests/support/Bench.h"

namespace tk {
namespace {

constexpr int kRows = 200;
constexpr int kCols = 10;
constexpr Longint kWidth = 600;

// A root document as a control's is: one font cache for a whole format, shared with the cells.
class TBenchDocument : public test::TTestFormattedData {
 public:
  TBenchDocument(TRPStyle* style, Longint width) {
    Style = style;
    AreaWidth = width;
    Flags = rpdfRootData | rpdfTrimSpaces;
  }
  void CreateFontInfoCache(TCanvas* canvas) override {
    Free(FCache);
    FCache = MakeFontInfoCache(this, canvas);
  }
  TRPFontInfoCache* GetFontInfoCache(TCanvas* canvas, TCustomRPFormattedData* requester) override {
    return FCache ? FCache : MakeFontInfoCache(requester, canvas);
  }
  void FreeFontInfoCache(TRPFontInfoCache* cache) override {
    if (cache == FCache) FCache = nullptr;
    TCustomRPFormattedData::FreeFontInfoCache(cache);
  }
  void FormatForced() {
    Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr, /*append=*/false,
           /*layoutOption2=*/true, /*layoutOption1=*/false);
  }

 private:
  TRPFontInfoCache* FCache = nullptr;
};

// One to four words of Latin, Cyrillic, Greek, Chinese or Arabic.
std::vector<std::u16string> MakeTexts(size_t count) {
  static const std::u16string words[] = {u"translation", u"window", u"перевод",  u"окно",  u"μετάφραση",
                                         u"παράθυρο",    u"翻译",   u"中文文本", u"ترجمة", u"نافذة",
                                         u"a",           u"of the", u"42"};
  std::mt19937 rng(11);
  std::vector<std::u16string> texts;
  while (texts.size() < count) {
    std::u16string t;
    const int n = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int i = 0; i < n; ++i) {
      if (i) t += u' ';
      t += words[std::uniform_int_distribution<size_t>(0, std::size(words) - 1)(rng)];
    }
    texts.push_back(std::move(t));
  }
  return texts;
}

void Fill(TRPTableItemInfo* table, const std::vector<std::u16string>& texts, size_t& next) {
  table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
    cell->Clear();
    cell->AddTextWTag(texts[next++ % texts.size()], 0, 0, {});
  });
}

// The texts of the table's cells, nested tables' included, each with the width its cell's content got.
void CollectTexts(TRPTableItemInfo* table, std::map<Longint, std::vector<std::u16string>>& byWidth) {
  table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
    for (int i = 0; i < cell->GetItemCount(); ++i) {
      if (auto* inner = dynamic_cast<TRPTableItemInfo*>(cell->GetItem(i)))
        CollectTexts(inner, byWidth);
      else if (cell->IsTextItem(i))
        byWidth[cell->GetAreaWidth()].push_back(cell->GetItemTextW(i));
    }
  });
}

int Run() {
  testsupport::KeepFreedMemoryWarm();
  auto style = Own(Create<TRPStyle>(nullptr));
  style->TextStyles()->GetItem(0)->Unicode = true;
  const std::vector<std::u16string> texts = MakeTexts(kRows * kCols);

  auto doc = Own(Create<TBenchDocument>(style.get(), kWidth));
  auto* table = TRPTableItemInfo::CreateWithSize(kRows, kCols, doc.get());
  size_t next = 0;
  Fill(table, texts, next);
  for (int r = 5; r + 1 < kRows; r += 20) table->Rows->MergeCells(r, 2, 2, 1, false, true);
  for (int r = 12; r + 1 < kRows; r += 25) table->Rows->MergeCells(r, 7, 1, 2, false, true);
  auto* nested = TRPTableItemInfo::CreateWithSize(3, 3, table->GetCell(100, 5));
  Fill(nested, texts, next);
  table->GetCell(100, 5)->AddItem(AnsiString(), nested);
  doc->AddItem(AnsiString(), table);

  const double tableSeconds = testsupport::BestSeconds(20, [&] { doc->FormatForced(); });

  std::map<Longint, std::vector<std::u16string>> byWidth;
  CollectTexts(table, byWidth);
  std::vector<TOwned<TBenchDocument>> paragraphs;
  size_t textCount = 0;
  for (const auto& [width, group] : byWidth) {
    auto* d = Create<TBenchDocument>(style.get(), width);
    paragraphs.emplace_back(d);
    for (const std::u16string& t : group) d->AddTextWTag(t, 0, 0, {});
    textCount += group.size();
  }
  const double paragraphSeconds = testsupport::BestSeconds(20, [&] {
    for (auto& d : paragraphs) d->FormatForced();
  });

  std::printf("table: %d x %d with merged cells and a nested table, %zu texts in %zu widths, %ld x %ld px\n",
              kRows, kCols, textCount, byWidth.size(), static_cast<long>(table->GetWidth()),
              static_cast<long>(table->GetHeight()));
  std::printf("formatting the table:      %8.2f ms\n", tableSeconds * 1000);
  std::printf("formatting the paragraphs: %8.2f ms  (table / paragraphs = %.2f, goal within 2)\n",
              paragraphSeconds * 1000, tableSeconds / paragraphSeconds);
  return 0;
}

}  // namespace
}  // namespace tk

int main() { return tk::Run(); }
