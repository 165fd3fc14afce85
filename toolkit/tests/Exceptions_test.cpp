// Exceptions: exact messages, class metadata, raising through class references, cloning across threads.
#include "toolkit/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <thread>

namespace tk {
namespace {

// EFilerError is the direct parent and EStreamError is further up. InheritsFrom walks the whole
// chain, while ClassParent gives one step.
TEST(Exceptions, ClassMetadataNamesAndAncestry) {
  EReadError e("x");
  EXPECT_EQ(e.ClassName(), "EReadError");
  EXPECT_EQ(e.ClassParent(), &EFilerError::ClassInfo);
  EXPECT_TRUE(e.InheritsFrom(&EStreamError::ClassInfo));
  EXPECT_FALSE(e.InheritsFrom(&EConvertError::ClassInfo));
  EXPECT_TRUE(Is<Exception>(&e));
}

TEST(Exceptions, RaisedThroughClassReferenceKeepsClassAndMessage) {
  ExceptClass cls = &EConvertError::ClassInfo;
  // Create hands over a new object that the caller owns, hence the unique_ptr.
  std::unique_ptr<Exception> e(cls->Create("bad value"));
  EXPECT_EQ(e->ClassType(), &EConvertError::ClassInfo);
  EXPECT_EQ(e->Message, "bad value");
  // Rethrow throws the object as its real class. A plain throw through the base pointer would
  // slice it down to Exception, and handlers for EConvertError would miss it.
  EXPECT_THROW(e->Rethrow(), EConvertError);
}

TEST(Exceptions, CloneRaisedOnAnotherThreadKeepsClassAndFields) {
  std::unique_ptr<Exception> saved;
  std::thread worker([&] {
    try {
      // The exception has to be caught inside the worker, since one that leaves a thread's
      // function ends the process.
      RaiseOSError(2);
    } catch (const Exception& e) {
      // The caught object dies with its handler, so a clone is kept. The main thread reads saved
      // only after join, so the two threads never touch it at once.
      saved = e.Clone();
    }
  });
  worker.join();
  try {
    saved->Rethrow();
    FAIL();
  } catch (const EOSError& e) {
    EXPECT_EQ(e.ErrorCode, 2u);
    // rfind with position 0 tests for a prefix. What follows is the system's own text, which
    // varies with its language.
    EXPECT_EQ(e.Message.rfind("System Error. Code: 2.\r\n", 0), 0u) << e.Message;
  }
}

TEST(Exceptions, AssertMessages) {
  EXPECT_NO_THROW(Assert(true, "", "UniClasses", 1));
  try {
    // An empty message is replaced by "Assertion failure"; the unit and line are added either way.
    Assert(false, "", "UniMenus", 42);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message, "Assertion failure (UniMenus, line 42)");
  }
  try {
    Assert(false, "Index out of range", "UniActnList", 7);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message, "Index out of range (UniActnList, line 7)");
  }
}

TEST(Exceptions, AbortIsSilentClass) { EXPECT_THROW(Abort(), EAbort); }

TEST(Exceptions, AsRaisesInvalidCastAndPassesNil) {
  EConvertError e("x");
  TObject* obj = &e;
  // A successful cast returns the same object, and nil passes through without raising. Only a real
  // object of an unrelated class is an error.
  EXPECT_EQ(As<Exception>(obj), &e);
  EXPECT_EQ(As<EConvertError>(static_cast<TObject*>(nullptr)), nullptr);
  EXPECT_THROW(As<EListError>(obj), EInvalidCast);
}

TEST(Exceptions, AbstractClassCannotBeCreated) {
  // A class record whose creator is null describes a class that can't be instantiated; Create must
  // raise instead of calling it.
  TObject::MetaClass abstractish{{"TAbstract", &TObject::ClassInfo}, nullptr};
  EXPECT_THROW(abstractish.Create(), EAbstractError);
}

TEST(ClassRegistry, FindIgnoresCaseAndUnknownRaises) {
  RegisterClass(&EConvertError::ClassInfo);
  EXPECT_EQ(GetClass("econverterror"), &EConvertError::ClassInfo);
  // GetClass answers an unknown name with null, while FindClass raises.
  EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
  try {
    FindClass("TNoSuchClass");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message, "Class TNoSuchClass not found");
  }
  // The registry outlives this test, so the class is taken out again. That also shows that the
  // name is no longer found.
  UnregisterClass(&EConvertError::ClassInfo);
  EXPECT_EQ(GetClass("EConvertError"), nullptr);
}

}  // namespace
}  // namespace tk
