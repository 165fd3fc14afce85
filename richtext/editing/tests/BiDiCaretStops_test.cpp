// Caret stops of bidirectional text: taken from where the font places each logical boundary (a scripted
// right-to-left placement here), whole clusters only, the stop at a run's start shared with the run
// before, and the measured stops when there is no placement.
#include <gtest/gtest.h>

#include <vector>

#include "richtext/editing/tests/TestEditData.h"
#include "toolkit/platform/Utf8.h"

namespace tk {
namespace {

// Right-to-left runs as a font would place them: every character 10 pixels, the first at the right edge.
class TPlacedEditData : public test::TFixedEditData {
 public:
  using TFixedEditData::TFixedEditData;
  bool NoPlacement = false;
  bool PlaceDrawItemChars(int n, std::vector<Longint>& positions) override {
    if (NoPlacement) return false;
    const TRPDrawLineInfo* d = DrawItems[n];
    positions.resize(static_cast<size_t>(d->Length) + 1);
    for (Longint j = 0; j <= d->Length; ++j) positions[static_cast<size_t>(j)] = d->Width - 10 * j;
    return true;
  }
};

struct TStop {
  Longint Offs, X, Shift;
  friend bool operator==(const TStop&, const TStop&) = default;
};
std::ostream& operator<<(std::ostream& os, const TStop& s) {
  return os << "{" << s.Offs << ", " << s.X << ", " << s.Shift << "}";
}

struct TBiDiFixture : test::TEditFixture {
  TPlacedEditData* Placed;
  TBiDiFixture() {
    // Styles 1 (8-bit) and 2 (Unicode) are right-to-left.
    Style->TextStyles()->GetItem(1)->BiDiMode = rpbdRightToLeft;
    Style->TextStyles()->GetItem(2)->BiDiMode = rpbdRightToLeft;
    Placed = Create<TPlacedEditData>(&Host);
    Doc.reset(Placed);
    Host.Doc = Placed;
  }
  std::vector<TStop> Stops() {
    std::vector<TStop> stops;
    for (int i = 0; i < Doc->CharEnds->Count(); ++i) {
      const TRPCharPos* p = Doc->CharEnds->Items(i);
      stops.push_back({p->DrawOffs, p->X, p->MoveCaret});
    }
    return stops;
  }
};

TEST(BiDiCaretStops, StopsFollowThePlacement) {
  struct Case {
    const char* Name;
    std::vector<std::pair<const char*, Longint>> Items;  // one line: text and style
    bool Unicode;
    bool NoPlacement;
    int CaretItem;
    Longint CaretOffs;
    std::vector<TStop> Stops;
    int CaretStop;
  };
  const std::vector<Case> cases = {
      {"a right-to-left run goes leftwards",
       {{"abc", 1}},
       false,
       false,
       0,
       2,
       {{1, 35, 0}, {2, 25, 0}, {3, 15, 0}, {4, 5, 0}},
       1},
      {"the end of the run",
       {{"abc", 1}},
       false,
       false,
       0,
       4,
       {{1, 35, 0}, {2, 25, 0}, {3, 15, 0}, {4, 5, 0}},
       3},
      {"a run after another shares its start stop",
       {{"ab", 0}, {"cd", 1}},
       false,
       false,
       1,
       1,
       {{1, 5, 1}, {2, 15, 1}, {3, 25, 1}, {2, 35, 0}, {3, 25, 0}},
       2},
      {"inside a cluster the caret stands at its start",
       {{"e\xCC\x81x", 2}},
       true,
       false,
       0,
       2,
       {{1, 35, 0}, {3, 15, 0}, {4, 5, 0}},
       0},
      {"without a placement the measured stops stand in",
       {{"abc", 1}},
       false,
       true,
       0,
       2,
       {{1, 5, 1}, {2, 15, 1}, {3, 25, 1}, {4, 35, 1}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBiDiFixture f;
    f.Placed->NoPlacement = c.NoPlacement;
    bool first = true;
    for (auto [text, styleNo] : c.Items) {
      if (c.Unicode)
        f.Doc->AddTextWTag(platform::UTF8Decode(text), styleNo, first ? 0 : -1, TRPTag());
      else
        f.Doc->AddText(text, styleNo, first ? 0 : -1);
      first = false;
    }
    f.Format();
    f.Placed->SetCaretPosition(c.CaretItem, c.CaretOffs);
    EXPECT_EQ(f.Stops(), c.Stops);
    EXPECT_EQ(f.Doc->CaretStop, c.CaretStop);
  }
}

}  // namespace
}  // namespace tk
