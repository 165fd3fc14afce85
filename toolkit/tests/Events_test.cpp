// Method pointers: equality of (object, member) pairs, "assigned", calls with by-reference parameters.
#include "toolkit/rtl/Events.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// Target object for the events below. Its methods have the signatures the event types expect, and
// clicks records which of them ran.
class THandler : public TObject {
 public:
  void Click(TObject* sender) { ++clicks; }
  void Other(TObject* sender) {}
  // Adds 1 where the override adds 10, so the counter tells which body was called.
  virtual void Virtual(TObject* sender) { ++clicks; }
  void QueryClose(TObject* sender, bool& canClose) { canClose = false; }
  void Close(TObject* sender, TCloseAction& action) { action = caFree; }
  int clicks = 0;
};

class TDerivedHandler : public THandler {
 public:
  void Virtual(TObject* sender) override { clicks += 10; }
};

// Free functions with the notify signature: an event can be built from a plain function as well as
// from an object and member.
void PlainClick(TObject* sender) {}
void OtherPlainClick(TObject* sender) {}

TEST(MethodPtr, EqualWhenSameObjectAndMember) {
  THandler h1, h2;
  TDerivedHandler d;
  struct Row {
    const char* name;
    TNotifyEvent a, b;
    bool equal;
  };
  // Equality needs both halves to match, the object and the member. A derived object is compared
  // by its THandler part, so binding &d directly or through a cast gives the same pair. An event
  // built from nullptr equals a default-built one.
  const Row rows[] = {
      {"same object and member", {&h1, &THandler::Click}, {&h1, &THandler::Click}, true},
      {"same object, other member", {&h1, &THandler::Click}, {&h1, &THandler::Other}, false},
      {"other object, same member", {&h1, &THandler::Click}, {&h2, &THandler::Click}, false},
      {"virtual member", {&h1, &THandler::Virtual}, {&h1, &THandler::Virtual}, true},
      {"base member through derived object",
       {&d, &THandler::Click},
       {static_cast<THandler*>(&d), &THandler::Click},
       true},
      {"both nil", nullptr, {}, true},
      {"nil and assigned", nullptr, {&h1, &THandler::Click}, false},
      {"same plain function", &PlainClick, &PlainClick, true},
      {"other plain function", &PlainClick, &OtherPlainClick, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(r.a == r.b, r.equal);
    // Equality must not depend on which side an event stands, and a copy must equal its source,
    // nil included.
    EXPECT_EQ(r.b == r.a, r.equal);
    TNotifyEvent copy = r.a;
    EXPECT_TRUE(copy == r.a);
  });
}

TEST(MethodPtr, AssignedAndRestored) {
  THandler h;
  TNotifyEvent e;
  EXPECT_FALSE(Assigned(e));
  EXPECT_TRUE(e == nullptr);
  e = {&h, &THandler::Click};
  EXPECT_TRUE(Assigned(e));
  EXPECT_EQ(e.Data(), &h);
  // Saving, replacing and restoring a handler works because a copy carries both object and member.
  // Other leaves clicks alone, so the count of 1 below proves that Click is bound again.
  TNotifyEvent saved = e;
  e = {&h, &THandler::Other};
  e = saved;
  e(nullptr);
  EXPECT_EQ(h.clicks, 1);
  e = nullptr;
  EXPECT_FALSE(e);
  // Calling a nil event raises an exception that can be caught, instead of jumping through a null
  // pointer.
  try {
    e(nullptr);
    FAIL();
  } catch (const EInvalidPointer& x) {
    EXPECT_EQ(x.Message, "Unassigned method pointer called");
  }
}

TEST(MethodPtr, CallsVirtualOverrideAndPassesByReference) {
  TDerivedHandler d;
  // The event is bound with the base class's member, yet the call dispatches on the real object,
  // so clicks becomes 10 and not 1.
  TNotifyEvent v(&d, &THandler::Virtual);
  v(&d);
  EXPECT_EQ(d.clicks, 10);

  TCloseQueryEvent query(&d, &THandler::QueryClose);
  // Starts at the opposite of what QueryClose writes, so the change shows that the event passed
  // the variable itself and not a copy. The close action below works the same way.
  bool canClose = true;
  query(&d, canClose);
  EXPECT_FALSE(canClose);

  TCloseEvent close(&d, &THandler::Close);
  TCloseAction action = caHide;
  close(&d, action);
  EXPECT_EQ(action, caFree);
}

}  // namespace
}  // namespace tk
