// Interfaces: GUID text, reference counting (freed once, construction hand-out, misuse, threads),
// QueryInterface and Supports.
#include "toolkit/rtl/Interfaces.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// Derives virtually so that an object implementing both IFoo and IBar holds one IInterface base
// for the two and converts to it without ambiguity.
class IFoo : public virtual IInterface {
 public:
  static constexpr TGUID IID = TGUID::Parse("{59D0AE37-8161-4AD6-9102-14B28E5761EB}");
  virtual int Foo() = 0;

 protected:
  // Protected and not virtual: deleting through an IFoo pointer does not compile, so an object's
  // life ends through its reference count.
  ~IFoo() = default;
};

class IBar : public virtual IInterface {
 public:
  static constexpr TGUID IID = TGUID::Parse("{0A7C1E52-3B8D-4F60-9E21-7D4C6B5A8F93}");
  virtual int Bar() = 0;

 protected:
  ~IBar() = default;
};

// Shared by the tests of this file, so a test that checks it sets it to 0 first. The derived test
// classes count here too, through the inherited destructor.
int gFreed = 0;

// Implements IFoo; counts its destructions.
class TFooObject : public TInterfacedObject, public IFoo {
  TK_CLASS(TFooObject)
  TK_INTERFACES(TInterfacedObject, IFoo)
  ~TFooObject() override { ++gFreed; }
  int Foo() override { return 42; }
};
TK_IMPLEMENT_CLASS(TFooObject, TInterfacedObject)

// Adds IBar to what its parent implements.
class TFooBarObject : public TFooObject, public IBar {
  TK_CLASS(TFooBarObject)
  TK_INTERFACES(TFooObject, IBar)
  int Bar() override { return 7; }
};
TK_IMPLEMENT_CLASS(TFooBarObject, TFooObject)

TInterfacePtr<IInterface> gRegistry;

// Hands `this` out from its constructor: once to a reference that is dropped at once, once to a
// registry that keeps it.
class TSelfRegistering : public TFooObject {
  TK_CLASS(TSelfRegistering)
  TSelfRegistering() {
    { TInterfacePtr<IFoo> passing(this); }
    // The reference in the block above has already been dropped while the constructor still runs,
    // and that drop must not free the object. This one stays until the test resets gRegistry.
    gRegistry = TInterfacePtr<IInterface>(this);
  }
};
TK_IMPLEMENT_CLASS(TSelfRegistering, TFooObject)

static_assert(TGUID::Parse("{59D0AE37-8161-4AD6-9102-14B28E5761EB}").D1 == 0x59D0AE37);
// Evaluated at compile time, so Parse must stay usable in constant expressions. D4[7] is the last
// pair of digits in the text.
static_assert(TGUID::Parse("{59D0AE37-8161-4AD6-9102-14B28E5761EB}").D4[7] == 0xEB);
static_assert(IFoo::IID != IBar::IID);

TEST(GUID, ParseAndTextRoundTrip) {
  TGUID lower = TGUID::Parse("{59d0ae37-8161-4ad6-9102-14b28e5761eb}");
  EXPECT_EQ(lower, IFoo::IID);
  EXPECT_EQ(lower.D2, 0x8161);
  EXPECT_EQ(lower.D3, 0x4AD6);
  // D4 holds the fourth group and the last twelve digits as bytes in text order, so 9102 gives
  // D4[0] = 0x91.
  EXPECT_EQ(lower.D4[0], 0x91);
  EXPECT_EQ(lower.ToString(), "{59D0AE37-8161-4AD6-9102-14B28E5761EB}");
  EXPECT_EQ(IInterface::IID.ToString(), "{00000000-0000-0000-C000-000000000046}");
}

TEST(GUID, MalformedTextRaisesConvertError) {
  struct Row {
    const char* name;
    const char* text;
  };
  // Each row breaks one thing in a valid GUID. The misplaced dash keeps the length at 38
  // characters, so a check of the length alone would let it through.
  const Row rows[] = {
      {"no braces", "59D0AE37-8161-4AD6-9102-14B28E5761EB"},
      {"too short", "{59D0AE37-8161-4AD6-9102-14B28E5761E}"},
      {"dash misplaced", "{59D0AE3-78161-4AD6-9102-14B28E5761EB}"},
      {"non-hex digit", "{59D0AE37-8161-4AD6-9102-14B28E5761EG}"},
      {"empty", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      TGUID::Parse(r.text);
      FAIL();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, "'" + std::string(r.text) + "' is not a valid GUID value");
    }
  });
}

TEST(InterfacedObject, LastReleaseFreesExactlyOnce) {
  gFreed = 0;
  TFooObject* obj = Create<TFooObject>();
  // A new object starts without references; the first interface pointer brings the count to one.
  EXPECT_EQ(obj->RefCount(), 0);
  {
    TInterfacePtr<IFoo> a(obj);
    TInterfacePtr<IFoo> b = a;
    TInterfacePtr<IInterface> c(obj);
    EXPECT_EQ(obj->RefCount(), 3);
    // Moving hands over b's reference, so the count stays at three: a, c and moved.
    TInterfacePtr<IFoo> moved = std::move(b);
    EXPECT_EQ(obj->RefCount(), 3);
    // Down to two here, and back to three with the assignment from moved.
    a.Reset();
    a = moved;
    EXPECT_EQ(obj->RefCount(), 3);
    EXPECT_EQ(a->Foo(), 42);
  }
  EXPECT_EQ(gFreed, 1);
}

TEST(InterfacedObject, ConstructorHandingOutThisSurvives) {
  gFreed = 0;
  TSelfRegistering* obj = Create<TSelfRegistering>();
  EXPECT_EQ(gFreed, 0);
  EXPECT_EQ(obj->RefCount(), 1);  // the registry's reference only
  EXPECT_EQ(obj->Foo(), 42);
  gRegistry.Reset();
  EXPECT_EQ(gFreed, 1);
}

TEST(InterfacedObject, ReleaseBelowZeroAndFreeingAHeldObjectRaise) {
  gFreed = 0;
  TFooObject* obj = Create<TFooObject>();
  try {
    obj->_Release();
    FAIL();
  } catch (const EInvalidPointer& e) {
    EXPECT_EQ(e.Message, "Invalid pointer");
  }
  // The refused release leaves the count at zero, not at -1, so the object can still be held
  // below.
  EXPECT_EQ(obj->RefCount(), 0);
  {
    TInterfacePtr<IFoo> held(obj);
    // Free must refuse before the destructor runs, since held still points at the object. The end
    // of the block then frees it, which is why the test has no Free of its own.
    EXPECT_THROW(Free(obj), EInvalidPointer);
    EXPECT_EQ(gFreed, 0);
  }
  EXPECT_EQ(gFreed, 1);
}

TEST(InterfacedObject, QueryInterfaceByGuid) {
  gFreed = 0;
  TInterfacePtr<IInterface> intf(Create<TFooBarObject>());
  void* p = nullptr;
  ASSERT_EQ(intf->QueryInterface(IBar::IID, &p), HResultOK);
  // QueryInterface has already counted the reference it returns, so Adopt takes it over without
  // counting again. The void pointer must be cast to exactly the interface asked for.
  TInterfacePtr<IBar> bar = TInterfacePtr<IBar>::Adopt(static_cast<IBar*>(p));
  EXPECT_EQ(bar->Bar(), 7);
  ASSERT_EQ(intf->QueryInterface(IFoo::IID, &p), HResultOK);
  TInterfacePtr<IFoo> foo = TInterfacePtr<IFoo>::Adopt(static_cast<IFoo*>(p));
  EXPECT_EQ(foo->Foo(), 42);
  // Three references: intf, bar and foo. The downcast compiles because IFoo is a non-virtual base;
  // from IInterface, a virtual one, it would not.
  EXPECT_EQ(static_cast<TFooBarObject*>(foo.Get())->RefCount(), 3);

  TInterfacePtr<IInterface> plain(Create<TFooObject>());
  EXPECT_EQ(plain->QueryInterface(IBar::IID, &p), HResultNoInterface);
  EXPECT_EQ(p, nullptr);
  // Success replaces what foo held, so its reference to the first object goes and foo now keeps
  // plain's object alive.
  EXPECT_TRUE(Supports(plain.Get(), foo));
  EXPECT_EQ(foo->Foo(), 42);
  EXPECT_FALSE(Supports(plain.Get(), bar));
  EXPECT_EQ(bar, nullptr);

  intf.Reset();
  plain.Reset();
  foo.Reset();
  EXPECT_EQ(gFreed, 2);
}

TEST(InterfacedObject, SupportsOnObjects) {
  TObject plainObject;
  TFooObject* obj = Create<TFooObject>();
  TInterfacePtr<IFoo> foo;
  TInterfacePtr<IBar> bar;
  EXPECT_TRUE(Supports(obj, foo));
  // foo holds the only reference, so obj dangles once foo is cleared further down.
  EXPECT_EQ(obj->RefCount(), 1);
  EXPECT_FALSE(Supports(obj, bar));
  EXPECT_TRUE(Supports(obj, IInterface::IID));
  EXPECT_FALSE(Supports(&plainObject, IFoo::IID));
  EXPECT_FALSE(Supports(static_cast<TObject*>(nullptr), foo));
  EXPECT_EQ(foo, nullptr);  // the failed query cleared it and freed the object
}

TEST(InterfacedObject, CountingIsThreadSafe) {
  gFreed = 0;
  TInterfacePtr<IFoo> shared(Create<TFooObject>());
  // Each pass counts up twice and down twice on the same object. An update lost between the
  // threads would leave a count other than one, or free the object early.
  auto churn = [&shared] {
    for (int i = 0; i < 100000; ++i) {
      TInterfacePtr<IFoo> copy = shared;
      TInterfacePtr<IInterface> other(copy.Get());
    }
  };
  std::thread a(churn), b(churn);
  a.join();
  b.join();
  EXPECT_EQ(static_cast<TFooObject*>(shared.Get())->RefCount(), 1);
  shared.Reset();
  EXPECT_EQ(gFreed, 1);
}

}  // namespace
}  // namespace tk
