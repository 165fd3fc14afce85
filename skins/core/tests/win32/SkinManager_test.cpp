// The skin manager under the real toolkit: its defaults, where a skin name is read from (packed file,
// folder, stored skin) as a recording loader sees it, failed and missing skins, the reloads of the
// recolouring setters, the stored skins' list and streaming, and when glowing is allowed.
#include "skins/core/win32/SkinManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <new>
#include <optional>

#include "skins/core/SkinLoadError.h"
#include "skins/core/tests/win32/CommandSpies.h"
#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinGraphics.h"
#include "tests/support/Table.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/MessageDialog.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/controls/Window.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

using skintests::managerShowing;
using skintests::ReadAndCloseMessage;
using skintests::RecordMessageBox;
using skintests::shownError;
using skintests::shownMessage;

// What the manager asked of the loader and the broadcast.
struct TRecorded {
  // A source goes in before any failure is raised, so a failed load counts here too and the size
  // tells how often the manager reloaded.
  std::vector<TSkinSource> loads;
  int applied = 0, removed = 0, repainted = 0;
  // It works once: RecordLoad empties it as it throws, so the load after the failed one succeeds
  // again.
  std::optional<AnsiString> failWith;  // the next load raises this
  // Looked at after failWith. With both set, the first load raises the text and this one waits for
  // the next load.
  bool outOfMemory = false;            // the next load runs out of memory
};
// A global, because the services are plain function pointers that carry no state of their own. The
// fixture's constructor empties it for each test.
TRecorded recorded;

// Stands in for the loader. It opens no file and leaves the model as it was, so what a test sees
// afterwards comes from the manager's own handling of the call.
void RecordLoad(TsSkinManager*, const TSkinSource& source) {
  recorded.loads.push_back(source);
  if (recorded.failWith) throw ESkinLoadError(*std::exchange(recorded.failWith, std::nullopt));
  if (std::exchange(recorded.outOfMemory, false)) throw std::bad_alloc();
}
// Counts the skin's applications, removals and repaints by their sub-commands.
void RecordBroadcast(TsSkinManager*, TSkinCommand command) {
  // A comparison adds 0 or 1, so commands other than these three leave the counts alone.
  recorded.applied += command == CmdSetNewSkin;
  recorded.removed += command == CmdRemoveSkin;
  recorded.repainted += command == CmdRefresh;
}

// A skin directory (folders Blue and Green with their texts, packed Blue.asz and Red.asz), the recording
// services and message box, and a manager that looks there.
struct TManagerFixture {
  testsupport::TempFolder temp;
  WideString dir;
  // This initialiser and the next run before the constructor's body, so they catch the real
  // services and bindings before the recording ones replace them.
  TSkinManagerServices savedServices = SkinManagerServices();
  TSkinBindings savedBindings = SkinBindings();
  TOwned<TsSkinManager> manager;

  TManagerFixture() {
    // Blue exists both as a folder and as a packed file, Green only as a folder and Red only as a
    // packed file. The lookup tests need exactly this spread.
    for (const char* folder : {"Blue", "Green"}) std::filesystem::create_directory(temp.Dir() / folder);
    for (const char* file : {"Blue/Options.dat", "Green/Options.dat", "Blue.asz", "Red.asz"})
      std::ofstream(temp.Dir() / file) << "x";
    // The closing backslash matters: tests build expected paths as dir plus a relative part, and
    // GetFullSkinDirectory is compared with this very text.
    dir = temp.Dir().u16string() + u"\\";
    recorded = {};
    shownError.clear();
    // The recorders must be in place before the manager is created, so that nothing it does from
    // its first moment reaches the real loader or broadcast.
    SkinManagerServices() = {&RecordLoad, &RecordBroadcast};
    SkinBindings().MessageBoxIndirectW = &RecordMessageBox;
    // With no other manager alive this one becomes the default manager, which the tests of the
    // application window rely on.
    manager = Own(Create<TsSkinManager>(nullptr));
    manager->SetSkinDirectory(dir);
  }
  ~TManagerFixture() {
    // The manager goes while the recorders are still installed, so anything it asks for on its way
    // out is recorded and not really done. The restoring has to come after it.
    manager.reset();
    SkinManagerServices() = savedServices;
    SkinBindings() = savedBindings;
    // A row may have set this global, and here it is cleared even if the test left early on a
    // failed assertion.
    SkinEditorPreviewFlag = false;
  }
};

TEST(SkinManager, ANewManagerHasItsDefaultsAndTheFirstIsTheDefaultManager) {
  // Needs a process without a living manager. One left over from an earlier test would be the
  // default and would upset the checks below.
  ASSERT_EQ(DefaultManager, nullptr);
  auto first = Own(Create<TsSkinManager>(nullptr));
  auto second = Own(Create<TsSkinManager>(nullptr));
  EXPECT_TRUE(first->IsDefault());
  EXPECT_FALSE(second->IsDefault());
  second->SetIsDefault(false);
  EXPECT_EQ(DefaultManager, first.get()) << "False on another manager changes nothing";
  first->SetIsDefault(false);
  EXPECT_TRUE(first->IsDefault()) << "False on the default manager leaves it default";

  EXPECT_TRUE(first->Active());
  EXPECT_EQ(first->SkinDirectory(), u"c:\\Skins");
  EXPECT_EQ(first->SkinInfo(), u"N/A");
  EXPECT_EQ(GetWideStrProp(first.get(), "Version"), u"8.20");
  EXPECT_EQ(first->SkinningRules(), (TskSkinningRules{srStdForms, srStdDialogs, srThirdParty}));
  EXPECT_EQ(GetStrProp(first->ThirdParty(), "ThirdButtons"), "TButton");
  // Category 1 is left out because it holds the TButton checked above. The others start as a
  // single blank, not as an empty string.
  for (int i = 0; i < kThirdPartyCategoryCount; ++i)
    if (i != 1) {
      EXPECT_EQ(first->ThirdParty()->Category(i), " ") << i;
    }
  EXPECT_EQ(first->ThirdPartyClassLists()[1]->Strings(0), "TButton");
  EXPECT_EQ(first->Effects()->Manager, first.get());
  EXPECT_EQ(first->AnimEffects()->Buttons()->Manager, first.get());
  EXPECT_EQ(first->Model().ConstIndexes.GlobalInfo, -1);

  // The second manager does not move up by itself: the default stays null until SetIsDefault is
  // called on it, and then even false makes it the default.
  first.reset();
  EXPECT_EQ(DefaultManager, nullptr) << "the default goes with its manager";
  second->SetIsDefault(false);
  EXPECT_TRUE(second->IsDefault()) << "any value makes a manager default while there is none";
}

// The watch shows in what it does: the toolkit's activation of the application has every form repaint its
// frame.
// A form that counts the frame repaints the application's activation asks of it.
struct TActivationWatch {
  TOwned<skintests::TCommandSpy<TForm>> form = Own(Create<skintests::TCommandSpy<TForm>>(nullptr, CreateNew));
  // The form is never shown, so its window has to be asked for here.
  TActivationWatch() { form->HandleNeeded(); }
  // The frame repaints one activation of the application asks for.
  int Activated() {
    // Taking the difference keeps repaints from before this call out of the answer: 3 before and 4
    // after give 1.
    const int before = form->Count(CmdRepaintFrame);
    // Perform hands the message over directly and returns when it is handled, so the count can be
    // read on the next line without a message loop.
    Application->Perform(CM_ACTIVATE, 0, 0);
    return form->Count(CmdRepaintFrame) - before;
  }
};

// Counts frame repaints per activation: one with the fixture's manager, still one after a second,
// non-default manager came and went, and none once the fixture's own is gone. The middle step
// would fail if any manager's end removed the hook.
TEST(SkinManager, TheDefaultManagerWatchesTheApplicationWindowWhileItLives) {
  TManagerFixture f;
  TActivationWatch watch;
  const auto activated = [&] { return watch.Activated(); };
  EXPECT_EQ(activated(), 1);
  auto other = Own(Create<TsSkinManager>(nullptr));
  other.reset();
  EXPECT_EQ(activated(), 1) << "only the default manager watches";
  f.manager.reset();
  EXPECT_EQ(activated(), 0);
}

// A manager that is being designed by the time it goes still lets go of the application window it
// hooked, so that the next manager hooks it and nothing calls into the freed one.
TEST(SkinManager, AManagerDesignedWhenItGoesLetsGoOfTheApplicationWindow) {
  {
    TManagerFixture designed;
    // The flag is set after the hook was made at run time. The fixture's destructor then frees the
    // manager at the closing brace, still flagged as designed.
    designed.manager->SetDesigning(true);
  }
  TManagerFixture f;
  TActivationWatch watch;
  EXPECT_EQ(watch.Activated(), 1) << "the next manager watches";
  f.manager.reset();
  EXPECT_EQ(watch.Activated(), 0);
}

// Each row gets a fresh fixture, so exactly one load is recorded and its kind and path show where
// the lookup ended. For Blue.ASZ the extension is cut for the kept name, Blue, and the path is
// rebuilt with a small .asz.
TEST(SkinManager, ASkinNameIsReadFromThePackedFileFirstThenItsFolder) {
  struct Row {
    const char* name;
    const char16_t* skinName;
    bool preview;
    TSkinSourceKind kind;
    // A folder's path ends in a backslash, a packed skin's in its extension.
    const char16_t* path;  // below the skin directory
    const char16_t* keptName;
  };
  const Row rows[] = {
      {"Blue.asz becomes Blue, the packed file winning over the folder", u"Blue.asz", false,
       TSkinSourceKind::PackedFile, u"Blue.asz", u"Blue"},
      {"the extension in capitals", u"Blue.ASZ", false, TSkinSourceKind::PackedFile, u"Blue.asz", u"Blue"},
      {"while previewing the folder wins", u"Blue", true, TSkinSourceKind::Folder, u"Blue\\", u"Blue"},
      {"... only where it exists", u"Red", true, TSkinSourceKind::PackedFile, u"Red.asz", u"Red"},
      {"a folder skin", u"Green", false, TSkinSourceKind::Folder, u"Green\\", u"Green"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TManagerFixture f;
    // Set before the name, because the setter looks the skin up and loads it before it returns.
    SkinEditorPreviewFlag = r.preview;
    f.manager->SetSkinName(r.skinName);
    ASSERT_EQ(recorded.loads.size(), 1u);
    EXPECT_EQ(recorded.loads[0].Kind, r.kind);
    EXPECT_EQ(recorded.loads[0].Path, f.dir + r.path);
    EXPECT_EQ(f.manager->SkinName(), r.keptName);
    EXPECT_EQ(f.manager->PackedSkin, r.kind == TSkinSourceKind::PackedFile);
    EXPECT_EQ(recorded.applied, 1);
    EXPECT_TRUE(f.manager->CommonSkinData().Active);
    EXPECT_TRUE(f.manager->Active());
  });
}

// The directory holds neither Alpha nor Beta, so the lookup falls through to the stored skins.
// Beta matches item 1. The small beta matches none, so item 0 is taken and its name, Alpha,
// replaces the one asked for.
TEST(SkinManager, WithoutAFolderTheStoredSkinOfThatNameLoadsElseTheFirst) {
  TManagerFixture f;
  f.manager->InternalSkins()->Add()->SetName(u"Alpha");
  f.manager->InternalSkins()->Add()->SetName(u"Beta");
  // These bytes are what makes PackedSkin true for Beta. Alpha gets none, which is why the flag is
  // false at the end.
  f.manager->InternalSkins()->Items(1)->PackStream()->Write("ASzf", 4);
  f.manager->SetSkinName(u"Beta");
  ASSERT_EQ(recorded.loads.size(), 1u);
  EXPECT_EQ(recorded.loads[0].Kind, TSkinSourceKind::Stored);
  // The source points at the list's own item, so this compares identity and not content.
  EXPECT_EQ(recorded.loads[0].Stored, f.manager->InternalSkins()->Items(1));
  EXPECT_TRUE(f.manager->PackedSkin);
  EXPECT_EQ(f.manager->CommonSkinData().SkinPath, u"") << "a stored skin has no folder";

  f.manager->SetSkinName(u"beta");
  ASSERT_EQ(recorded.loads.size(), 2u);
  EXPECT_EQ(recorded.loads[1].Stored, f.manager->InternalSkins()->Items(0)) << "names compare exactly";
  EXPECT_EQ(f.manager->SkinName(), u"Alpha");
  EXPECT_FALSE(f.manager->PackedSkin) << "a stored skin without bytes";
}

TEST(SkinManager, AMissingSkinWithoutStoredSkinsClearsActiveWithoutOnDeactivate) {
  TManagerFixture f;
  // Static, because the handlers are captureless lambdas turned into plain function pointers. The
  // next line clears the counts, since statics outlive a single run of the test.
  static int deactivated, activated;
  deactivated = activated = 0;
  f.manager->OnDeactivate = TNotifyEvent(+[](TObject*) { ++deactivated; });
  f.manager->OnActivate = TNotifyEvent(+[](TObject*) { ++activated; });
  f.manager->SetSkinName(u"Gone");
  EXPECT_FALSE(f.manager->Active());
  EXPECT_TRUE(recorded.loads.empty());
  // The missing skin still costs one removal broadcast, although no loader was called and no new
  // skin was applied.
  EXPECT_EQ(recorded.removed, 1);
  EXPECT_EQ(recorded.applied, 0);
  EXPECT_EQ(deactivated, 0);
  EXPECT_FALSE(f.manager->CommonSkinData().Active);
}

TEST(SkinManager, AFailedLoadKeepsTheOldNameShowsWhyAndAppliesWhatTheModelHolds) {
  TManagerFixture f;
  f.manager->SetSkinName(u"Green");
  // Set after Green has loaded, so that Blue is the load that fails.
  recorded.failWith = "The skin is broken";
  f.manager->SetSkinName(u"Blue");
  EXPECT_EQ(f.manager->SkinName(), u"Green");
  // RecordMessageBox joins caption and text with a colon: the box's caption is Error and the rest
  // is the exception's message.
  EXPECT_EQ(shownError, u"Error: The skin is broken");
  EXPECT_TRUE(f.manager->Active());
  // One application for Green and a second after Blue failed: the manager applies again even
  // though nothing new was read.
  EXPECT_EQ(recorded.applied, 2);
  EXPECT_FALSE(SkinChangingFlag);
}

// Memory that runs out in a load is the load's error: nothing escapes the setter, the old name stays and
// the user is told.
TEST(SkinManager, ALoadThatRunsOutOfMemoryFailsLikeAnyOther) {
  TManagerFixture f;
  f.manager->SetSkinName(u"Green");
  recorded.outOfMemory = true;
  // std::bad_alloc is no ESkinLoadError, so a setter that caught only the loader's own error would
  // let it through here.
  EXPECT_NO_THROW(f.manager->SetSkinName(u"Blue"));
  EXPECT_EQ(f.manager->SkinName(), u"Green");
  EXPECT_EQ(shownError, u"Error: Out of memory");
  EXPECT_TRUE(f.manager->Active());
  EXPECT_FALSE(SkinChangingFlag);
}

// The load count runs 1 for the name, 2 for the hue and 3 for the saturation. Setting the same hue
// again leaves it at 2.
TEST(SkinManager, RecolouringReloadsTheSkinAndRepaintsUnlessUpdatedByHand) {
  TManagerFixture f;
  f.manager->SetSkinName(u"Green");
  // Cleared so that repaints from the first load stay out of the count below.
  recorded.repainted = 0;
  f.manager->SetHueOffset(30);
  EXPECT_EQ(recorded.loads.size(), 2u);
  EXPECT_EQ(recorded.repainted, 1);
  f.manager->SetHueOffset(30);
  EXPECT_EQ(recorded.loads.size(), 2u) << "no change, no reload";
  // Updating by hand holds back the repaint but not the reload: loads go from 2 to 3 while
  // repaints stay at 1.
  f.manager->ManualUpdate = true;
  // The value is clamped to the range from -49 to 49, so 150 is kept as 49 and -150, further down,
  // as -49.
  f.manager->SetSaturation(150);
  EXPECT_EQ(f.manager->Saturation(), 49);
  EXPECT_EQ(recorded.loads.size(), 3u);
  EXPECT_EQ(recorded.repainted, 1);
  f.manager->SetSaturation(-150);
  EXPECT_EQ(f.manager->Saturation(), -49);
}

TEST(SkinManager, TheSkinNamesListStoredSkinsFirst) {
  TManagerFixture f;
  f.manager->InternalSkins()->Add()->SetName(u"Stored");
  const TSkinNameList list = f.manager->GetSkinNames(TSkinListKinds::Both);
  // Blue appears once although it is both a folder and a packed file, and packed names lose their
  // extension. The stored skin stands last here and is still the FirstName.
  EXPECT_EQ(list.Names, (std::vector<WideString>{u"Blue", u"Green", u"Red", u"Stored"}));
  EXPECT_EQ(list.FirstName, u"Stored");
  EXPECT_EQ(f.manager->GetFullSkinDirectory(), f.dir);
}

TEST(SkinManager, StoredSkinsCompareNamesExactlyAndAnnounceEveryChange) {
  TManagerFixture f;
  static int changes;
  changes = 0;
  f.manager->OnSkinListChanged = TNotifyEvent(+[](TObject*) { ++changes; });
  TsStoredSkins* skins = f.manager->InternalSkins();
  TsStoredSkin* dark = skins->Add();
  // The checks ask for more announcements than before, not for an exact number, so one change may
  // announce itself several times.
  EXPECT_GT(changes, 0) << "added";
  int before = changes;
  dark->SetName(u"Dark");
  EXPECT_GT(changes, before) << "renamed";
  EXPECT_EQ(skins->IndexOf(u"Dark"), 0);
  EXPECT_EQ(skins->IndexOf(u"dark"), -1);
  EXPECT_EQ(dark->Shadow1Blur, -1);
  EXPECT_EQ(dark->BorderColor, 0xFF00FF);
  before = changes;
  // Freeing the item directly takes it out of its list, as the count of 0 shows. The pointer must
  // not be used after this.
  Free(dark);
  EXPECT_GT(changes, before) << "removed";
  EXPECT_EQ(skins->Count(), 0);
}

// The definition is written in binary and turned into text so that the data blocks can be searched
// for. Two blocks must be found, one of them belonging to the skin without bytes.
TEST(SkinManager, AStoredSkinWritesItsDataEvenWhenEmpty) {
  TManagerFixture f;
  f.manager->SetActive(false);
  f.manager->InternalSkins()->Add()->SetName(u"Empty");
  TsStoredSkin* full = f.manager->InternalSkins()->Add();
  full->SetName(u"Full");
  full->PackStream()->Write("ASzf", 4);
  TMemoryStream stored, text;
  WriteComponent(&stored, f.manager.get());
  // Writing leaves the stream at its end, and the conversion reads from the current position.
  stored.SetPosition(0);
  ObjectBinaryToText(&stored, &text);
  // The stream's buffer has no closing zero, so the string is built from its size.
  const std::string definition(static_cast<const char*>(std::as_const(text).Memory()), size_t(text.Size()));
  const size_t first = definition.find("Data = {");
  ASSERT_NE(first, std::string::npos) << definition;
  // Searching from one past the first hit keeps the same block from being found twice.
  EXPECT_NE(definition.find("Data = {", first + 1), std::string::npos) << definition;
  // The bytes of ASzf in hexadecimal: A is 41, S is 53, z is 7A and f is 66.
  EXPECT_NE(definition.find("41537A66"), std::string::npos) << definition;

  TsStoredSkin* copy = f.manager->InternalSkins()->Add();
  // Assign takes the name along with the bytes, so two stored skins are now called Full. The list
  // does not demand unique names.
  copy->Assign(full);
  EXPECT_EQ(copy->Name(), u"Full");
  EXPECT_EQ(copy->PackStream()->Size(), 4);
}

TEST(SkinManager, StoredSkinsAndSettingsComeBackFromTheManagersDefinition) {
  TManagerFixture f;
  f.manager->SetActive(false);
  TsStoredSkin* skin = f.manager->InternalSkins()->Add();
  skin->SetName(u"Packed");
  // The length is given because the data contains zeros. For the same reason the check below uses
  // memcmp, as a string comparison would stop after four bytes.
  skin->PackStream()->Write("ASzf\0\0\0\0", 8);
  skin->Version = 9.5;
  f.manager->ThirdParty()->SetCategory(0, "TMyEdit");
  f.manager->AnimEffects()->Minimizing()->Time = 300;
  TMemoryStream stored;
  WriteComponent(&stored, f.manager.get());

  // A fresh manager still has its defaults, such as the directory c:\Skins, so the values checked
  // below can only have come from the stream.
  auto read = Own(Create<TsSkinManager>(nullptr));
  static int activated;
  activated = 0;
  // Hooked before the reading, so that an activation during it would be counted.
  read->OnActivate = TNotifyEvent(+[](TObject*) { ++activated; });
  stored.SetPosition(0);
  ReadComponent(&stored, read.get());
  ASSERT_EQ(read->InternalSkins()->Count(), 1);
  TsStoredSkin* back = read->InternalSkins()->Items(0);
  EXPECT_EQ(back->Name(), u"Packed");
  EXPECT_EQ(back->Version, 9.5);
  ASSERT_EQ(back->PackStream()->Size(), 8);
  EXPECT_EQ(std::memcmp(std::as_const(*back->PackStream()).Memory(), "ASzf\0\0\0\0", 8), 0);
  EXPECT_EQ(read->SkinDirectory(), f.dir);
  EXPECT_FALSE(read->Active());
  EXPECT_EQ(activated, 0) << "no skin, no activation";
  EXPECT_EQ(read->ThirdPartyClassLists()[0]->Strings(0), "TMyEdit") << "the lists refilled once loaded";
  EXPECT_EQ(read->AnimEffects()->Minimizing()->Time, 300);
}

// Blanks go from the whole line, inside the brackets and around the equals sign, while the line
// starting with a semicolon keeps its own. The two loads are the one for Green and the reload that
// the new sections cause.
TEST(SkinManager, ExtraSectionsLoseTheirBlanksButInCommentsAndReloadTheSkin) {
  TManagerFixture f;
  f.manager->SetSkinName(u"Green");
  TOwned<TStringList> extra = Own(Create<TStringList>());
  extra->SetText("[ MY SECTION ]\r\n; a comment stays\r\nCOLOR = 255\r\n");
  f.manager->SetCommonSections(extra.get());
  EXPECT_EQ(f.manager->CommonSections()->Text(), "[MYSECTION]\r\n; a comment stays\r\nCOLOR=255\r\n");
  EXPECT_EQ(recorded.loads.size(), 2u);
}

TEST(SkinManager, SkinsNewerThanTheLibraryAndOldOnesWhileDesignedAreReported) {
  struct Row {
    const char* name;
    double version;
    bool designing;
    const char* text;       // nullptr: nothing shown
    // For the newer skin's message the manager drops srStdDialogs from its rules while the box is
    // up, so that box is not skinned. It puts the rule back afterwards.
    bool dialogsLeftAlone;  // while it shows
  };
  const Row rows[] = {
      {"a newer skin", 9, false,
       "This version of the skin have not complete support by used SkinControls package "
       "release.\r\nComponents "
       "must be updated up to latest version for using this skin.",
       true},
      {"the library's own version", 8.99, false, nullptr, false},
      {"an old skin at run time", 6, false, nullptr, false},
      {"an old skin while designed", 6, true,
       "You are using an old version of the \"Blue\" skin. Please, update a skins to latest or link with the "
       "SkinControls support for upgrading of existing skin.\r\n\r\nThis notification occurs in design-time "
       "only "
       "for your information and will not occur in real-time.",
       false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TManagerFixture f;
    f.manager->SetActive(false);
    f.manager->SetSkinName(u"Blue");
    f.manager->SetDesigning(r.designing);
    // RecordLoad reads no version from a file, so the row's version is put straight into the skin
    // data.
    f.manager->CommonSkinData().Version = r.version;
    shownMessage = {};
    // The timer procedure reads the rules of this manager, so it has to point at the row's living
    // one before a box can appear.
    managerShowing = f.manager.get();
    // The timer must run before the check, because the message is modal and CheckSkinVersion
    // returns only after ReadAndCloseMessage has clicked OK.
    const UINT_PTR timer = tk::SetThreadTimer(20, &ReadAndCloseMessage);
    f.manager->CheckSkinVersion();
    // The timer repeats until it is stopped, also in rows where no message came up.
    tk::KillThreadTimer(timer);
    EXPECT_EQ(shownMessage.count, r.text ? 1 : 0);
    if (r.text) {
      EXPECT_EQ(shownMessage.text, r.text);
      EXPECT_EQ(shownMessage.dialogsSkinned, !r.dialogsLeftAlone);
    }
    EXPECT_TRUE(f.manager->SkinningRules().Contains(srStdDialogs)) << "dialogs are skinned again after it";
  });
}

TEST(SkinManager, ShadowTemplatesComeFromTheSkinsBorderItemElseTheLibrarysDefaults) {
  TManagerFixture f;
  TsSkinManager& m = *f.manager;
  m.UpdateShadowTemplates();
  EXPECT_EQ(m.ShadowMargins, TRect{}) << "no extended borders";
  m.SetExtendedBorders(true);
  ASSERT_TRUE(m.ExtendedBorders()) << "layered windows exist here";
  m.UpdateShadowTemplates();
  ASSERT_NE(m.ActiveShadowBitmap, nullptr);
  EXPECT_EQ(m.ActiveShadowBitmap->Width(), 33) << "the library's default";
  EXPECT_EQ(m.ShadowMargins, (TRect{9, 9, 9, 9}));

  // An EXBORDER item of two 4 x 3 states: the first dark blue, the second dark red.
  auto picture = CreateBmp32(8, 3);
  // Columns 0 to 3 form the first state and 4 to 7 the second, both fully opaque, so a pixel's
  // colour tells which state it was cut from.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) WritePixel32(picture.get(), x, y, x < 4 ? 0xFF000080u : 0xFF800000u);
  TsGeneralData global;
  global.SectionName = "GLOBALINFO";
  m.Model().SetGeneralData({global});
  TsMaskData border;
  border.SectionName = "GLOBALINFO", border.ItemName = "EXBORDER";
  // The picture moves into the manager's keeping, and the mask holds just what KeepItemBitmap
  // returns.
  border.Bitmap = m.KeepItemBitmap(std::move(picture));
  border.SrcRect = TRect{0, 0, 8, 3};
  // Two states in a source 8 wide make each template 4 wide and 3 high.
  border.StateCount = 2, border.MaskKind = 0;
  border.BorderLeft = border.BorderTop = border.BorderRight = border.BorderBottom = 12;
  m.Model().AddMask(border);
  // Must follow both additions: the indexes are looked up in the model as it stands, and the new
  // item is not found until then.
  m.Model().UpdateCommonIndexes();
  m.CommonSkinData().FormOffset = 4;
  m.CommonSkinData().Version = 8;
  m.UpdateShadowTemplates();
  // The item's border of 12 less the FormOffset of 4 gives 8 on each side.
  EXPECT_EQ(m.ShadowMargins, (TRect{8, 8, 8, 8})) << "the item's margins less the form's offset";
  ASSERT_EQ(m.InactiveShadowBitmap->Width(), 4);
  EXPECT_EQ(m.InactiveShadowBitmap->Height(), 3);
  // The inactive template is the first state and the active one the second. The pixels are the
  // last of one and the first of the other, so a cut that is off by one column would show the
  // wrong colour.
  EXPECT_EQ(ReadPixel32(m.InactiveShadowBitmap.get(), 3, 2), 0xFF000080u) << "the first state";
  EXPECT_EQ(ReadPixel32(m.ActiveShadowBitmap.get(), 0, 0), 0xFF800000u) << "the second state";
  m.CommonSkinData().BorderMode = 1;
  m.UpdateShadowTemplates();
  EXPECT_EQ(m.ShadowMargins, (TRect{4, 4, 4, 4})) << "a border mode takes the form's offset";
}

// Glowing needs the stored setting, and layered windows or a manager being designed. The 32-bit
// case without composition overrules both, as the last two rows show.
TEST(SkinManager, GlowingIsAllowedWithLayeredWindowsOrWhileDesignedButNeverWithoutComposition) {
  struct Row {
    const char* name;
    bool stored, layered, designing, wow64NoComposition, allowed;
  };
  const Row rows[] = {
      {"stored and possible", true, true, false, false, true},
      {"switched off", false, true, false, false, false},
      {"no layered windows", true, false, false, false, false},
      {"no layered windows, designed", true, false, true, false, true},
      {"designed, 32 bits on 64 without composition", true, false, true, true, false},
      {"32 bits on 64 without composition", true, true, false, true, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TManagerFixture f;
    const TUpdateLayeredWindow saved = UpdateLayeredWindowBinding();
    const bool savedWow64 = Wow64NoComposition;
    // Made before the globals are changed, so that a row which fails or throws cannot leave them
    // altered. It also runs before the fixture goes, as it was declared later.
    ScopeGuard restore([&] {
      SetUpdateLayeredWindowBinding(saved);
      Wow64NoComposition = savedWow64;
    });
    if (!r.layered) SetUpdateLayeredWindowBinding(nullptr);
    Wow64NoComposition = r.wow64NoComposition;
    f.manager->SetDesigning(r.designing);
    f.manager->Effects()->SetAllowGlowing(r.stored);
    EXPECT_EQ(f.manager->Effects()->AllowGlowing(), r.allowed);
    // The published property answers with the same worked-out value and not the stored one:
    // without layered windows true is stored and false is read.
    EXPECT_EQ(GetOrdProp(f.manager->Effects(), "AllowGlowing"), r.allowed);
  });
}

}  // namespace
}  // namespace tk
