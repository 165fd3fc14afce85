// Published type information: enumeration identifiers, sets as text, identifier maps of integer types,
// and TMethod values of any signature.
#include "toolkit/classes/TypeInfo.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// The ordinals 0, 1 and 2 carry through the tests below: MaxValue is 2, and in a set the elements
// are the bits 1, 2 and 4.
TK_ENUM(TTestShade, tsLight, tsMedium, tsDark)

TEST(TypeInfoTest, EnumerationsCarryTheirIdentifiersInOrder) {
  const TTypeInfo* type = TypeInfoOf<TTestShade>();
  EXPECT_EQ(type->Kind, tkEnumeration);
  EXPECT_EQ(type->Name, "TTestShade");
  EXPECT_EQ(type->MaxValue, 2);
  EXPECT_EQ(GetEnumName(type, 0), "tsLight");
  EXPECT_EQ(GetEnumName(type, 2), "tsDark");
  // An ordinal past MaxValue has an empty name, while an unknown name gives -1, which is no
  // element's ordinal. Names are matched without regard to case.
  EXPECT_EQ(GetEnumName(type, 3), "");
  EXPECT_EQ(GetEnumValue(type, "TSMEDIUM"), 1);
  EXPECT_EQ(GetEnumValue(type, "tsBlack"), -1);
  EXPECT_EQ(EnumName(tsDark), "tsDark");
  TTestShade shade = tsLight;
  EXPECT_TRUE(TryEnumValue("tsMedium", shade));
  EXPECT_EQ(shade, tsMedium);
  EXPECT_FALSE(TryEnumValue("none", shade));
  // One record per type, whichever source asks.
  EXPECT_EQ(TypeInfoOf<TTestShade>(), type);
}

TEST(TypeInfoTest, BuiltInTypesHaveTheirKinds) {
  EXPECT_EQ(TypeInfoOf<bool>(), &BooleanTypeInfo);
  EXPECT_EQ(GetEnumValue(&BooleanTypeInfo, "true"), 1);
  EXPECT_EQ(TypeInfoOf<int>()->Kind, tkInteger);
  EXPECT_EQ(TypeInfoOf<Byte>()->MaxValue, 255);
  EXPECT_EQ(TypeInfoOf<Cardinal>()->OrdType, otULong);
  EXPECT_EQ(TypeInfoOf<Int64>()->Kind, tkInt64);
  EXPECT_EQ(TypeInfoOf<char>()->Kind, tkChar);
  EXPECT_EQ(TypeInfoOf<char16_t>()->Kind, tkWChar);
  EXPECT_EQ(TypeInfoOf<float>()->FloatType, ftSingle);
  EXPECT_EQ(TypeInfoOf<AnsiString>()->Kind, tkLString);
  EXPECT_EQ(TypeInfoOf<WideString>()->Kind, tkWString);
  EXPECT_EQ(TypeInfoOf<TObject*>()->ClassType, &TObject::ClassInfo);
  EXPECT_EQ(TypeInfoOf<TSet<TTestShade>>()->CompType, TypeInfoOf<TTestShade>());
  EXPECT_EQ(TypeInfoOf<TNotifyEvent>()->Kind, tkMethod);
  // Both are of kind tkMethod, so the kind cannot tell two signatures apart; the record's address
  // does.
  EXPECT_NE(TypeInfoOf<TNotifyEvent>(), TypeInfoOf<TCloseEvent>());
}

TEST(TypeInfoTest, SetsAsText) {
  const TTypeInfo* type = TypeInfoOf<TSet<TTestShade>>();
  struct Row {
    const char* name;
    const char* text;
    Cardinal bits;
  };
  // Each element adds 1 shifted left by its ordinal: tsLight and tsDark give 1 + 4 = 5, tsMedium
  // and tsDark 2 + 4 = 6. Brackets, blanks around names and letter case make no difference.
  const Row rows[] = {
      {"empty", "", 0},
      {"brackets", "[]", 0},
      {"one", "tsDark", 4},
      {"two with blanks", " tsLight , tsDark ", 5},
      {"bracketed", "[tsMedium,tsDark]", 6},
      {"any case", "TSLIGHT", 1},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(StringToSet(type, r.text), r.bits); });
  EXPECT_EQ(SetToString(type, 5), "tsLight,tsDark");
  EXPECT_EQ(SetToString(type, 5, true), "[tsLight,tsDark]");
  EXPECT_EQ(SetToString(type, 0, true), "[]");
  try {
    StringToSet(type, "tsLight,tsBlack");
    // Reached only when nothing was thrown. The message expected below names just the element that
    // failed, not the whole text.
    FAIL();
  } catch (const EPropertyConvertError& e) {
    EXPECT_EQ(e.Message, "Invalid property element: tsBlack");
  }
}

TEST(TypeInfoTest, SetsHoldElementsByOrdinal) {
  TSet<TTestShade> s{tsLight, tsDark};
  EXPECT_EQ(s.Bits(), 5u);
  EXPECT_TRUE(s.Contains(tsDark));
  EXPECT_FALSE(s.Contains(tsMedium));
  // Both calls change s itself, which the chaining depends on: 5 without bit 1 is 4, and with bit
  // 2 it is 6. Had Exclude returned a copy, s would stay at 4 and the next check would fail.
  s.Exclude(tsLight).Include(tsMedium);
  EXPECT_EQ(s, (TSet<TTestShade>{tsMedium, tsDark}));
  // The difference is a new set, 6 less 4; s keeps tsDark, as the subset test after it needs.
  EXPECT_EQ((s - TSet<TTestShade>{tsDark}).Bits(), 2u);
  EXPECT_TRUE(TSet<TTestShade>{tsDark}.SubsetOf(s));
}

// Converters are registered and looked up by this record's address, so the same object must be
// passed each time.
constexpr TTypeInfo TestColorType = IntegerTypeInfo("TTestColor");
const TIdentMapEntry TestColors[] = {{0xFF, "clTestRed"}, {0, "clTestBlack"}};
// These two bind the table to the plain function signatures that registration takes.
bool TestIdentToColor(std::string_view ident, Longint& value) { return IdentToInt(ident, value, TestColors); }
bool TestColorToIdent(Longint value, AnsiString& ident) { return IntToIdent(value, ident, TestColors); }

TEST(TypeInfoTest, IntegerTypesMapIdentifiersOnceRegistered) {
  // Without a registration the lookup gives null, so a caller has to test the result before
  // calling through it.
  EXPECT_EQ(FindIdentToInt(&TestColorType), nullptr);
  RegisterIntegerConsts(&TestColorType, TestIdentToColor, TestColorToIdent);
  Longint value = 0;
  ASSERT_NE(FindIdentToInt(&TestColorType), nullptr);
  EXPECT_TRUE(FindIdentToInt(&TestColorType)("CLTESTRED", value));
  EXPECT_EQ(value, 0xFF);
  AnsiString ident;
  // Black has the value 0, so success is told by the returned bool and not by the value; 5 is in
  // no entry and gives false.
  EXPECT_TRUE(FindIntToIdent(&TestColorType)(0, ident));
  EXPECT_EQ(ident, "clTestBlack");
  EXPECT_FALSE(FindIntToIdent(&TestColorType)(5, ident));
  // Other integer types stay plain numbers.
  EXPECT_EQ(FindIntToIdent(TypeInfoOf<int>()), nullptr);
}

// Click and Other share a signature and Close has another, so the test can vary object, member and
// signature one at a time.
struct TTarget : TObject {
  void Click(TObject*) { ++clicks; }
  void Other(TObject*) {}
  void Close(TObject*, TCloseAction&) {}
  int clicks = 0;
};

TEST(TypeInfoTest, MethodsKeepTheirSignatureAndCompareByObjectAndMember) {
  TTarget a, b;
  const TMethod click(TNotifyEvent(&a, &TTarget::Click));
  EXPECT_TRUE(click.Assigned());
  EXPECT_EQ(click.Type(), TypeInfoOf<TNotifyEvent>());
  EXPECT_EQ(click.Data(), &a);
  EXPECT_EQ(click, TMethod(TNotifyEvent(&a, &TTarget::Click)));
  EXPECT_FALSE(click == TMethod(TNotifyEvent(&b, &TTarget::Click)));
  EXPECT_FALSE(click == TMethod(TNotifyEvent(&a, &TTarget::Other)));
  // Empty methods are equal whatever their signature.
  EXPECT_EQ(TMethod(), TMethod(TCloseEvent()));
  // A typed event that holds no method still makes an unassigned TMethod.
  EXPECT_FALSE(TMethod(TNotifyEvent()).Assigned());

  // To gives back the typed event, called here with a null sender, which Click ignores.
  click.To<void(TObject*)>()(nullptr);
  EXPECT_EQ(a.clicks, 1);
  // Asking for another signature throws in To itself, before anything could be called with the
  // wrong arguments.
  EXPECT_THROW(click.To<void(TObject*, TCloseAction&)>(), EInvalidCast);
}

}  // namespace
}  // namespace tk
