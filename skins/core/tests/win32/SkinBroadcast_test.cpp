// The skin manager's broadcast under the real toolkit: spy forms and controls (windowed ones the library
// serves or not, a graphic one) record the sub-commands that applying, repainting and removing a skin send
// them; the update bracket; the skin editor's preview block.
#include "skins/core/win32/SkinBroadcast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/EditorCopyData.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedForms.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

using skintests::GeneratedSkins;
using Commands = std::vector<int>;

// Sits in a control's WindowProc chain: records the skin sub-commands the control gets and whether each
// named the manager; answers sub-command 7 with 1 when `served`, as the library's handlers do. The
// queries of sub-command 7 are not recorded.
struct TSpy {
  const char* name;
  TControl* control;
  bool served;
  TWndMethod previous;
  Commands got;
  int foreign = 0;  // records that named no manager or another one
  TsSkinManager* manager = nullptr;

  TSpy(const char* n, TControl* c, bool s) : name(n), control(c), served(s), previous(c->WindowProc) {
    c->WindowProc = TWndMethod(this, &TSpy::Proc);
  }
  void Proc(TMessage& m) {
    if (m.Msg == SkinCommandMessage) {
      const int command = HIWORD(m.WParam);
      if (command == CmdIsHandled && served) {
        m.Result = 1;
        return;
      }
      if (command != CmdIsHandled) {
        got.push_back(command);
        foreign += reinterpret_cast<TsSkinManager*>(m.LParam) != manager;
      }
    }
    previous(m);
  }
};

// What the manager loaded, by the counting loader.
int loads = 0;
void CountLoad(TsSkinManager*, const TSkinSource&) { ++loads; }

// Forms the application owns, each with a window: "plain", served by no provider, with a served panel, an
// unserved panel holding a served panel, and a label; "provided", served by a provider and registered,
// with a served panel. The registered form "ownerless" belongs to no one. The manager looks into a skin
// directory of folders Blue, Green and Red, and loads with the counting loader or the real one.
struct TBroadcastFixture {
  testsupport::TempFolder temp;
  TSkinManagerServices savedServices = SkinManagerServices();
  TSkinBindings savedBindings = SkinBindings();
  std::vector<std::unique_ptr<TSpy>> spies;
  std::vector<TOwned<TForm>> forms;
  TForm* plain;
  TForm* provided;
  TForm* ownerless;
  TOwned<TsSkinManager> manager;

  // A control on `parent` with a window when it is a windowed one; spied on when served or graphic.
  template <class T>
  T* Add(TWinControl* parent, const char* name, bool served) {
    T* control = Create<T>(parent);
    control->SetParent(parent);
    control->SetBounds(0, 0, 40, 20);
    if constexpr (std::is_base_of_v<TWinControl, T>) control->HandleNeeded();
    if (served || std::is_base_of_v<TGraphicControl, T>)
      spies.push_back(std::make_unique<TSpy>(name, control, served));
    return control;
  }
  TForm* AddForm(TComponent* owner, const char* name, bool served) {
    forms.push_back(Own(Create<TForm>(owner, CreateNew)));
    forms.back()->HandleNeeded();
    spies.push_back(std::make_unique<TSpy>(name, forms.back().get(), served));
    return forms.back().get();
  }

  explicit TBroadcastFixture(bool realLoader = false) {
    for (const char* name : {"Blue", "Green", "Red"}) {
      std::filesystem::create_directory(temp.Dir() / name);
      std::ofstream(temp.Dir() / name / "Options.dat") << "[GLOBALINFO]\r\nVERSION=8\r\n";
    }
    loads = 0;
    skintests::shownError.clear();
    SkinManagerServices() = {};
    if (realLoader)
      RegisterSkinLoader();
    else
      SkinManagerServices().LoadSkin = &CountLoad;
    RegisterSkinBroadcast();
    SkinBindings().MessageBoxIndirectW = &skintests::RecordMessageBox;

    plain = AddForm(Application, "plain", false);
    Add<TPanel>(plain, "plain's panel", true);
    Add<TPanel>(Add<TPanel>(plain, "", false), "walked panel's panel", true);
    Add<TLabel>(plain, "label", false);
    provided = AddForm(Application, "provided", true);
    Add<TPanel>(provided, "provided's panel", true);
    ownerless = AddForm(nullptr, "ownerless", true);
    RegisterSkinnedForm(provided);
    RegisterSkinnedForm(ownerless);

    manager = Own(Create<TsSkinManager>(nullptr));
    for (auto& spy : spies) spy->manager = manager.get();
    manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  }
  ~TBroadcastFixture() {
    manager.reset();
    UnregisterSkinnedForm(provided);
    UnregisterSkinnedForm(ownerless);
    forms.clear();
    SkinManagerServices() = savedServices;
    SkinBindings() = savedBindings;
    SkinEditorPreviewFlag = false;
  }

  void Forget() {
    for (auto& spy : spies) spy->got.clear();
  }
  // Every spy got `expected` but those `others` name, each record naming the manager.
  void Expect(const Commands& expected, const std::map<std::string, Commands>& others = {}) {
    for (auto& spy : spies) {
      SCOPED_TRACE(spy->name);
      const auto other = others.find(spy->name);
      EXPECT_EQ(spy->got, other == others.end() ? expected : other->second);
      EXPECT_EQ(spy->foreign, 0);
    }
  }
};

TEST(SkinBroadcast, ApplyingRepaintingAndRemovingReachEveryFormAndControlOnce) {
  TBroadcastFixture f;
  struct Row {
    const char* name;
    void (*act)(TsSkinManager*);
    Commands expected;
  };
  const Row rows[] = {
      {"a skin applied repaints",
       [](TsSkinManager* m) { m->SetSkinName(u"Blue"); },
       {CmdSetNewSkin, CmdUpdateColors, CmdRefresh}},
      {"applied without repainting", [](TsSkinManager* m) { m->UpdateSkin(false); }, {CmdSetNewSkin}},
      {"repainting", [](TsSkinManager* m) { m->RepaintForms(true); }, {CmdUpdateColors, CmdRefresh}},
      {"removed", [](TsSkinManager* m) { m->SetActive(false); }, {CmdRemoveSkin}},
      {"active again",
       [](TsSkinManager* m) { m->SetActive(true); },
       {CmdSetNewSkin, CmdUpdateColors, CmdRefresh}},
      {"a skin that is not there is removed",
       [](TsSkinManager* m) { m->SetSkinName(u"Missing"); },
       {CmdRemoveSkin}},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    f.Forget();
    r.act(f.manager.get());
    f.Expect(r.expected);
  });
  EXPECT_FALSE(f.manager->Active());
  EXPECT_TRUE(f.manager->Model().GeneralData().empty()) << "the model goes with the skin";
}

TEST(SkinBroadcast, ADesignedSkinReachesTheDesignedFormsControlsAndTheRegisteredForms) {
  TBroadcastFixture f;
  f.plain->SetName("Designed");
  f.Add<TPanel>(f.AddForm(Application, "inspector", false), "inspector's panel", true)
      ->Owner()
      ->SetName("PropertyInspector");
  f.Add<TPanel>(f.AddForm(Application, "editor", false), "editor's panel", true)
      ->Owner()
      ->SetName("EditWindow_1");
  for (auto& spy : f.spies) spy->manager = f.manager.get();
  f.manager->SetDesigning(true);
  f.manager->SetSkinName(u"Blue");
  // The unnamed ownerless form's controls are skipped too, but it is registered.
  const Commands nothing;
  f.Expect({CmdSetNewSkin, CmdRefresh},
           {{"plain", nothing}, {"inspector", nothing}, {"inspector's panel", nothing}, {"editor", nothing}});
  f.Forget();
  f.manager->SetActive(false);
  f.Expect({CmdRemoveSkin}, {{"plain", nothing},
                             {"inspector", nothing},
                             {"inspector's panel", nothing},
                             {"editor", nothing},
                             {"editor's panel", nothing}});
}

TEST(SkinBroadcast, TheSkinIsInactiveWhileHandlersTakeItAndActiveAfter) {
  TBroadcastFixture f;
  static std::vector<bool> seen;
  seen.clear();
  struct TWatch {
    TsSkinManager* manager;
    TWndMethod previous;
    void Proc(TMessage& m) {
      if (m.Msg == SkinCommandMessage && HIWORD(m.WParam) != CmdIsHandled)
        seen.push_back(manager->CommonSkinData().Active);
      previous(m);
    }
  } watch{f.manager.get(), f.plain->WindowProc};
  f.plain->WindowProc = TWndMethod(&watch, &TWatch::Proc);
  f.manager->SetSkinName(u"Green");
  f.plain->WindowProc = watch.previous;
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true})) << "1 before it is active, 16 and 3 after";
  EXPECT_TRUE(f.manager->CommonSkinData().Active);
}

TEST(SkinBroadcast, ChangesInsideTheUpdateBracketLoadEachTimeAndApplyOnce) {
  TBroadcastFixture f;
  f.manager->SetSkinName(u"Blue");
  loads = 0;
  f.Forget();
  f.manager->BeginUpdate();
  for (const char16_t* name : {u"Green", u"Red", u"Blue"}) f.manager->SetSkinName(name);
  EXPECT_EQ(loads, 3);
  f.Expect({});
  f.manager->EndUpdate(true, true);
  EXPECT_EQ(loads, 3);
  f.Expect({CmdSetNewSkin, CmdUpdateColors, CmdRefresh});
  EXPECT_FALSE(f.manager->ManualUpdate);

  // Without animation the skin-change animation is off for the call only; an inactive manager applies
  // nothing.
  f.Forget();
  f.manager->BeginUpdate();
  f.manager->EndUpdate(false, false);
  f.Expect({CmdSetNewSkin});
  EXPECT_TRUE(f.manager->AnimEffects()->SkinChanging()->Active);
  f.manager->SetActive(false);
  f.Forget();
  f.manager->BeginUpdate();
  f.manager->EndUpdate(true, true);
  f.Expect({});
}

TEST(SkinBroadcast, TheRegistryForgetsAFormByMovingTheLastIntoItsPlace) {
  TBroadcastFixture f;
  TForm* forms[3] = {};
  for (TForm*& form : forms) {
    form = reinterpret_cast<TForm*>(&form);  // never dereferenced
    RegisterSkinnedForm(form);
  }
  const auto registered = [] {
    return std::vector<TForm*>(SkinnedFormRegistry().begin(), SkinnedFormRegistry().end());
  };
  UnregisterSkinnedForm(forms[0]);
  EXPECT_EQ(registered(), (std::vector<TForm*>{f.provided, f.ownerless, forms[2], forms[1]}));
  UnregisterSkinnedForm(forms[0]);
  EXPECT_EQ(registered().size(), 4u) << "a form not registered changes nothing";
  UnregisterSkinnedForm(forms[1]);
  UnregisterSkinnedForm(forms[2]);
  EXPECT_EQ(registered(), (std::vector<TForm*>{f.provided, f.ownerless}));
}

// A WM_COPYDATA message holding the editor's block, which a test may spoil.
struct TEditorBlock {
  std::vector<char> bytes = std::vector<char>(sizeof(EditorCopyDataRecord));
  COPYDATASTRUCT data{};
  TMessage message{WM_COPYDATA, kEditorDataKind, 0, 0};

  TEditorBlock(const std::string& name, const std::string& directory, const std::string& text) {
    auto& block = *reinterpret_cast<EditorCopyDataRecord*>(bytes.data());
    block.Signature = kEditorDataSignature;
    name.copy(block.SkinName, sizeof block.SkinName - 1);
    directory.copy(block.SkinDirectory, sizeof block.SkinDirectory - 1);
    text.copy(block.Options, sizeof block.Options - 1);
  }
  TMessage& Message() {
    data = COPYDATASTRUCT{0, DWORD(bytes.size()), bytes.data()};
    message.LParam = reinterpret_cast<LPARAM>(&data);
    return message;
  }
};

TEST(SkinBroadcast, TheSkinEditorsBlockLoadsItsTextOverTheFoldersImagesAndAppliesItOnce) {
  REQUIRE_TEST_SKINS();
  std::ifstream in(GeneratedSkins() + "skins\\TestSkin\\Options.dat", std::ios::binary);
  const std::string options((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string edited = options + "[EDITED]\r\nCOLOR=255\r\n";
  const std::string directory = GeneratedSkins() + "skins";
  struct Row {
    const char* name;
    void (*spoil)(TEditorBlock&);
    bool taken;
  };
  const Row rows[] = {
      {"the editor's block", [](TEditorBlock&) {}, true},
      {"a longer block", [](TEditorBlock& b) { b.bytes.resize(b.bytes.size() + 10); }, true},
      {"another kind", [](TEditorBlock& b) { b.message.WParam = 6; }, false},
      {"another signature", [](TEditorBlock& b) { b.bytes[0] = 1; }, false},
      {"a byte short", [](TEditorBlock& b) { b.bytes.pop_back(); }, false},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TBroadcastFixture f(true);
    TEditorBlock block("TestSkin", directory, edited);
    r.spoil(block);
    f.Forget();
    TMessage& message = block.Message();
    HandleEditorCopyData(message, f.manager.get());
    EXPECT_EQ(message.Result, r.taken ? 1 : 0);
    EXPECT_EQ(SkinEditorPreviewFlag, r.taken);
    EXPECT_EQ(SkinOverrideText, nullptr);
    if (!r.taken) {
      EXPECT_EQ(f.manager->SkinName(), u"");
      f.Expect({});
      return;
    }
    EXPECT_EQ(skintests::shownError, u"");
    EXPECT_EQ(f.manager->SkinName(), u"TestSkin");
    EXPECT_EQ(f.manager->SkinDirectory(), AnsiToWide(directory));
    EXPECT_FALSE(f.manager->PackedSkin) << "the folder wins over TestSkin.asz";
    EXPECT_GE(f.manager->Model().GetSectionIndex("EDITED"), 0) << "the block's text, not the folder's";
    EXPECT_GE(f.manager->Model().GetMaskIndex("BUTTON", "BORDERSMASK"), 0);
    EXPECT_GT(f.manager->MasterBitmap()->Width(), 0) << "the folder's images";
    EXPECT_FALSE(f.manager->ManualUpdate);
    EXPECT_TRUE(f.manager->AnimEffects()->SkinChanging()->Active);
    f.Expect({CmdSetNewSkin, CmdUpdateColors, CmdRefresh});
  });
}

// A text that fills its field to the last byte ends there: the next field is not read as part of it.
TEST(SkinBroadcast, EachTextOfTheEditorsBlockEndsAtItsFieldsEnd) {
  TBroadcastFixture f(true);
  TEditorBlock block("Blue", "", "[GLOBALINFO]\r\nVERSION=8\r\n");
  auto& record = *reinterpret_cast<EditorCopyDataRecord*>(block.bytes.data());
  std::memset(record.SkinDirectory, 'D', sizeof record.SkinDirectory);
  TMessage& message = block.Message();
  HandleEditorCopyData(message, f.manager.get());
  EXPECT_EQ(message.Result, 1);
  EXPECT_EQ(f.manager->SkinDirectory(), WideString(sizeof record.SkinDirectory, u'D'));
}

}  // namespace
}  // namespace tk
