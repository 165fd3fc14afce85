// TPersistent: the assignment protocol's error text and the name path through owners.
#include "toolkit/rtl/Persistent.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// Has no AssignTo of its own, so assigning from it ends in the inherited error.
class TSource : public TPersistent {
  TK_CLASS(TSource)
};
TK_IMPLEMENT_CLASS(TSource, TPersistent)

// Knows how to copy itself into a TTarget, which itself knows nothing of TSink.
class TSink : public TPersistent {
  TK_CLASS(TSink)
  int value = 5;

 protected:
  void AssignTo(TPersistent* dest) override;
};
TK_IMPLEMENT_CLASS(TSink, TPersistent)

class TTarget : public TPersistent {
  TK_CLASS(TTarget)
  TPersistent* owner = nullptr;
  int value = 0;
  // GetNamePath climbs through this link; a null owner ends the path.
  TPersistent* GetOwner() override { return owner; }
};
TK_IMPLEMENT_CLASS(TTarget, TPersistent)

void TSink::AssignTo(TPersistent* dest) {
  // The type test must precede the cast, since dest can be any TPersistent. Other destinations go
  // to the inherited AssignTo, which raises the error naming both classes.
  if (Is<TTarget>(dest)) {
    static_cast<TTarget*>(dest)->value = value;
    return;
  }
  TPersistent::AssignTo(dest);
}

TEST(Persistent, AssignAsksTheSourceThenRaises) {
  TSource source;
  TSink sink;
  TTarget target;
  // Assign hands the work to the source: sink.AssignTo(&target) runs and copies its 5.
  target.Assign(&sink);
  EXPECT_EQ(target.value, 5);

  struct Row {
    const char* name;
    TPersistent* dest;
    TPersistent* source;
    const char* message;
  };
  // The message names the source first and the destination second, with "nil" in place of a class
  // name for a null source.
  const Row rows[] = {
      {"unknown source", &target, &source, "Cannot assign a TSource to a TTarget"},
      {"nil source", &target, nullptr, "Cannot assign a nil to a TTarget"},
      {"source that knows other targets", &source, &sink, "Cannot assign a TSink to a TSource"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      r.dest->Assign(r.source);
      FAIL();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });
}

TEST(Persistent, NamePathFollowsOwners) {
  TTarget root, child;
  child.owner = &root;
  EXPECT_EQ(root.GetNamePath(), "TTarget");
  // The objects have no names of their own, so each step of the path is a class name, owner first.
  EXPECT_EQ(child.GetNamePath(), "TTarget.TTarget");
}

}  // namespace
}  // namespace tk
