// The shared lists and the similarity scores.
#include <gtest/gtest.h>

#include "richtext/model/RPLists.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

TEST(RPLists, IntegerListFillAndInit) {
  // CreateFilled takes the count first and the value second, while InitWith below takes the value
  // first. Swapping them would still compile.
  auto empty = Own(TRPIntegerList::CreateFilled(0, 5));
  EXPECT_EQ(empty->Count(), 0);
  TRPIntegerList list;
  for (int i = 0; i < 10; ++i) list.Add(i);
  list.InitWith(7, 3);
  ASSERT_EQ(list.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list[i], 7);
  // AddUnique returns the index of the value, whether found or newly added: 7 is at 0 already, and
  // -8 goes to the end at 3.
  EXPECT_EQ(list.AddUnique(7), 0);
  EXPECT_EQ(list.AddUnique(-8), 3);
  auto copy = Own(TRPIntegerList::CreateCopy(list));
  EXPECT_EQ(copy->Count(), 4);
  EXPECT_EQ(copy->GetItem(3), -8);
}

TEST(RPLists, SortAscendingHandlesFarApartValues) {
  TRPIntegerList list;
  // A comparison by subtraction would overflow between the two extremes and sort them wrongly.
  for (Longint v : {5, INT32_MIN, INT32_MAX, -1, 0}) list.Add(v);
  list.SortAscending();
  const Longint want[] = {INT32_MIN, -1, 0, 5, INT32_MAX};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i], want[i]);
}

TEST(RPLists, ColorListSkipsNoneAndDuplicates) {
  TRPColorList list;
  list.AddUniqueColor(clNone);
  EXPECT_EQ(list.Count(), 0);
  list.AddUniqueColor(clRed);
  list.AddUniqueColor(clRed);
  EXPECT_EQ(list.Count(), 1);
}

// Counts its own destruction.
class TCounted : public TObject {
 public:
  // Keeps a reference to the counter, which must therefore outlive every object counting into it.
  explicit TCounted(int& freed) : freed_(freed) {}
  ~TCounted() override { ++freed_; }

 private:
  int& freed_;
};

TEST(RPLists, DeleteFreesDetachDoesNot) {
  int freed = 0;
  TRPList list;
  list.Add(new TCounted(freed));
  list.Add(new TCounted(freed));
  list.Add(new TCounted(freed));
  list.Delete(0);
  EXPECT_EQ(freed, 1);
  // Detaching passes ownership to the caller, so Own is needed here or the object would leak.
  // Clear then frees only the one object left.
  auto detached = Own(list.DetachAt(0));
  EXPECT_EQ(freed, 1);
  list.Clear();
  EXPECT_EQ(freed, 2);
  detached.reset();
  EXPECT_EQ(freed, 3);
}

TEST(Similarity, Table) {
  struct Case {
    const char* Name;
    Longint Got, Want;
  };
  // The integer score is weight * (1 - |a - b| / |a|), with 1 as divisor when a is zero: 10 and 15
  // give 500, but 15 and 10 give 667. Two missing colours score 3 * 3333 + 3000 = 12999, more than
  // the 3000 of two equal real ones.
  const Case cases[] = {
      {"IntZeroZero", WeightedIntSimilarity(0, 0, 1000), 1000},
      {"IntZeroTwo", WeightedIntSimilarity(0, 2, 1000), -1000},
      {"IntHalfAway", WeightedIntSimilarity(10, 15, 1000), 500},
      {"IntFarAway", WeightedIntSimilarity(10, 30, 1000), -1000},
      {"IntNotSymmetric", WeightedIntSimilarity(15, 10, 1000), 667},
      {"IntExtremeDoesNotOverflow", WeightedIntSimilarity(0, INT32_MIN, 1000), INT32_MIN},
      {"ColorBothNone", WeightedColorSimilarity(clNone, clNone, 3333, 3000), 12999},
      {"ColorOneNone", WeightedColorSimilarity(clNone, clRed, 3333, 3000), 0},
      {"ColorBlackWhite", WeightedColorSimilarity(clBlack, clWhite, 3333, 3000), -9999},
      {"ColorRedMaroon", WeightedColorSimilarity(clRed, clMaroon, 3333, 3000), 1341},
      {"ColorEqual", WeightedColorSimilarity(clGreen, clGreen, 10000, 50000), 50000},
      {"ColorSystemResolved", WeightedColorSimilarity(clWindowText, clBlack, 3333, 3000), 3000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want) << c.Name;
}

}  // namespace
}  // namespace tk
