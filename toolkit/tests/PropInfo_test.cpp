// Published-property and method tables: declaration order with inheritance, lookups by name (absence is
// an answer), access by name for every kind with its type and range checks, stored tests and defaults,
// and the start-up check of malformed tables.
#include "toolkit/classes/PropInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/classes/MethodTable.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {
namespace {

// The tests below use the ordinals directly: taRight is 2, so 3 is out of range, and tsUnderline
// is bit 2 of a set, so the largest valid mask is 7.
TK_ENUM(TTestAlign, taNone, taLeft, taRight)
TK_ENUM(TTestStyle, tsBold, tsItalic, tsUnderline)
using TTestStyles = TSet<TTestStyle>;

// Width goes through a getter and a setter while Caption and Visible name their fields directly,
// so both ways of access are covered.
class TPropBase : public TPersistent {
  TK_CLASS(TPropBase)
  TK_PUBLISHED_PROPERTIES

  int Width() const { return FWidth; }
  void SetWidth(int value) { FWidth = value; }

  int FWidth = 0;
  AnsiString FCaption;
  bool FVisible = true;
};
TK_IMPLEMENT_CLASS(TPropBase, TPersistent)
TK_PROPERTIES(TPropBase, TK_PROPERTY(Width, Width, SetWidth), TK_PROPERTY(Caption, FCaption, FCaption),
              TK_PROPERTY(Visible, FVisible, FVisible, TK_DEFAULT(true)))

// Sample of every kind; redeclares Width with a default.
class TPropSample : public TPropBase {
  TK_CLASS(TPropSample)
  TK_PUBLISHED_PROPERTIES
  TK_PUBLISHED_METHODS

  TTestAlign Align() const { return FAlign; }
  void SetAlign(TTestAlign value) { FAlign = value; }
  // One accessor pair serves two properties: Left passes index 0 and Top index 1. Nothing checks
  // the index here, so a TK_INDEX added to the table must stay within FCoords.
  int Coord(int index) const { return FCoords[index]; }
  void SetCoord(int index, int value) { FCoords[index] = value; }
  // Named by TK_STORED for Hint. An empty hint still counts as stored; "auto" is the one value
  // that doesn't.
  bool IsHintStored() const { return FHint != "auto"; }
  const WideString& Title() const { return FTitle; }
  // The return type also sets the class the property accepts: TPropBase or a descendant.
  TPropBase* Child() const { return FChild; }

  // The counter lets a test see that an event set by name really reached this object.
  void Clicked(TObject*) { ++clicks; }
  // Its extra parameter makes the signature differ from TNotifyEvent, which the test of refused
  // values needs.
  void Closing(TObject*, TCloseAction&) {}

  TTestAlign FAlign = taNone;
  TTestStyles FStyles;
  Byte FLevel = 0;
  Cardinal FMask = 0;
  Int64 FBig = 0;
  char FKey = 'a';
  WideChar FWideKey = u'a';
  double FRatio = 0;
  float FScale = 0;
  AnsiString FHint;
  WideString FTitle;
  TPropBase* FChild = nullptr;
  TNotifyEvent FOnClick;
  int FCoords[2] = {0, 0};
  int clicks = 0;
};
TK_IMPLEMENT_CLASS(TPropSample, TPropBase)
TK_PROPERTIES(TPropSample, TK_PROPERTY(Align, Align, SetAlign, TK_DEFAULT(taNone)),
              TK_PROPERTY(Styles, FStyles, FStyles, TK_DEFAULT((TTestStyles{tsBold}))),
              TK_PROPERTY(Level, FLevel, FLevel), TK_PROPERTY(Mask, FMask, FMask),
              TK_PROPERTY(Big, FBig, FBig), TK_PROPERTY(Key, FKey, FKey),
              TK_PROPERTY(WideKey, FWideKey, FWideKey), TK_PROPERTY(Ratio, FRatio, FRatio),
              TK_PROPERTY(Scale, FScale, FScale), TK_PROPERTY(Hint, FHint, FHint, TK_STORED(IsHintStored)),
              TK_READONLY_PROPERTY(Title, Title), TK_PROPERTY(Child, Child, FChild),
              TK_PROPERTY(OnClick, FOnClick, FOnClick), TK_PROPERTY(Left, Coord, SetCoord, TK_INDEX(0)),
              TK_PROPERTY(Top, Coord, SetCoord, TK_INDEX(1)),
              TK_PROPERTY(Width, Width, SetWidth, TK_DEFAULT(64)))
TK_METHODS(TPropSample, TK_METHOD(Clicked), TK_METHOD(Closing))

std::vector<std::string> Names(TPropList list) {
  std::vector<std::string> names;
  for (const TPropInfo* p : list) names.emplace_back(p->Name);
  return names;
}

TEST(PropInfoTest, InheritedPropertiesComeFirstAndARedeclaredOneKeepsItsPlace) {
  EXPECT_EQ(Names(GetPropList(&TPropBase::ClassInfo)),
            (std::vector<std::string>{"Width", "Caption", "Visible"}));
  const auto names = Names(GetPropList(&TPropSample::ClassInfo));
  // 3 inherited and 16 declared entries, less the redeclared Width, make 18. ASSERT stops the test
  // here, because the lines below index into the list.
  ASSERT_EQ(names.size(), 18u);
  EXPECT_EQ(names[0], "Width");
  EXPECT_EQ(names[1], "Caption");
  EXPECT_EQ(names[3], "Align");
  // Width is declared last in TPropSample but takes over its inherited slot at the front, which
  // leaves Top at the end.
  EXPECT_EQ(names.back(), "Top");
  // The redeclaration is the one found, with its own default.
  EXPECT_EQ(GetPropInfo(&TPropSample::ClassInfo, "Width")->Default, 64);
  // The redeclaration must not write its default back into the ancestor's entry.
  EXPECT_EQ(GetPropInfo(&TPropBase::ClassInfo, "Width")->Default, NoDefault);
  // Owner is the class that declared the property, even when the lookup starts from a descendant.
  EXPECT_EQ(GetPropInfo(&TPropSample::ClassInfo, "Caption")->Owner, &TPropBase::ClassInfo);
}

TEST(PropInfoTest, LookupsIgnoreCaseAndAnswerAbsence) {
  TPropSample sample;
  EXPECT_NE(GetPropInfo(&sample, "caption"), nullptr);
  EXPECT_EQ(GetPropInfo(&sample, "UseXPThemes"), nullptr);
  EXPECT_FALSE(IsPublishedProp(&sample, "FocusColor"));
  EXPECT_TRUE(IsPublishedProp(&TPropSample::ClassInfo, "ALIGN"));
  // Classes without a table of their own have their ancestors' properties, or none.
  EXPECT_TRUE(GetPropList(&TPersistent::ClassInfo).empty());
}

TEST(PropInfoTest, AccessorsByNameRaiseForAMissingProperty) {
  TPropSample sample;
  struct Row {
    const char* name;
    std::function<void()> call;
  };
  // Each call is wrapped in a lambda so that it runs inside the try block below, not while the
  // table is being built.
  const Row rows[] = {
      {"GetOrdProp", [&] { GetOrdProp(&sample, "Missing"); }},
      {"SetOrdProp", [&] { SetOrdProp(&sample, "Missing", 1); }},
      {"GetStrProp", [&] { GetStrProp(&sample, "Missing"); }},
      {"SetWideStrProp", [&] { SetWideStrProp(&sample, "Missing", u"x"); }},
      {"GetObjectProp", [&] { GetObjectProp(&sample, "Missing"); }},
      {"SetMethodProp", [&] { SetMethodProp(&sample, "Missing", TMethod()); }},
      {"SetEnumProp", [&] { SetEnumProp(&sample, "Missing", "taLeft"); }},
      {"GetSetProp", [&] { GetSetProp(&sample, "Missing"); }},
      {"PropType", [&] { PropType(&sample, "Missing"); }},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      r.call();
      ADD_FAILURE() << "no exception";
    } catch (const EPropertyError& e) {
      EXPECT_EQ(e.Message, "Property Missing does not exist");
    }
  });
}

TEST(PropInfoTest, EveryKindReadsAndWritesByName) {
  TPropSample sample;
  SetOrdProp(&sample, "Width", 120);
  // Element names match without regard to case; reading the value back below gives the declared
  // spelling, "taRight".
  SetEnumProp(&sample, "Align", "taright");
  SetSetProp(&sample, "Styles", "[tsItalic,tsUnderline]");
  // The ordinal travels as a 64-bit value, so the top Cardinal stays 4294967295 and must not come
  // back as -1.
  SetOrdProp(&sample, "Mask", 0xFFFFFFFFLL);
  // Minus 2 to the 40th doesn't fit in 32 bits, so a truncation on the way would show.
  SetInt64Prop(&sample, GetPropInfo(&sample, "Big"), -(Int64{1} << 40));
  // Where char is signed this is stored as -23, yet GetOrdProp must answer 0xE9, or 233.
  SetOrdProp(&sample, "Key", 0xE9);
  SetOrdProp(&sample, "WideKey", 0x20AC);
  SetFloatProp(&sample, "Ratio", 2.5);
  // 0.25 has an exact float form, so the narrowing from double loses nothing and the comparison
  // can be exact.
  SetFloatProp(&sample, "Scale", 0.25);
  SetStrProp(&sample, "Caption", testsupport::AnsiWord().ansi);
  SetOrdProp(&sample, "Visible", 0);
  SetOrdProp(&sample, "Top", 7);

  EXPECT_EQ(sample.Width(), 120);
  EXPECT_EQ(sample.FAlign, taRight);
  EXPECT_EQ(sample.FStyles, (TTestStyles{tsItalic, tsUnderline}));
  EXPECT_EQ(sample.FMask, 0xFFFFFFFFu);
  EXPECT_EQ(sample.FBig, -(Int64{1} << 40));
  EXPECT_EQ(sample.FKey, '\xE9');
  EXPECT_EQ(sample.FWideKey, u'\u20AC');
  EXPECT_EQ(sample.FScale, 0.25f);
  EXPECT_FALSE(sample.FVisible);
  EXPECT_EQ(sample.FCoords[1], 7);
  // Top and Left share their accessors, so this shows that writing index 1 left index 0 alone.
  EXPECT_EQ(sample.FCoords[0], 0);

  EXPECT_EQ(GetOrdProp(&sample, "Key"), 0xE9);
  EXPECT_EQ(GetEnumProp(&sample, "Align"), "taRight");
  EXPECT_EQ(GetSetProp(&sample, "Styles"), "tsItalic,tsUnderline");
  // The third argument asks for the brackets; SetSetProp above took the bracketed form.
  EXPECT_EQ(GetSetProp(&sample, "Styles", true), "[tsItalic,tsUnderline]");
  EXPECT_EQ(GetOrdProp(&sample, "Mask"), 0xFFFFFFFFLL);
  EXPECT_EQ(GetFloatProp(&sample, "Ratio"), 2.5);
  // Strings cross widths through the ANSI code page, which may lack "€".
  EXPECT_EQ(GetWideStrProp(&sample, "Caption"), testsupport::AnsiWord().wide);
  // Set through the field because Title has no setter.
  sample.FTitle = WideString(1, u'\u20AC');
  const testsupport::PerCodePage<AnsiString> euro = {"\x80", "\x88", "?"};
  EXPECT_EQ(GetStrProp(&sample, "Title"), euro.Current());
  EXPECT_EQ(GetOrdProp(&sample, "Top"), 7);
}

TEST(PropInfoTest, WrongKindsAndValuesOutOfRangeAreRefused) {
  TPropSample sample;
  // A plain TPersistent is not a TPropBase, so Child must refuse it.
  TPersistent other;
  struct Row {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  // The bounds are tried just past their edges: Level is a Byte, so 256 and -1 fail; Align ends at
  // 2, so 3 fails; 8 is bit 3, one past tsUnderline. The last rows instead break the kind of
  // access, with a message that names the property's actual type, or write where there is no
  // setter.
  const Row rows[] = {
      {"byte beyond 255", [&] { SetOrdProp(&sample, "Level", 256); }, "Invalid property value"},
      {"negative byte", [&] { SetOrdProp(&sample, "Level", -1); }, "Invalid property value"},
      {"enumeration beyond its last", [&] { SetOrdProp(&sample, "Align", 3); }, "Invalid property value"},
      {"set element beyond its enumeration", [&] { SetOrdProp(&sample, "Styles", 8); },
       "Invalid property value"},
      {"object of another class", [&] { SetObjectProp(&sample, "Child", &other); }, "Invalid property value"},
      {"event of another signature",
       [&] {
         // TMethodPtr keeps the signature with the method, which is how the setter can tell this
         // handler from a TNotifyEvent.
         SetMethodProp(&sample, "OnClick",
                       TMethodPtr<void(TObject*, TCloseAction&)>(&sample, &TPropSample::Closing));
       },
       "Invalid property value"},
      {"ordinal access to a string", [&] { GetOrdProp(&sample, "Caption"); },
       "Invalid property type: AnsiString"},
      {"string access to an integer", [&] { SetStrProp(&sample, "Width", "1"); },
       "Invalid property type: Integer"},
      {"enumeration access to a set", [&] { GetEnumProp(&sample, "Styles"); }, "Invalid property type: set"},
      {"write to a read-only property", [&] { SetWideStrProp(&sample, "Title", u"x"); },
       "Property is read-only"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      r.call();
      ADD_FAILURE() << "no exception";
    } catch (const EPropertyError& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });
  // Kept out of the table because an unknown element name raises EPropertyConvertError, and that
  // type is part of what is checked.
  try {
    SetEnumProp(&sample, "Align", "taCenter");
    FAIL();
  } catch (const EPropertyConvertError& e) {
    EXPECT_EQ(e.Message, "Invalid property element: taCenter");
  }
  // The refused writes must leave the old values in place, with no truncated result such as 256
  // stored as 0 or -1 as 255 in the other fields' manner.
  EXPECT_EQ(sample.FLevel, 0);
  EXPECT_EQ(sample.FAlign, taNone);
}

TEST(PropInfoTest, ObjectsAndEvents) {
  TPropSample sample;
  TPropSample child;
  SetObjectProp(&sample, "Child", &child);
  EXPECT_EQ(sample.FChild, &child);
  EXPECT_EQ(GetObjectProp(&sample, "Child"), &child);
  // This is the declared class of the property, not the class of the object it holds, which is a
  // TPropSample.
  EXPECT_EQ(GetObjectPropClass(GetPropInfo(&sample, "Child")), &TPropBase::ClassInfo);
  SetObjectProp(&sample, "Child", nullptr);
  EXPECT_EQ(sample.FChild, nullptr);

  // The lookup ignores case and returns the method bound to sample, so calling the event raises
  // sample.clicks.
  SetMethodProp(&sample, "OnClick", MethodAddress(&sample, "clicked"));
  sample.FOnClick(nullptr);
  EXPECT_EQ(sample.clicks, 1);
  // The name comes back in its declared spelling, although the lookup used lower case.
  EXPECT_EQ(MethodName(&sample, GetMethodProp(&sample, "OnClick")), "Clicked");
  // A method of another object, or none, has no name here.
  TPropSample other;
  // The code is the same Clicked, but it is bound to another object. A name is given when both the
  // method and the object match.
  EXPECT_EQ(MethodName(&sample, TMethod(TNotifyEvent(&other, &TPropSample::Clicked))), "");
  EXPECT_FALSE(MethodAddress(&sample, "Missing").Assigned());
  // An empty TMethod clears the event.
  SetMethodProp(&sample, "OnClick", TMethod());
  EXPECT_FALSE(static_cast<bool>(sample.FOnClick));
}

TEST(PropInfoTest, StoredTestsAndDefaults) {
  TPropSample sample;
  const TPropInfo* hint = GetPropInfo(&sample, "Hint");
  // Hint is still empty here, which differs from "auto".
  EXPECT_TRUE(IsStoredProp(&sample, hint));
  sample.FHint = "auto";
  EXPECT_FALSE(IsStoredProp(&sample, hint));

  struct Row {
    const char* name;
    const char* prop;
    bool isDefault;
  };
  // Without a declared default, floats, strings, objects and events count as default when zero,
  // empty or unassigned. Ordinals don't: Level holds 0 and still answers false. A declared default
  // replaces zero, so Width at 0 is not at its default of 64.
  const Row rows[] = {
      {"declared default", "Width", false},  // 0, default 64
      {"enumeration at its default", "Align", true},
      {"set at its default", "Styles", false},  // empty, default [tsBold]
      {"no default declared", "Level", false},
      {"zero float", "Ratio", true},
      {"empty string", "Caption", true},
      {"nil object", "Child", true},
      {"unassigned event", "OnClick", true},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    EXPECT_EQ(IsDefaultPropValue(&sample, GetPropInfo(&sample, r.prop)), r.isDefault);
  });
  // Now the set equals the declared [tsBold], so the answer turns to true.
  sample.FStyles = {tsBold};
  EXPECT_TRUE(IsDefaultPropValue(&sample, GetPropInfo(&sample, "Styles")));
}

TEST(PropInfoTest, RegisteredTablesPassTheStartUpCheck) {
  EXPECT_NO_THROW(CheckPropertyTables());
  EXPECT_NO_THROW(CheckMethodTables());
}

TEST(PropInfoTest, MalformedTablesAreReported) {
  // These are copies, so the changes made in the rows below don't reach the registered tables that
  // other tests use.
  const TPropInfo width = *GetPropInfo(&TPropBase::ClassInfo, "Width");
  const TPropInfo caption = *GetPropInfo(&TPropBase::ClassInfo, "Caption");
  const TPropInfo left = *GetPropInfo(&TPropSample::ClassInfo, "Left");
  // Takes the entry by value and returns the changed copy, so one source entry can serve several
  // rows.
  auto with = [](TPropInfo p, auto change) {
    change(p);
    return p;
  };
  struct Row {
    const char* name;
    std::vector<TPropInfo> props;
    const char* message;
  };
  // Each row starts from working entries and spoils one thing, so the message can be tied to a
  // single rule. "WIDTH" beside "Width" counts as a duplicate because names are compared without
  // case.
  const Row rows[] = {
      {"name twice",
       {width, with(width, [](TPropInfo& p) { p.Name = "WIDTH"; })},
       "Published property TPropBase.WIDTH: declared twice"},
      {"not an identifier",
       {with(width, [](TPropInfo& p) { p.Name = "Font.Size"; })},
       "Published property TPropBase.Font.Size: not an identifier"},
      {"no getter",
       {with(width, [](TPropInfo& p) { p.GetProc = nullptr; })},
       "Published property TPropBase.Width: no getter"},
      {"index missing",
       {with(left, [](TPropInfo& p) { p.Index = NoIndex; })},
       "Published property TPropBase.Left: indexed accessors need an index"},
      {"default on a string",
       {with(caption, [](TPropInfo& p) { p.Default = 1; })},
       "Published property TPropBase.Caption: default of a kind without defaults"},
      {"type of another kind",
       {with(width, [](TPropInfo& p) { detail::ApplyOption(p, TPropType{&AnsiStringTypeInfo}); })},
       "Published property TPropBase.Width: type does not match its accessors"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      // The message takes its class name from this argument: Left was copied from TPropSample, yet
      // it is reported as TPropBase.Left.
      CheckPropertyTable(&TPropBase::ClassInfo, r.props);
      ADD_FAILURE() << "no exception";
    } catch (const EPropertyError& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });
}

}  // namespace
}  // namespace tk
