// Components: ownership and freeing, names and their errors, the destroying state, notifications and
// free notifications, EAbort in a constructor, class references, TComponentList and actions.
#include "toolkit/classes/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/classes/BasicAction.h"
#include "toolkit/classes/ComponentList.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

using Log = std::vector<std::string>;

// Logs what happens to it; forgets its partner when told the partner goes.
class TProbe : public TComponent {
  // A probe's log may be null, which makes it silent; a log that is given must outlive the probe.
  TK_CLASS(TProbe)
  TProbe(TComponent* owner, Log* log = nullptr, const char* name = "") : TComponent(owner), log(log) {
    // Runs after the base constructor has already inserted the component into its owner, so
    // siblings hear of it while it has no name.
    if (*name) SetName(name);
  }
  ~TProbe() override {
    // Written from the derived destructor, before the base class destroys what the probe owns.
    // That is why an owner's line precedes those of its components.
    if (log)
      log->push_back("free " + Name() + (ComponentState().Contains(csDestroying) ? " destroying" : ""));
  }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Only the removal of this very partner counts; an insertion or another component leaves the
    // pointer alone.
    if (operation == opRemove && component == partner) partner = nullptr;
    // A component may be told of its own insertion or removal too, and such lines are kept out of
    // the log.
    if (log && component != this)
      log->push_back(Name() + (operation == opInsert ? " +" : " -") + component->Name());
  }
  TComponent* partner = nullptr;
  Log* log;
};
TK_IMPLEMENT_CLASS(TProbe, TComponent)

TEST(ComponentTest, TheOwnerFreesWhatItOwnsLastFirst) {
  Log log;
  auto* owner = new TProbe(nullptr, &log, "Owner");
  new TProbe(owner, &log, "A");
  auto* b = new TProbe(owner, &log, "B");
  new TProbe(b, &log, "BChild");
  // BChild belongs to B, so the owner counts only A and B.
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->Owner(), owner);
  EXPECT_EQ(b->ComponentIndex(), 1);
  // Without an owner there is no position, hence -1.
  EXPECT_EQ(owner->ComponentIndex(), -1);
  // Valid indexes run from 0 to 1.
  EXPECT_THROW(owner->Components(2), EListError);
  // Drops the lines written while the tree was built.
  log.clear();
  Free(owner);
  // The owner's own destructor runs first, as its code may still use what it owns; then the owned
  // components go, last first, each seeing csDestroying.
  const Log freed = [&] {
    // Siblings are also told of the removals, which adds lines among the "free" ones. Filtering
    // keeps the test on the order of destruction: BChild goes as part of B, before A.
    Log f;
    for (const auto& line : log)
      if (line.rfind("free", 0) == 0) f.push_back(line);
    return f;
  }();
  EXPECT_EQ(freed, (Log{"free Owner destroying", "free B destroying", "free BChild destroying",
                        "free A destroying"}));
}

TEST(ComponentTest, ANameIsAnIdentifierUniqueAmongTheOwnersComponents) {
  TProbe owner(nullptr);
  auto* a = new TProbe(&owner, nullptr, "Button1");
  auto* b = new TProbe(&owner);
  struct Row {
    const char* name;
    TComponent* target;
    const char* newName;
    const char* error;  // nullptr: accepted
  };
  // The rows run in order and build on one another. After them the first probe is called BUTTON1
  // and the second has no name again, which the lookups below rely on. The renaming of a shows
  // that the check for duplicates leaves out the component itself.
  const Row rows[] = {
      {"taken name", b, "Button1", "A component named Button1 already exists"},
      {"taken in another case", b, "BUTTON1", "A component named BUTTON1 already exists"},
      {"digit first", b, "1Button", "'1Button' is not a valid component name"},
      {"blank inside", b, "my button", "'my button' is not a valid component name"},
      {"non-ASCII letter", b, "caf\xE9", "'caf\xE9' is not a valid component name"},
      {"own name in another case", a, "BUTTON1", nullptr},
      {"free name", b, "_Label2", nullptr},
      {"empty again", b, "", nullptr},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // A copy, to check that a refused name leaves the old one in place.
    const AnsiString before = r.target->Name();
    try {
      r.target->SetName(r.newName);
      EXPECT_EQ(r.error, nullptr);
      // The spelling is kept as given, although comparisons ignore case.
      EXPECT_EQ(r.target->Name(), r.newName);
    } catch (const EComponentError& e) {
      ASSERT_NE(r.error, nullptr);
      EXPECT_EQ(e.Message, r.error);
      EXPECT_EQ(r.target->Name(), before);
    }
  });
  // Unnamed components do not clash; lookups ignore case.
  new TProbe(&owner);
  EXPECT_EQ(owner.FindComponent("button1"), a);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  // Moving into an owner checks the name there.
  TProbe other(nullptr);
  // Allowed under its own owner, but it clashes with BUTTON1 in the other.
  auto* twin = new TProbe(&other, nullptr, "Button1");
  EXPECT_THROW(owner.InsertComponent(twin), EComponentError);
  // The name is checked before the component leaves its old owner, so a refusal changes nothing.
  EXPECT_EQ(twin->Owner(), &other);
}

TEST(ComponentTest, SiblingsHearOfInsertionAndRemovalThroughTheOwner) {
  Log log;
  TProbe owner(nullptr, nullptr, "Owner");
  auto* watcher = new TProbe(&owner, &log, "Watcher");
  auto* popup = new TProbe(&owner, nullptr, "Popup");
  watcher->partner = popup;
  // The insertion is told from the base constructor, before the new component has its name.
  EXPECT_EQ(log, (Log{"Watcher +"}));
  // The removal travels through the owner to the watcher, which still sees the name Popup.
  Free(popup);
  EXPECT_EQ(watcher->partner, nullptr);
  EXPECT_EQ(log.back(), "Watcher -Popup");
}

TEST(ComponentTest, FreeNotificationReachesComponentsOfOtherOwners) {
  Log log;
  auto* form1 = new TProbe(nullptr, nullptr, "Form1");
  auto* form2 = new TProbe(nullptr, nullptr, "Form2");
  auto* user = new TProbe(form1, &log, "User");
  auto* images = new TProbe(form2, &log, "Images");
  user->partner = images;
  // The two have different owners, so no owner would pass the news on; the link has to be asked
  // for.
  images->FreeNotification(user);
  EXPECT_TRUE(images->ComponentState().Contains(csFreeNotification));
  // Images is freed as a part of Form2, and the notice must come in that case too.
  Free(form2);
  EXPECT_EQ(user->partner, nullptr);
  // Searched for and not taken from the end, because Images writes its own "free" line to the same
  // log.
  EXPECT_NE(std::find(log.begin(), log.end(), "User -Images"), log.end());

  // Removed again, the notification no longer comes (both directions are dropped).
  log.clear();
  auto* form3 = new TProbe(nullptr, nullptr, "Form3");
  auto* list = new TProbe(form3, &log, "List");
  user->partner = list;
  list->FreeNotification(user);
  list->RemoveFreeNotification(user);
  Free(form3);
  // The partner is now only an address whose component is gone. It may be compared here, but not
  // used.
  EXPECT_EQ(user->partner, list);
  EXPECT_EQ(std::find(log.begin(), log.end(), "User -List"), log.end());
  Free(form1);
}

// Creates an owned helper, then refuses to be built.
class TRefusing : public TComponent {
  TK_CLASS(TRefusing)
  explicit TRefusing(TComponent* owner) : TComponent(owner) {
    // Owned by the object under construction, so it depends on the base class to be freed.
    helper = new TProbe(this, log, "Helper");
    // Raises EAbort. The destructor of TRefusing does not run for an unfinished object, but that
    // of the finished TComponent part does: it frees the helper and takes the object out of its
    // owner.
    Abort();
  }
  // Static because creation through a class reference passes only the owner.
  static inline Log* log = nullptr;
  TProbe* helper;
};
TK_IMPLEMENT_CLASS(TRefusing, TComponent)

TEST(ComponentTest, EAbortInAConstructorLeavesNothingBehind) {
  Log log;
  TRefusing::log = &log;
  TProbe owner(nullptr);
  TComponentClass cls = &TRefusing::ClassInfo;
  EXPECT_THROW(cls->Create(&owner), EAbort);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(log, (Log{"free Helper destroying"}));
  // The vector is local to this test.
  TRefusing::log = nullptr;
}

TEST(ComponentTest, ClassReferencesCreateWithTheOwner) {
  TProbe owner(nullptr);
  // The class is known only as a value here, and Create still builds the TProbe it stands for,
  // with the other constructor arguments at their defaults.
  TComponentClass cls = &TProbe::ClassInfo;
  TComponent* made = cls->Create(&owner);
  EXPECT_TRUE(Is<TProbe>(made));
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(owner.Components(0), made);
}

TEST(ComponentTest, TagIsA32BitInteger) {
  TProbe probe(nullptr);
  probe.SetTag(-98);
  // Masking tells the two tags apart only if negative numbers keep their sign bits: -98 & -98 is
  // -98, while 98 & -98 is 2.
  EXPECT_EQ(probe.Tag() & -98, -98);
  probe.SetTag(98);
  EXPECT_NE(probe.Tag() & -98, -98);
}

TEST(ComponentTest, SetComponentIndexMovesWithinTheOwner) {
  TProbe owner(nullptr);
  auto* a = new TProbe(&owner, nullptr, "A");
  auto* b = new TProbe(&owner, nullptr, "B");
  auto* c = new TProbe(&owner, nullptr, "C");
  // The order changes from A, B, C to C, A, B.
  c->SetComponentIndex(0);
  EXPECT_EQ(owner.Components(0), c);
  EXPECT_EQ(owner.Components(1), a);
  // An index past the end is brought back to the last place, which gives C, B, A.
  a->SetComponentIndex(99);
  EXPECT_EQ(owner.Components(2), a);
  EXPECT_EQ(owner.Components(1), b);
}

TEST(ComponentListTest, AMemberFreedElsewhereLeavesTheList) {
  TProbe owner(nullptr);
  auto* a = new TProbe(&owner, nullptr, "A");
  auto* b = new TProbe(&owner, nullptr, "B");
  // False means that the list does not own its members.
  TComponentList list(false);
  list.Add(a);
  list.Add(b);
  // The same component is listed twice, and freeing it must remove both entries.
  list.Add(a);
  Free(a);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], b);
  // Taken out by the list, a member is no longer watched.
  list.Extract(b);
  Free(b);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ComponentListTest, AnOwningListFreesItsMembersOnce) {
  Log log;
  auto* a = new TProbe(nullptr, &log, "A");
  auto* b = new TProbe(nullptr, &log, "B");
  {
    // Owns its members by default, so B is freed when the block ends. A must have left the list by
    // then, or it would be freed twice.
    TComponentList list;
    list.Add(a);
    list.Add(b);
    Free(a);  // freed elsewhere: the list only lets go
    EXPECT_EQ(list.Count(), 1);
  }
  EXPECT_EQ(log, (Log{"free A destroying", "free B destroying"}));
}

class TTargetAction : public TBasicAction {
  TK_CLASS(TTargetAction)
  using TBasicAction::TBasicAction;
  bool HandlesTarget(TObject* target) override { return Is<TProbe>(target); }
  // The cast relies on HandlesTarget having accepted the target first.
  void ExecuteTarget(TObject* target) override { static_cast<TProbe*>(target)->SetTag(1); }
};
TK_IMPLEMENT_CLASS(TTargetAction, TBasicAction)

TEST(BasicActionTest, ActionsRunOnTargetsThatTheyHandle) {
  TProbe owner(nullptr);
  auto* action = new TTargetAction(&owner);
  auto* probe = new TProbe(&owner);
  TComponent plain(nullptr);
  // The component offers itself to the action, which checks it with HandlesTarget and then sets
  // its tag.
  EXPECT_TRUE(probe->ExecuteAction(action));
  EXPECT_EQ(probe->Tag(), 1);
  // A plain TComponent is not a TProbe, so the action turns it down.
  EXPECT_FALSE(plain.ExecuteAction(action));
  EXPECT_FALSE(action->Execute());

  // The component that started it is forgotten when it goes.
  action->SetActionComponent(probe);
  Free(probe);
  EXPECT_EQ(action->ActionComponent(), nullptr);
}

}  // namespace
}  // namespace tk
