// The shared lists and the similarity scores.
#include "richtext/model/RPLists.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "richtext/model/SaturatingMath.h"
#include "toolkit/platform/SystemColors.h"

namespace tk {

// Keeps objects and 32-bit integers in the pointer slots of TList, and scores how alike two
// integers or two colours are. The integer list converts values on their way in and out with
// ToSlot and FromSlot, and the colour list puts a filter in front of its unique add. The object
// list frees what it holds, except an entry taken out by DetachAt. The scores are free functions
// that use none of the lists.
TK_IMPLEMENT_CLASS(TRPList, TList)
TK_IMPLEMENT_CLASS(TRPIntegerList, TList)
TK_IMPLEMENT_CLASS(TRPColorList, TRPIntegerList)

namespace {

// Going through intptr_t extends the sign where pointers are wider than 32 bits, and FromSlot
// drops only those extra bits, so -1 comes back as -1.
void* ToSlot(Longint value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }
Longint FromSlot(void* slot) { return static_cast<Longint>(reinterpret_cast<std::intptr_t>(slot)); }

}  // namespace

// By the time the base destructor runs, this class's override can no longer be reached, so the
// objects have to be freed here.
TRPList::~TRPList() { TRPList::Clear(); }

void TRPList::Clear() {
  for (int i = 0; i < Count(); ++i) Free(Items(i));
  TList::Clear();
}

void TRPList::Delete(int index) {
  TObject* obj = Items(index);
  // The slot goes first, so the list no longer holds the object while it is being destroyed.
  TList::Delete(index);
  Free(obj);
}

TObject* TRPList::DetachAt(int index) {
  TObject* obj = Items(index);
  TList::Delete(index);
  return obj;
}

TRPIntegerList::TRPIntegerList(int count, Longint value) { InitWith(value, count); }

TRPIntegerList* TRPIntegerList::CreateFilled(int count, Longint value) {
  return Create<TRPIntegerList>(count, value);
}

TRPIntegerList* TRPIntegerList::CreateCopy(const TRPIntegerList& source) {
  auto* list = Create<TRPIntegerList>();
  list->Assign(source);
  return list;
}

int TRPIntegerList::Add(Longint value) { return TList::Add(ToSlot(value)); }
void TRPIntegerList::Insert(int index, Longint value) { TList::Insert(index, ToSlot(value)); }
Longint TRPIntegerList::GetItem(int index) const { return FromSlot(TList::Items(index)); }
void TRPIntegerList::SetItem(int index, Longint value) { TList::SetItems(index, ToSlot(value)); }

int TRPIntegerList::AddUnique(Longint value) {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i) == value) return i;
  return Add(value);
}

void TRPIntegerList::Assign(const TRPIntegerList& source) {
  // Without this test, Clear would empty the source as well.
  if (&source == this) return;
  Clear();
  SetCapacity(source.Count());
  for (int i = 0; i < source.Count(); ++i) Add(source.GetItem(i));
}

void TRPIntegerList::InitWith(Longint value, int count) {
  Clear();
  if (count <= 0) return;
  SetCapacity(count);
  for (int i = 0; i < count; ++i) Add(value);
}

void TRPIntegerList::SortAscending() {
  // A plain difference overflows for values far apart; compare instead.
  Sort([](void* a, void* b) {
    const Longint x = FromSlot(a), y = FromSlot(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  });
}

void TRPColorList::AddUniqueColor(TColor color) {
  if (color != clNone) AddUnique(color);
}

Longint WeightedIntSimilarity(Longint a, Longint b, Longint weight) {
  if (a == 0) {
    // 64-bit: |B| may be as large as the type allows.
    const Int64 r = (1 - std::llabs(Int64{b})) * Int64{weight};
    return Clamp32(r);
  }
  // With A = 10 and Weight 100, B = 15 differs by 0.5 and scores 50, while B = 30 differs by 2 and
  // scores -100.
  const double diff = std::fabs(double(a) - double(b)) / std::fabs(double(a));
  const double r = std::nearbyint((1.0 - diff) * double(weight));  // halves to even
  // Clamped while still a double, because converting an out-of-range double to an integer is
  // undefined.
  return static_cast<Longint>(std::clamp(r, double(INT32_MIN), double(INT32_MAX)));
}

Longint WeightedColorSimilarity(TColor color1, TColor color2, Longint weight, Longint bonus) {
  if (color1 == clNone || color2 == clNone) return color1 == color2 ? 3 * weight + bonus : 0;
  const TColor c1 = platform::ColorToRGB(color1), c2 = platform::ColorToRGB(color2);
  Longint result = 0;
  int bright1 = 0, bright2 = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    if (a > 64) ++bright1;
    if (b > 64) ++bright2;
    // Multiplied before the integer division, which would otherwise give 0 for differences below
    // 255: a difference of 51 with Weight 100 costs 20.
    result -= std::abs(a - b) * weight / 255;
  }
  // Bonus does not need equal colours: it goes to two colours that both have a channel above 64,
  // or that both have none.
  if ((bright1 == 0) == (bright2 == 0)) result += bonus;
  return result;
}

}  // namespace tk
