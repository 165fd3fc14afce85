// A control's skin link on a real form with the generated skin loaded: its section and manager
// properties, the command message's sub-commands driven through a spy panel, the background answers,
// the control messages every skinned control reacts to, a command from another thread, and the border
// painted into the cache.
#include "skins/core/win32/SkinCommonData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <span>
#include <thread>
#include <vector>

#include "skins/core/SkinColors.h"
#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinBorder.h"
#include "skins/core/win32/SkinBroadcast.h"
#include "skins/core/win32/SkinCommandHandler.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinControlMessages.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Panel.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

// Sections the tests add to the generated skin: plain colours at several transparencies, a gradient.
// clang-format off
const char* const kLinkSections[] = {
    "[OPAQUE]",      "COLOR=0x123456",
    "[SEETHROUGH]",  "COLOR=0x00FF00", "TRANSPARENCY=100",
    "[BLACKHALF]",   "COLOR=0",        "TRANSPARENCY=50",
    "[WHITEHALF]",   "COLOR=0xFFFFFF", "TRANSPARENCY=50",
    "[GRADIENTED]",  "COLOR=0x808080", "GRADIENTPERCENT=50", "GRADIENTDATA=255;16711680;50;1;0;16711680;255;50;0;0",
};
// clang-format on

// A panel that runs the skin link as every skinned control does, and records each sub-command it saw
// with what came of it.
class TSpyPanel : public TPanel {
 public:
  // One entry per skin command message. The result is copied from the message straight after
  // HandleSkinControlMessage, so for an unanswered command it shows what the handler left there,
  // before TPanel::WndProc gets its turn.
  struct TSeen {
    Word command;
    bool answered;
    LRESULT result;
  };

  // The panel owns its link, and the link is given the panel as its owner. Commands that the link
  // sends to its owner therefore come back through this panel's WndProc and are recorded in Seen.
  explicit TSpyPanel(TComponent* owner) : TPanel(owner), SkinData(Own(new TsCommonData(this, true))) {}

  // Skin commands are recorded whether or not they are answered, while other messages that the
  // link handles are swallowed without a trace. Whatever the link does not answer goes on to
  // TPanel, as in an ordinary control.
  void WndProc(TMessage& message) override {
    if (message.Msg == SkinCommandMessage) {
      const bool answered = HandleSkinControlMessage(message, SkinData.get());
      // The entry is added after the handler returns. A command that makes the link send further
      // commands to this panel therefore appears after those nested ones, which is why
      // ExpectCommandRows looks for its own command at the back.
      Seen.push_back({HIWORD(message.WParam), answered, message.Result});
      if (answered) return;
    } else if (HandleSkinControlMessage(message, SkinData.get())) {
      return;
    }
    TPanel::WndProc(message);
  }

  // The sub-commands seen, in order.
  std::vector<Word> Commands() const {
    // Drops the answers and keeps the order, so a test can compare a whole exchange with a plain
    // list of commands.
    std::vector<Word> commands;
    for (const TSeen& seen : Seen) commands.push_back(seen.command);
    return commands;
  }

  TOwned<TsCommonData> SkinData;
  std::vector<TSeen> Seen;
};

// A shown form holding a spy panel inside a spy panel, under a manager that loaded the generated skin
// with the tests' sections.
// One sub-command sent to the outer panel: what it answers and what it changes.
struct TCommandRow {
  // The argument travels with the command in wParam, while prepare supplies lParam. The result is
  // what SendMessageW returns after the whole window procedure has run, whereas answered tells
  // only whether the skin link itself took the message.
  const char* name;
  TSkinCommand command;
  Word argument;
  bool answered;
  LRESULT result;
  // Prepares the data and answers lParam; checks the side effect afterwards.
  std::function<LPARAM(TsCommonData&)> prepare;
  // Runs after the answer has been compared, on the same link that prepare received, so it sees
  // the state the command left behind.
  std::function<void(TsCommonData&)> check;
};

// The skin is the generated one with the link sections added before it applies, so the fixture makes its
// manager its own way.
class SkinLink : public skintests::SkinnedTest {
 protected:
  // The order matters: the bindings are saved before one is replaced, the manager is created
  // inactive, and the extra sections are handed over before the skin is named and activated. Only
  // then are the panels placed, so that their sections can be resolved at once.
  void SetUp() override {
    REQUIRE_TEST_SKINS();
    savedBindings_ = SkinBindings();
    SkinManagerServices() = {};
    // Message boxes raised through the bindings go to a recorder, so a failing skin load cannot
    // stop the run by waiting for a click.
    SkinBindings().MessageBoxIndirectW = &skintests::RecordMessageBox;
    manager_ = skintests::MakeInactiveTestSkinManager();
    TOwned<TStringList> sections(Create<TStringList>());
    // The lines are added in array order, because each bracketed header must come before the keys
    // that belong to it.
    for (const char* line : kLinkSections) sections->Add(line);
    manager_->SetCommonSections(sections.get());
    SkinEditorPreviewFlag = true;
    manager_->SetSkinName(u"TestSkin");
    manager_->SetActive(true);
    // A fatal failure here makes googletest skip the test body, so the tests may rely on an active
    // skin and on both panel pointers being set.
    ASSERT_TRUE(manager_->CommonSkinData().Active);

    form_.reset(Create<TForm>(nullptr, CreateNew));
    form_->SetBounds(10, 10, 300, 240);
    form_->SetColor(clWhite);
    // Later pixel checks depend on these rectangles. The outer panel is 200 by 150, and the inner
    // one covers x 20 to 99 and y 30 to 69 of it, so (5, 5) lies on the outer panel alone and (30,
    // 40) inside the inner one.
    outer_ = Place(form_.get(), 10, 10, 200, 150, "OPAQUE");
    inner_ = Place(outer_, 20, 30, 80, 40, "SEETHROUGH");
    form_->Show();
  }
  // The base class tears down first, while the recording message box is still bound. The bindings
  // and the preview flag outlive the fixture object, so they are put back here, or the next test
  // would inherit them.
  void TearDown() override {
    SkinnedTest::TearDown();
    SkinBindings() = savedBindings_;
    SkinEditorPreviewFlag = false;
  }

  // The form is the owner of every panel placed here, whichever control is its parent, so callers
  // keep plain pointers and must not delete them. The parent is set before the section and
  // ApplySkin, since a transparent section depends on what lies behind it.
  TSpyPanel* Place(TWinControl* parent, int left, int top, int width, int height, const char* section) {
    auto* panel = new TSpyPanel(form_.get());
    panel->SetParent(parent);
    panel->SetBounds(left, top, width, height);
    panel->SkinData->SetSkinSection(section);
    panel->SkinData->ApplySkin();
    return panel;
  }

  // Goes through the window handle rather than calling WndProc directly, so the answer is the one
  // any other sender would get. From the window's own thread the call runs at once, and its side
  // effects are complete on return.
  LRESULT Send(TSpyPanel* panel, TSkinCommand command, LPARAM lParam = 0, Word argument = 0) {
    return SendMessageW(panel->Handle(), SkinCommandMessage, SkinCommandParam(command, argument), lParam);
  }
  // Sends each row's sub-command to the outer panel and checks its answer and side effect.
  void ExpectCommandRows(std::span<const TCommandRow> rows);

  // Looks the index up by name, so the tests do not depend on where a section ends up in the
  // generated skin.
  int SectionOf(const char* name) { return manager_->Model().GetSectionIndex(name); }

  TSkinBindings savedBindings_;
  // Both panels belong to form_; these pointers are only valid while the form exists.
  TSpyPanel* outer_ = nullptr;
  TSpyPanel* inner_ = nullptr;
};

// ---- control kinds

TEST(SkinControlKinds, SetsAndDefaultSections) {
  // Each row gives the expected membership of one kind in the three sets, and the section it falls
  // back to. An empty section means that the kind has no default of its own.
  struct TRow {
    const char* name;
    Longint kind;
    bool noHover, neverGlows, followsColors;
    const char* section;
  };
  // The sets are independent of each other and of the section name. Kinds 74 and 226 both default
  // to GROUPBOX, for instance, but only 74 lacks the hover look, while 19 has no hover look and
  // yet is not among the kinds that never glow.
  const TRow rows[] = {
      {"an edit follows the skin's colours", 2, false, false, true, "EDIT"},
      {"a combo box", 11, false, false, true, "COMBOBOX"},
      {"a bar has no hover look", 19, true, false, false, "BAR"},
      {"a panel neither hovers nor glows", 51, true, true, false, "PANEL"},
      {"a page neither hovers nor glows", 57, true, true, false, "TABSHEET"},
      {"the last kind without hover", 74, true, true, false, "GROUPBOX"},
      {"a speed button never glows but hovers", 92, false, true, false, "SPEEDBUTTON"},
      {"a button", 93, false, true, false, "BUTTON"},
      {"a status bar", 151, true, true, false, "STATUSBAR"},
      {"a track bar hovers and glows", 165, false, false, false, "TRACKBAR"},
      {"the group box without hover set", 226, false, true, false, "GROUPBOX"},
      {"231 follows the colours with no section", 231, false, false, true, ""},
      {"kinds above 255 are in no set", 257, false, false, false, ""},
      {"no kind", 0, false, false, false, ""},
  };
  ForEachRow(rows, [](const TRow& row) {
    EXPECT_EQ(KindHasNoHoverLook(row.kind), row.noHover);
    EXPECT_EQ(KindNeverGlows(row.kind), row.neverGlows);
    EXPECT_EQ(KindFollowsSkinColors(row.kind), row.followsColors);
    EXPECT_EQ(DefaultSectionOfKind(row.kind), row.section);
  });
}

// ---- properties and indexes

TEST_F(SkinLink, SectionNamesAreStoredUpperCasedAndResolved) {
  TsCommonData& data = *outer_->SkinData;
  // A lower-case name checks both halves: it is stored as EDIT, and the section and border mask
  // indexes are resolved in the same call, without a separate refresh.
  data.SetSkinSection("edit");
  EXPECT_EQ(data.SkinSection(), "EDIT");
  EXPECT_EQ(data.SectionIndex, SectionOf("EDIT"));
  EXPECT_EQ(data.BorderMaskIndex, manager_->Model().GetMaskIndex("EDIT", "BORDERSMASK"));
  // An empty name is stored as UNKNOWN rather than left empty. Both indexes must drop to -1, or
  // the control would go on painting with the EDIT section it had before.
  data.SetSkinSection("");
  EXPECT_EQ(data.SkinSection(), "UNKNOWN");
  EXPECT_EQ(data.SectionIndex, -1);
  EXPECT_EQ(data.BorderMaskIndex, -1);
  EXPECT_FALSE(data.IsSkinned());
}

TEST_F(SkinLink, TheDefaultManagerIsStoredAsNoneAndNotStreamed) {
  TsCommonData& data = *outer_->SkinData;
  // The premise of the test: the fixture's manager is the default one. With any other manager the
  // link would have to store the pointer.
  ASSERT_EQ(DefaultManager, manager_.get());
  // Naming the default manager explicitly leaves the stored property null, and GetSkinManager
  // falls back to DefaultManager. The link thus follows the default instead of being tied to one
  // manager.
  data.SetSkinManager(manager_.get());
  EXPECT_EQ(data.SkinManager(), nullptr);
  EXPECT_EQ(data.GetSkinManager(), manager_.get());
  // The published property is looked up by name, because streaming asks the property information
  // whether a value is stored. A false answer keeps the default manager out of a saved form.
  const TPropInfo* prop = GetPropInfo(&data, "SkinManager");
  ASSERT_NE(prop, nullptr);
  EXPECT_FALSE(IsStoredProp(&data, prop));
}

TEST_F(SkinLink, AKindWithoutSectionTakesItsDefaultOrTheOwnersClassName) {
  // Separate links on the stack, owned by the same panel but independent of its SkinData, so that
  // each starts without a section.
  TsCommonData data(outer_, false);
  data.ControlKind = 2;
  data.UpdateSkinSection();
  EXPECT_EQ(data.SkinSection(), "EDIT");
  TsCommonData unknown(outer_, false);
  // Kind 300 has no default section, so the owner's class name is used, upper-cased. The expected
  // name is TPANEL and not that of the spy, since the toolkit reports the spy under its base
  // class's name.
  unknown.ControlKind = 300;
  unknown.UpdateSkinSection();
  EXPECT_EQ(unknown.SkinSection(), "TPANEL");
}

TEST_F(SkinLink, EndUpdateTellsTheOwnerOnlyWhenTheLastUpdateEnds) {
  TsCommonData& data = *outer_->SkinData;
  // Placing the panel has already sent commands to it. Clearing the record makes the lists below
  // hold only what this test causes.
  outer_->Seen.clear();
  data.BeginUpdate();
  data.BeginUpdate();
  EXPECT_TRUE(data.IsUpdating);
  EXPECT_TRUE(data.StateFlags & kStateInUpdate);
  // Two updates are open, so this call only closes the inner one: the record still holds the two
  // begin commands and no end. The second EndUpdate brings the count to zero, sends the single
  // CmdEndUpdate and clears the state bit.
  data.EndUpdate(false);
  EXPECT_EQ(outer_->Commands(), (std::vector<Word>{CmdBeginUpdate, CmdBeginUpdate}));
  data.EndUpdate(false);
  EXPECT_EQ(outer_->Commands(), (std::vector<Word>{CmdBeginUpdate, CmdBeginUpdate, CmdEndUpdate}));
  EXPECT_FALSE(data.StateFlags & kStateInUpdate);
}

TEST_F(SkinLink, AManagerChangeTellsTheOwnerWhetherItIsSkinned) {
  TsCommonData& data = *outer_->SkinData;
  // A manager that never loaded a skin. It is destroyed at the end of the test, before the
  // fixture's objects, so the link has to be moved off it first, which the null assignment below
  // does.
  TOwned<TsSkinManager> unloaded = Own(Create<TsSkinManager>(nullptr));
  // Creating a second manager must not displace the default one, or the null manager set below
  // would resolve to the empty skin.
  ASSERT_EQ(DefaultManager, manager_.get());
  outer_->Seen.clear();
  // No section can be resolved in a manager without a skin, so the owner is told CmdRemoveSkin.
  // Going back to null selects the default manager again, the section name kept meanwhile resolves
  // once more, and the owner gets CmdRefresh.
  data.SetSkinManager(unloaded.get());
  EXPECT_EQ(data.SectionIndex, -1);
  EXPECT_FALSE(data.IsSkinned());
  data.SetSkinManager(nullptr);
  EXPECT_EQ(data.SectionIndex, SectionOf("OPAQUE"));
  EXPECT_TRUE(data.IsSkinned(true));
  EXPECT_EQ(outer_->Commands(), (std::vector<Word>{CmdRemoveSkin, CmdRefresh}));
  outer_->Seen.clear();
  // The link already stores null, which stands for this same manager, so the assignment is no
  // change and no command may go out.
  data.SetSkinManager(manager_.get());
  EXPECT_TRUE(outer_->Seen.empty()) << "the default manager is what the data had";
}

// A skin applied after a control was linked reaches it: the new skin goes out while the manager's skin is
// not yet marked active, and the link resolves its section all the same.
TEST_F(SkinLink, ControlsLinkedBeforeASkinIsAppliedTakeIt) {
  // The broadcast has to be registered before the manager is switched, as it carries the new skin
  // to controls that are already linked.
  RegisterSkinBroadcast();
  TOwned<TForm> form(Create<TForm>(Application, CreateNew));
  auto* panel = new TSpyPanel(form.get());
  panel->SetParent(form.get());
  panel->SkinData->SetSkinSection("OPAQUE");
  // Creates the window without showing the form, so the panel can receive messages although it
  // never becomes visible.
  panel->HandleNeeded();
  // Switching the skin off first gives the panel a real unskinned state to leave. Without the
  // assertion that follows, the test could pass on a link that had been skinned all along.
  manager_->SetActive(false);
  ASSERT_FALSE(panel->SkinData->IsSkinned());
  // Drops the commands caused by the deactivation, so a CmdSetNewSkin found afterwards can only
  // come from the activation.
  panel->Seen.clear();
  manager_->SetActive(true);
  const std::vector<Word> seen = panel->Commands();
  // Only the presence of the command is required, since activation may send the panel other
  // commands around it.
  ASSERT_NE(std::ranges::find(seen, CmdSetNewSkin), seen.end());
  EXPECT_EQ(panel->SkinData->SectionIndex, SectionOf("OPAQUE"));
  EXPECT_TRUE(panel->SkinData->IsSkinned(true));
}

TEST_F(SkinLink, OwnersOfTheColourKindsTakeTheSectionsColourUnlessTheyKeepTheirOwn) {
  struct TRow {
    const char* name;
    Longint kind;
    bool customColor;
    TColor expected;
  };
  const TRow rows[] = {
      {"an edit takes the section's colour", 2, false, TColor(0x123456)},
      {"an edit that keeps its colour", 2, true, clYellow},
      {"a panel is not of the colour kinds", 51, false, clYellow},
  };
  ForEachRow(rows, [&](const TRow& row) {
    TsCommonData& data = *outer_->SkinData;
    // Yellow is in none of the sections involved, so a colour left alone can be told from one
    // taken from the skin. It is set again for each row because the first one turns the panel to
    // 0x123456.
    outer_->SetColor(clYellow);
    data.ControlKind = row.kind;
    // The kind and the custom flag must be in place before ApplySkin, which is where the owner's
    // colour is decided.
    data.SetCustomColor(row.customColor);
    data.ApplySkin();
    EXPECT_EQ(outer_->Color(), row.expected);
  });
}

// ---- the sub-command table

void SkinLink::ExpectCommandRows(std::span<const TCommandRow> rows) {
  // Puts the outer link into a known state, lets the row adjust it, sends the command and checks
  // answer and effect. Only the custom colour, two flags, the section and its indexes are reset;
  // the state flags, BackgroundChanged, PartlyVisible, the cache and the owner's colour carry
  // over, so a row that depends on one of them must set it in prepare.
  ForEachRow(rows, [&](const TCommandRow& row) {
    TsCommonData& data = *outer_->SkinData;
    data.SetCustomColor(false);
    data.PaintUrgently = data.IsUpdating = false;
    data.SetSkinSection("OPAQUE");
    // Some rows set SectionIndex to -1 and leave the name at OPAQUE, so assigning the same name is
    // not relied on to resolve it again.
    data.UpdateIndexes();
    const LPARAM lParam = row.prepare(data);
    // Cleared after prepare, because changing the section or colour there can itself send commands
    // to the panel.
    outer_->Seen.clear();
    const LRESULT result = Send(outer_, row.command, lParam, row.argument);
    // What the owner was told while the command ran comes first: the command itself is seen last.
    ASSERT_FALSE(outer_->Seen.empty());
    EXPECT_EQ(outer_->Seen.back().command, row.command);
    EXPECT_EQ(outer_->Seen.back().answered, row.answered);
    EXPECT_EQ(result, row.result);
    row.check(data);
  });
}

TEST_F(SkinLink, SubCommandsOneToTwentyAnswerAndActAsTheTableSays) {
  // Static, so the lambdas below can use the record without capturing it, and its address stays
  // valid while it travels as lParam. Rows that use it clear it first, as it keeps its contents
  // from one row to the next.
  static TskSectionInfo sectionInfo;
  const int opaque = SectionOf("OPAQUE");
  TsSkinManager* manager = manager_.get();
  // Shared by the rows that need no lParam and no preparation, or that have no side effect to
  // check.
  auto none = [](TsCommonData&) { return LPARAM(0); };
  auto nothing = [](TsCommonData&) {};
  const TCommandRow rows[] = {
      {"1 resolves the indexes for its manager", CmdSetNewSkin, 0, false, 0,
       [&](TsCommonData& d) {
         // Spoils the index, so finding the section's index afterwards proves that the command
         // resolved it. The manager in lParam is what allows this: in the next row lParam is 0 and
         // the -1 has to stay.
         d.SectionIndex = -1;
         return LPARAM(manager);
       },
       [&](TsCommonData& d) { EXPECT_EQ(d.SectionIndex, opaque); }},
      {"1 of no manager changes nothing", CmdSetNewSkin, 0, false, 0,
       [](TsCommonData& d) {
         d.SectionIndex = -1;
         return LPARAM(0);
       },
       [](TsCommonData& d) { EXPECT_EQ(d.SectionIndex, -1); }},
      {"2 forgets the indexes and empties the cache", CmdRemoveSkin, 0, false, 0,
       [&](TsCommonData& d) {
         // Gives the cache a size, so a width of 0 afterwards shows that the command emptied it.
         d.CacheBitmap->SetSize(5, 5);
         return LPARAM(manager);
       },
       [](TsCommonData& d) {
         EXPECT_EQ(d.SectionIndex, -1);
         EXPECT_EQ(d.BorderMaskIndex, -1);
         // The helper cleared this flag before the row, so the command itself must have raised it.
         EXPECT_TRUE(d.IsUpdating);
         EXPECT_EQ(d.CacheBitmap->Width(), 0);
       }},
      {"3 refreshes", CmdRefresh, 0, false, 0,
       [&](TsCommonData& d) {
         // Both flags start opposite to what the refresh should leave.
         d.IsUpdating = true;
         d.BackgroundChanged = false;
         return LPARAM(manager);
       },
       [](TsCommonData& d) {
         EXPECT_FALSE(d.IsUpdating);
         EXPECT_TRUE(d.BackgroundChanged);
       }},
      {"4 is the provider's", CmdGetProvider, 0, false, 0, none, nothing},
      {"5 is the parent's", CmdBeforePaint, 0, false, 0, none, nothing},
      {"6 is the handlers'", CmdParentUpdated, 0, false, 0, none, nothing},
      {"7 answers 1", CmdIsHandled, 0, true, 1, none, nothing},
      {"8 with 1 sets updating", CmdSetUpdating, 1, false, 0, none,
       [](TsCommonData& d) { EXPECT_TRUE(d.IsUpdating); }},
      {"8 with 0 clears it", CmdSetUpdating, 0, false, 0,
       [](TsCommonData& d) {
         d.IsUpdating = true;
         return LPARAM(0);
       },
       [](TsCommonData& d) { EXPECT_FALSE(d.IsUpdating); }},
      {"9 with 1 paints urgently", CmdSetUrgent, 1, false, 0, none,
       [](TsCommonData& d) { EXPECT_TRUE(d.PaintUrgently); }},
      {"10 answers 0 when nothing waits", CmdIsUpdating, 0, true, 0,
       [](TsCommonData& d) {
         // Both flags are cleared because a pending background change is enough on its own: the
         // next row sets only BackgroundChanged, with IsUpdating already cleared by the helper,
         // and expects 1.
         d.BackgroundChanged = d.IsUpdating = false;
         return LPARAM(0);
       },
       nothing},
      {"10 answers 1 while the background changed", CmdIsUpdating, 0, true, 1,
       [](TsCommonData& d) {
         d.BackgroundChanged = true;
         return LPARAM(0);
       },
       nothing},
      {"11 answers the partly visible flag", CmdIsPartlyVisible, 0, true, 1, none, nothing},
      {"13 is not answered", CmdSectionChanged, 0, false, 0, none, nothing},
      {"14 is the menus'", CmdMenuRepaint, 0, false, 0, none, nothing},
      {"15 takes the record's section", CmdSetSection, 0, false, 0,
       [](TsCommonData&) {
         sectionInfo = TskSectionInfo{};
         // Lower case again, to show that a section arriving in a record is normalised and
         // resolved like one set through SetSkinSection.
         sectionInfo.SectionName = "edit";
         return LPARAM(&sectionInfo);
       },
       [&](TsCommonData& d) {
         EXPECT_EQ(d.SkinSection(), "EDIT");
         EXPECT_EQ(d.SectionIndex, SectionOf("EDIT"));
       }},
      {"16 is the containers'", CmdUpdateColors, 0, false, 0, [&](TsCommonData&) { return LPARAM(manager); },
       nothing},
      {"17 marks the background changed", CmdBackgroundChanged, 0, false, 0,
       [](TsCommonData& d) {
         d.BackgroundChanged = false;
         return LPARAM(0);
       },
       [](TsCommonData& d) { EXPECT_TRUE(d.BackgroundChanged); }},
      {"18 is the forms'", CmdRepaintFrame, 0, false, 0, none, nothing},
      {"19 answers 0 for one plain colour", CmdHasNonUniformBg, 0, true, 0, none, nothing},
      {"19 answers 1 for a gradient", CmdHasNonUniformBg, 0, true, 1,
       [](TsCommonData& d) {
         d.SetSkinSection("GRADIENTED");
         return LPARAM(0);
       },
       nothing},
      {"19 without a section is not answered", CmdHasNonUniformBg, 0, false, 0,
       [](TsCommonData& d) {
         // The name is stored but matches no section, so there is no index to judge by and the
         // command stays unanswered, which differs from the answered 0 of a plain colour.
         d.SetSkinSection("NO SUCH SECTION");
         return LPARAM(0);
       },
       nothing},
      {"20 of an opaque control clears the background flag", CmdInvalidate, 0, false, 0,
       [](TsCommonData& d) {
         // The argument decides the outcome. With 0 an opaque control drops the flag, as nothing
         // behind it shows through; with 1, in the next row, the flag is raised.
         d.BackgroundChanged = true;
         return LPARAM(0);
       },
       [](TsCommonData& d) { EXPECT_FALSE(d.BackgroundChanged); }},
      {"20 with 1 marks it changed", CmdInvalidate, 1, false, 0,
       [](TsCommonData& d) {
         d.BackgroundChanged = false;
         return LPARAM(0);
       },
       [](TsCommonData& d) { EXPECT_TRUE(d.BackgroundChanged); }},
  };
  ExpectCommandRows(rows);
}

TEST_F(SkinLink, SubCommandsFromTwentyOneAnswerAndActAsTheTableSays) {
  static TskSectionInfo sectionInfo;
  static TsBackgroundInfo background;
  const int opaque = SectionOf("OPAQUE");
  TsSkinManager* manager = manager_.get();
  auto none = [](TsCommonData&) { return LPARAM(0); };
  auto nothing = [](TsCommonData&) {};
  const TCommandRow rows[] = {
      {"21 answers the section's colour", CmdGetBgColor, 0, true, 0x123456, none, nothing},
      {"21 of a custom colour answers the owner's", CmdGetBgColor, 0, true, 0x0000FF,
       [](TsCommonData& d) {
         // With the custom flag set, the answer comes from the owner's colour instead of the
         // section's. TColor keeps red in its low byte, so clRed is expected as 0x0000FF.
         d.SetCustomColor(true);
         d.OwnerControl->SetColor(clRed);
         return LPARAM(0);
       },
       nothing},
      {"22 sets partly visible", CmdSetPartlyVisible, 0, false, 0,
       [](TsCommonData& d) {
         d.PartlyVisible = false;
         return LPARAM(0);
       },
       [](TsCommonData& d) { EXPECT_TRUE(d.PartlyVisible); }},
      {"23 is the handlers'", CmdBorderToCache, 0, false, 0, none, nothing},
      {"25 is the provider's", CmdAttachHandlers, 0, false, 0, none, nothing},
      {"26 writes the section index", CmdGetSkinIndex, 0, true, 1,
       [](TsCommonData&) {
         sectionInfo = TskSectionInfo{};
         return LPARAM(&sectionInfo);
       },
       [&](TsCommonData&) { EXPECT_EQ(sectionInfo.SectionIndex, opaque); }},
      {"27 is the group boxes'", CmdGetCaptionHeight, 0, false, 0, none, nothing},
      {"29 is the handlers'", CmdMouseEnter, 0, false, 0, [&](TsCommonData&) { return LPARAM(manager); },
       nothing},
      {"30 is the handlers'", CmdMouseLeave, 0, false, 0, [&](TsCommonData&) { return LPARAM(manager); },
       nothing},
      {"31 is the provider's", CmdBeginUpdate, 0, false, 0, none, nothing},
      {"32 is the provider's", CmdEndUpdate, 0, false, 0, none, nothing},
      {"33 empties the cache", CmdResetCache, 0, false, 0,
       [](TsCommonData& d) {
         d.CacheBitmap->SetSize(5, 5);
         // The helper does not reset BackgroundChanged, so it is cleared here together with
         // IsUpdating; otherwise a value left by an earlier row could pass for the command's work.
         d.IsUpdating = d.BackgroundChanged = false;
         return LPARAM(0);
       },
       [](TsCommonData& d) {
         EXPECT_EQ(d.CacheBitmap->Width(), 0);
         EXPECT_TRUE(d.IsUpdating);
         EXPECT_TRUE(d.BackgroundChanged);
       }},
      {"34 fills the background record", CmdGetBackground, 0, true, 1,
       [](TsCommonData&) {
         background = TsBackgroundInfo{};
         return LPARAM(&background);
       },
       [](TsCommonData&) {
         EXPECT_EQ(background.Kind, TsBackgroundKind::Color);
         EXPECT_EQ(background.Color, TColor(0x123456));
       }},
      {"35 is the framework's", CmdGetEditState, 0, false, 0, none, nothing},
      {"36 answers the plain flag", CmdPlainState, 0, true, kStatePlainColor, none, nothing},
      {"38 sets the print target", CmdSetPrintTarget, 0, true, 1,
       [](TsCommonData&) { return LPARAM(0x1234); },
       [](TsCommonData& d) {
         EXPECT_TRUE(d.StateFlags & kStatePrinting);
         // The value is not a real device context. It is only stored and compared here, and the
         // next row sends 0, so the link is not left with it.
         EXPECT_EQ(d.PrintTarget, reinterpret_cast<HDC>(0x1234));
       }},
      {"38 with 0 ends printing", CmdSetPrintTarget, 0, true, 1,
       [](TsCommonData& d) {
         // Sets the bit itself instead of relying on the row before, so this row holds even if the
         // order changes.
         d.StateFlags |= kStatePrinting;
         return LPARAM(0);
       },
       [](TsCommonData& d) {
         EXPECT_FALSE(d.StateFlags & kStatePrinting);
         EXPECT_EQ(d.PrintTarget, nullptr);
       }},
      {"51 is the scrolling windows'", CmdScrollBefore, 0, false, 0, none, nothing},
      {"52 likewise", CmdScrollAfter, 0, false, 0, none, nothing},
      {"61 is the forms'", CmdGetClientOffset, 0, false, 0, none, nothing},
      {"62 is the provider's", CmdTitleBarChanged, 0, false, 0, [](TsCommonData&) { return LPARAM(1); },
       nothing},
  };
  ExpectCommandRows(rows);
}

TEST_F(SkinLink, PointerAnswersComeBackAsPointers) {
  TsCommonData& data = *outer_->SkinData;
  // The answer is the address of the panel's own link, carried whole in an LRESULT. The link stays
  // the panel's property.
  EXPECT_EQ(Send(outer_, CmdGetCommonData), LRESULT(&data));
  // The application is put in the answer but left to the handlers, which answer it themselves.
  outer_->Seen.clear();
  Send(outer_, CmdGetApplication);
  // The recorded result is checked instead of the value Send returns, because an unanswered
  // command continues into TPanel::WndProc, which may change the result.
  ASSERT_EQ(outer_->Seen.size(), 1u);
  EXPECT_FALSE(outer_->Seen[0].answered);
  EXPECT_EQ(outer_->Seen[0].result, LRESULT(Application));
}

// ---- the background colour

TEST_F(SkinLink, BackgroundColourMixesTheParentsByTransparency) {
  struct TRow {
    const char* name;
    const char* section;
    TColor parent;
    TColor expected;
  };
  // At transparency 50 the two colours do not count equally. White contributes 0x31, or 49 of 255,
  // as the parent's colour, but 0xCD, or 205, as the section's own. At 100 only the parent's
  // colour is left, and without transparency only the section's.
  const TRow rows[] = {
      {"black at 50 over white", "BLACKHALF", clWhite, TColor(0x313131)},
      {"white at 50 over black", "WHITEHALF", clBlack, TColor(0xCDCDCD)},
      {"transparent shows the parent", "SEETHROUGH", TColor(0x0A0B0C), TColor(0x0A0B0C)},
      {"opaque shows itself", "OPAQUE", clWhite, TColor(0x123456)},
  };
  ForEachRow(rows, [&](const TRow& row) {
    // The form is the outer panel's parent, so its colour is the one that shows through.
    form_->SetColor(row.parent);
    outer_->SkinData->SetSkinSection(row.section);
    EXPECT_EQ(TColor(Send(outer_, CmdGetBgColor)), row.expected);
  });
}

TEST_F(SkinLink, AWindowThatDoesNotAnswerShowsTheSkinsGlobalColour) {
  TsBackgroundInfo info;
  // False means that the window did not answer, yet the record is still filled in with a usable
  // colour. That is the skin's global one, 0xE0E0E0, and not the white the form was given.
  EXPECT_FALSE(GetWndBackgroundInfo(info, form_->Handle(), false));
  EXPECT_EQ(info.Kind, TsBackgroundKind::Color);
  EXPECT_EQ(info.Color, TColor(0xE0E0E0));
}

TEST_F(SkinLink, ATransparentChildAnswersItsParentsColour) {
  // The inner panel is fully transparent and its parent is the opaque outer one, so the question
  // moves up one level and stops there.
  EXPECT_EQ(TColor(Send(inner_, CmdGetBgColor)), TColor(0x123456));
}

TEST_F(SkinLink, PlainStateIsComputedBeforeAnsweringOnlyWhilePending) {
  TsCommonData& data = *outer_->SkinData;
  // With the pending bit alone, the command works the state out first, and the answer holds the
  // result in place of the pending bit.
  data.StateFlags = kStatePlainPending;
  EXPECT_EQ(Send(outer_, CmdPlainState), LRESULT(kStatePlainColor));
  // While printing, the same pending bit is left as it is and both bits are answered unchanged.
  data.StateFlags = kStatePlainPending | kStatePrinting;
  EXPECT_EQ(Send(outer_, CmdPlainState), LRESULT(kStatePlainPending | kStatePrinting));
  data.SetSkinSection("GRADIENTED");
  // Changing the section discards the old state altogether, including the printing bit that was
  // still set.
  EXPECT_EQ(data.StateFlags, 0);
}

// ---- the background record

TEST_F(SkinLink, BackgroundRecordsFollowTransparencyAndTheCache) {
  struct TRow {
    const char* name;
    const char* section;
    int cacheWidth;  // -1: no cache bitmap
    bool backgroundChanged;
    TsBackgroundKind kind;
    TColor color;  // checked for colour answers
    bool updating;
  };
  // The inner panel is asked and the outer one is its opaque parent, so 0x123456 in the
  // transparent row is the parent's colour. The two rows that find an empty cache differ: a half
  // transparent section also marks the link as updating, while an opaque gradient only reports
  // that it is not ready.
  const TRow rows[] = {
      {"an opaque colour", "OPAQUE", 10, false, TsBackgroundKind::Color, TColor(0x123456), false},
      {"a gradient over an empty cache is not ready", "GRADIENTED", 0, false, TsBackgroundKind::NotReady, 0,
       false},
      {"a gradient over its cache", "GRADIENTED", 10, false, TsBackgroundKind::Bitmap, 0, false},
      {"transparent with a changed background asks the parent", "SEETHROUGH", 10, true,
       TsBackgroundKind::Color, TColor(0x123456), false},
      {"transparent over a ready cache answers it", "SEETHROUGH", 10, false, TsBackgroundKind::Bitmap, 0,
       false},
      {"half transparent without a cache", "BLACKHALF", -1, false, TsBackgroundKind::Color, clFuchsia, false},
      {"half transparent over an empty cache waits", "BLACKHALF", 0, false, TsBackgroundKind::NotReady, 0,
       true},
  };
  ForEachRow(rows, [&](const TRow& row) {
    TsCommonData& data = *inner_->SkinData;
    data.SetSkinSection(row.section);
    data.IsUpdating = false;
    if (row.cacheWidth < 0) {
      data.CacheBitmap.reset();
    } else {
      // Also brings the bitmap back after a row that removed it; the last row follows such a row.
      data.PrepareCacheBmp();
      data.CacheBitmap->SetSize(row.cacheWidth, row.cacheWidth);
    }
    // Set after the section and cache have been prepared, so that the command finds exactly the
    // value the row names.
    data.BackgroundChanged = row.backgroundChanged;
    data.StateFlags = 0;
    TsBackgroundInfo info;
    // The command answers 1 for every row, even when the background is not ready. The sender has
    // to look at Kind to learn whether there is anything to use.
    EXPECT_EQ(Send(inner_, CmdGetBackground, LPARAM(&info)), 1);
    EXPECT_EQ(info.Kind, row.kind);
    if (row.kind == TsBackgroundKind::Color) {
      EXPECT_EQ(info.Color, row.color);
    }
    if (row.kind == TsBackgroundKind::Bitmap) {
      // The record points at the link's own cache, not at a copy, so the receiver must not free it
      // or keep it past the next cache reset.
      EXPECT_EQ(info.Bitmap, data.CacheBitmap.get());
    }
    EXPECT_EQ(data.IsUpdating, row.updating);
  });
}

// ---- from another thread

TEST_F(SkinLink, PointerCommandsFromAnotherThreadAreAnsweredZeroAndTouchNothing) {
  TsBackgroundInfo background;
  TskSectionInfo section;
  struct TRow {
    const char* name;
    TSkinCommand command;
    std::function<LPARAM()> prepare;  // answers lParam
    std::function<void()> check;
  };
  const TRow rows[] = {
      {"34 writes no background", CmdGetBackground,
       [&] {
         background = TsBackgroundInfo{};
         // A marker that no section uses, so a write to the record would show even if Kind were
         // left alone.
         background.Color = 0x0BADF00D;
         return LPARAM(&background);
       },
       [&] {
         EXPECT_EQ(background.Kind, TsBackgroundKind::Unanswered);
         EXPECT_EQ(background.Color, TColor(0x0BADF00D));
         EXPECT_EQ(background.Bitmap, nullptr);
       }},
      {"26 writes no index", CmdGetSkinIndex,
       [&] {
         section = TskSectionInfo{};
         section.SectionIndex = 12345;
         return LPARAM(&section);
       },
       [&] { EXPECT_EQ(section.SectionIndex, 12345); }},
      {"15 sets no section", CmdSetSection,
       [&] {
         section = TskSectionInfo{};
         section.SectionName = "EDIT";
         return LPARAM(&section);
       },
       [&] { EXPECT_EQ(outer_->SkinData->SkinSection(), "OPAQUE"); }},
      {"37 answers no pointer", CmdGetCommonData, [] { return LPARAM(0); }, [] {}},
      {"1 names no manager", CmdSetNewSkin, [&] { return LPARAM(manager_.get()); },
       [&] { EXPECT_EQ(outer_->SkinData->SectionIndex, -1); }},
  };
  // The handle is fetched here, on the window's own thread, so the sending thread only ever uses
  // the plain HWND.
  HWND wnd = outer_->Handle();
  ForEachRow(rows, [&](const TRow& row) {
    TsCommonData& data = *outer_->SkinData;
    data.SetSkinSection("OPAQUE");
    // Spoiled for the CmdSetNewSkin row, which names a valid manager: an index that is still -1
    // shows that the pointer was not used.
    data.SectionIndex = -1;
    const LPARAM lParam = row.prepare();
    std::atomic<bool> done = false;
    // Starts at -1, so the 0 expected below must have come from the call.
    LRESULT answer = -1;
    // SendMessageW blocks this thread until the window's thread has processed the message, so the
    // test has to keep serving messages; joining straight away would deadlock. The answer is
    // written before done is set, and it is read only after the join.
    std::thread sender([&] {
      answer = SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(row.command), lParam);
      done = true;
    });
    // Serves the sent message while the other thread waits for its answer.
    while (!done) {
      // PeekMessageW itself delivers messages sent from other threads, before it looks at the
      // queue; DispatchMessageW is there for posted ones.
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      // Setting done does not wake this thread, so the wait is limited to 10 milliseconds, after
      // which the loop checks the flag again.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    sender.join();
    EXPECT_EQ(answer, 0);
    row.check();
  });
  // The same from this thread is answered.
  TsBackgroundInfo info;
  // The contrast that shows the zeros above came from the thread and not from the command. The
  // last row left SectionIndex at -1, so only the kind of answer is checked and not the colour.
  EXPECT_EQ(Send(outer_, CmdGetBackground, LPARAM(&info)), 1);
  EXPECT_EQ(info.Kind, TsBackgroundKind::Color);
}

// ---- control messages

TEST_F(SkinLink, HoverAndFocusFollowTheKind) {
  struct TRow {
    const char* name;
    Longint kind;
    bool focused;
    bool mouseInside, hot;
  };
  const TRow rows[] = {
      {"an edit hovers", 2, false, true, true},
      {"a bar never hovers", 19, false, false, false},
      {"a bar is hot with the focus", 19, true, false, true},
  };
  ForEachRow(rows, [&](const TRow& row) {
    TsCommonData& data = *outer_->SkinData;
    data.ControlKind = row.kind;
    // The last row's focus would otherwise carry over and make the next control hot.
    data.MouseInside = data.HasFocus = false;
    // Perform goes straight to the control's window procedure, so the test does not depend on
    // where the real mouse is.
    outer_->Perform(CM_MOUSEENTER, 0, 0);
    data.HasFocus = row.focused;
    EXPECT_EQ(data.MouseInside, row.mouseInside);
    // Being hot takes either the mouse or the focus. A bar ignores the mouse because its kind has
    // no hover look, but it still becomes hot once it has the focus.
    EXPECT_EQ(data.IsHot(), row.hot);
    outer_->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(data.MouseInside);
  });
}

TEST_F(SkinLink, ControlMessagesKeepTheLinkUpToDate) {
  TsCommonData& data = *outer_->SkinData;
  outer_->SetTabStop(true);
  // The focus messages are sent directly, so the result does not depend on which window the system
  // has in the foreground.
  SendMessageW(outer_->Handle(), WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(data.HasFocus);
  SendMessageW(outer_->Handle(), WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(data.HasFocus);

  // Both are forced on, since a control disabled under the mouse or with the focus must not stay
  // hot.
  data.MouseInside = data.HasFocus = true;
  outer_->SetEnabled(false);
  EXPECT_FALSE(data.MouseInside);
  EXPECT_FALSE(data.HasFocus);
  outer_->SetEnabled(true);

  // Both caches get a size first, so the zero widths after hiding show that the outer panel
  // emptied its own and passed the reset down to the child.
  data.CacheBitmap->SetSize(8, 8);
  inner_->SkinData->CacheBitmap->SetSize(8, 8);
  outer_->SetVisible(false);
  EXPECT_EQ(data.CacheBitmap->Width(), 0);
  EXPECT_EQ(inner_->SkinData->CacheBitmap->Width(), 0) << "the child's cache goes too";
  outer_->SetVisible(true);
  // Showing the panel again must end the waiting state, or it would not paint.
  EXPECT_FALSE(data.IsUpdating);
}

// ---- fonts and cache copies

TEST_F(SkinLink, FontSectionsComeFromTheFirstParentThatShows) {
  struct TRow {
    const char* name;
    const char* outerSection;
    bool ownFont;  // the answer is the outer panel's section, else the default
  };
  const TRow rows[] = {
      {"a section that gives its own font", "BUTTON", true},
      {"a section without its own font gives the default", "OPAQUE", false},
      {"a transparent section passes the question up", "SEETHROUGH", false},
  };
  ForEachRow(rows, [&](const TRow& row) {
    outer_->SkinData->SetSkinSection(row.outerSection);
    // The 7 matches the default passed to FindFontSection below. The inner panel is transparent,
    // so the search starts at its parent; when the outer panel is transparent too, it goes on to
    // the form, finds no section there and ends at the default.
    const int expected = row.ownFont ? SectionOf(row.outerSection) : 7;
    EXPECT_EQ(FindFontSection(inner_, 7, manager_.get(), 0), expected);
  });
}

TEST_F(SkinLink, CacheCopiesLeaveOutTheChildrenThatPaintThemselves) {
  TsCommonData& data = *outer_->SkinData;
  // The label has no window of its own and lies at x 120 to 149 and y 10 to 29, clear of the inner
  // panel, so the point (130, 20) tests the label alone.
  auto* label = new TLabel(form_.get());
  label->SetParent(outer_);
  label->SetBounds(120, 10, 30, 20);
  data.PrepareCacheBmp();
  const TRect all = Rect(0, 0, outer_->Width(), outer_->Height());
  // The cache is all red and the target all white, so each pixel read later tells whether that
  // spot was copied.
  FillRectSolid(data.CacheBitmap->Canvas()->Handle(), all, clRed);
  TOwned<TBitmap> target = CreateBmp32(all.Right, all.Bottom);
  FillRectSolid(target->Canvas()->Handle(), all, clWhite);
  data.CopyCacheExcludingChildren(outer_, all, 0, 0, false, target->Canvas()->Handle(), all);
  // The mask drops the top byte. ReadPixel32 gives red in the high colour byte while TColor has it
  // in the low one, so clRed, 0x0000FF, reads back as 0xFF0000.
  EXPECT_EQ(ReadPixel32(target.get(), 5, 5) & 0xFFFFFF, 0xFF0000u) << "copied";
  EXPECT_EQ(ReadPixel32(target.get(), 130, 20) & 0xFFFFFF, 0xFFFFFFu) << "the label paints itself";

  // Wipes the first copy, so red left over from it cannot pass for the second. This variant leaves
  // out only child windows, so the label's area is now copied while the inner panel's is not.
  FillRectSolid(target->Canvas()->Handle(), all, clWhite);
  data.CopyCacheExcludingChildWindows(outer_->Handle(), all, 0, 0, false, target->Canvas()->Handle(), all);
  EXPECT_EQ(ReadPixel32(target.get(), 5, 5) & 0xFFFFFF, 0xFF0000u) << "copied";
  EXPECT_EQ(ReadPixel32(target.get(), 30, 40) & 0xFFFFFF, 0xFFFFFFu)
      << "the inner panel's window paints itself";
  EXPECT_EQ(ReadPixel32(target.get(), 130, 20) & 0xFFFFFF, 0xFF0000u) << "a label has no window";
}

// ---- the border

TEST_F(SkinLink, TheBorderGoesIntoTheCacheAndLeavesTheInsideAnswered) {
  TsCommonData& data = *outer_->SkinData;
  data.SetSkinSection("EDIT");
  // Stops the test before the index is used, since -1 would reach outside the mask list.
  ASSERT_GE(data.BorderMaskIndex, 0);
  const TsMaskData& mask = manager_->Model().Masks()[size_t(data.BorderMaskIndex)];
  data.PrepareCacheBmp();
  HDC cacheDC = data.CacheBitmap->Canvas()->Handle();
  const TRect r = Rect(0, 0, outer_->Width(), outer_->Height());

  // The rectangle is passed by reference: it goes in as the whole control and comes back as the
  // area inside the border. With a width of 0 the mask's own margins decide how far it shrinks.
  TRect client = r;
  PaintSkinBorder(cacheDC, r, 0, &data, 0, client);
  EXPECT_EQ(client, (TRect{mask.BorderLeft, mask.BorderTop, r.Right - mask.BorderRight,
                           r.Bottom - mask.BorderBottom}));
  // The item's own colour at the left edge's middle, of state 0 (never fuchsia, never grey).
  const Cardinal edge = ReadPixel32(data.CacheBitmap.get(), 0, r.Bottom / 2) & 0xFFFFFF;
  EXPECT_NE(edge, 0xFF00FFu);

  // A wider frame: its inside gets the background colour, the answer shrinks by the width.
  client = r;
  // With a width of 9, the 200 by 150 panel leaves an inside of (9, 9, 191, 141).
  PaintSkinBorder(cacheDC, r, 9, &data, 0, client);
  EXPECT_EQ(client, (TRect{9, 9, r.Right - 9, r.Bottom - 9}));
  const TColor fill = data.GetBackgroundColor(0, nullptr);
  // Column 8 is the last one inside a frame of 9, so it shows the fill and not the border image.
  // The background colour has red and blue swapped before comparing, to match the pixel's byte
  // order.
  EXPECT_EQ(ReadPixel32(data.CacheBitmap.get(), 8, r.Bottom / 2) & 0xFFFFFF,
            SwapRB(ColorToRGB(fill)) & 0xFFFFFF);

  // Without a border item only the frame is painted, on the given context, and the answer stays.
  data.SetSkinSection("OPAQUE");
  TOwned<TBitmap> target = CreateBmp32(r.Right, r.Bottom);
  FillRectSolid(target->Canvas()->Handle(), r, clWhite);
  // An arbitrary rectangle unrelated to the control, so any write to the answer would show.
  client = TRect{1, 2, 3, 4};
  PaintSkinBorder(target->Canvas()->Handle(), r, 3, &data, 0, client);
  EXPECT_EQ(client, (TRect{1, 2, 3, 4}));
  // The frame is 3 wide: column 2 is its last and column 3 the first one left white. The section's
  // 0x123456 reads back as 0x563412, because the pixel holds red and blue the other way round.
  EXPECT_EQ(ReadPixel32(target.get(), 2, 50) & 0xFFFFFF, 0x563412u);
  EXPECT_EQ(ReadPixel32(target.get(), 3, 50) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace tk
