// The viewer's events that its document raises, under Wine: a checkpoint scrolled into view, the hint of
// the item under the pointer, pictures and image lists that RPF stored without them asks for, items that
// the program saves itself as text, HTML and RTF, and the actions on items and hosted controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/Button.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// The tests give each bitmap its own side length, so a picture can be recognised later by its
// width alone.
TBitmap* Square(int side, TColor color) {
  auto* b = Create<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(side, side);
  b->Canvas()->Brush()->SetColor(color);
  b->Canvas()->FillRect(TRect{0, 0, side, side});
  return b;
}

// Copies the stream's whole content from memory, whatever its current position, so no rewind is
// needed after writing.
std::string Bytes(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

class RichPaneItemEventsTest : public controlstest::TFormTest {
 protected:
  RichPaneItemEventsTest() : TFormTest({100, 100, 400, 300}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = clWhite;
    form_->Show();
    pane_ = NewPane({10, 10, 250, 150});
  }
  // The form goes first because its panes were given a plain pointer to the style.
  void TearDown() override {
    form_.reset();
    style_.reset();
  }
  // The window handle is forced here, since tests send mouse messages to the pane. The form owns
  // the result; callers must not free it.
  TRichPane* NewPane(const TRect& bounds) {
    auto* pane = Add<TRichPane>(bounds);
    pane->SetStyle(style_.get());
    pane->HandleNeeded();
    return pane;
  }
  // The RPF of the pane's document written with the given bodies left out.
  std::string RPFWithout(TRPFOption body) {
    // The changed options are set on the pane itself and stay in force after the call, so a second
    // call leaves out both bodies.
    TRPFOptions options = pane_->RPFOptions();
    options.Exclude(body);
    pane_->SetRPFOptions(options);
    TMemoryStream rpf;
    EXPECT_TRUE(WriteRPF(pane_->RPData(), &rpf, false, nullptr, nullptr, clNone));
    return Bytes(rpf);
  }
  bool Load(TRichPane* pane, const std::string& rpf) {
    TMemoryStream s;
    s.Write(rpf.data(), static_cast<Longint>(rpf.size()));
    // Loading starts at the current position, which is the end after the write above.
    s.SetPosition(0);
    TColor color = clNone;
    return LoadRPFFromStream(pane->RPData(), &s, color, nullptr, nullptr);
  }

 public:
  // Handlers of an application; each records what it was given.
  std::vector<TRPCPInfo*> Checkpoints;
  // A null checkpoint is recorded as well: it reports that the last one has left the view.
  void CheckpointVisible(TCustomRichPane*, TRPCPInfo* checkpoint) { Checkpoints.push_back(checkpoint); }

  // Given keeps the text as it arrived, before the handler replaced it, so tests can check what
  // the pane offered.
  struct Hint {
    TCustomRPData* RPData;
    int ItemNo;
    AnsiString Given;
  };
  std::vector<Hint> Hints;
  void ItemHint(TCustomRichPane*, TCustomRPData* rpData, int itemNo, AnsiString& hintText) {
    Hints.push_back({rpData, itemNo, hintText});
    hintText = "item " + std::to_string(itemNo);
  }

  std::vector<AnsiString> PictureNames;
  void PictureNeeded(TCustomRichPane*, const AnsiString& name, const TRPTag&, TGraphic*& graphic) {
    PictureNames.push_back(name);
    // The width of 5 tells this picture from the one of width 9 that the saved document had.
    graphic = Square(5, clBlue);
  }
  TCustomImageList* Images = nullptr;
  std::vector<Longint> ImageListTags;
  void ImageListNeeded(TCustomRichPane*, Longint tag, TCustomImageList*& imageList) {
    ImageListTags.push_back(tag);
    // Images must be set before a document is loaded, as its tag is read here without a check. For
    // another tag the list is left as it came in.
    if (tag == Images->Tag()) imageList = Images;
  }

  struct Saved {
    int ItemNo;
    TRPSaveFormat Format;
    AnsiString Given;
  };
  std::vector<Saved> SavedItems;
  void SaveItem(TCustomRichPane*, const WideString&, TCustomRPData*, int itemNo, TRPSaveFormat format, bool,
                AnsiString& outText, bool& doDefault) {
    // Recorded before the item number is looked at, so items left to the default saving are logged
    // too.
    SavedItems.push_back({itemNo, format, outText});
    if (itemNo != 1) return;  // only the picture is the program's
    outText = "[PIC]";
    // Clearing doDefault makes outText stand in the output instead of the picture; without it the
    // item would be saved the usual way.
    doDefault = false;
  }

  std::vector<std::pair<TRPItemAction, TCustomRPItemInfo*>> ItemActions;
  void ItemAction(TCustomRichPane*, TRPItemAction action, TCustomRPItemInfo* item, AnsiString&,
                  TCustomRPData*) {
    // The item pointers are kept just for comparison. After rpiaDestroying they must not be
    // followed.
    ItemActions.push_back({action, item});
  }
  std::vector<std::tuple<TRPControlAction, int, TControl*>> ControlActions;
  void ControlAction(TCustomRichPane*, TRPControlAction action, int itemNo, TControl* control) {
    ControlActions.push_back({action, itemNo, control});
  }

 protected:
  TOwned<TRPStyle> style_;
  TRichPane* pane_ = nullptr;
};

TEST_F(RichPaneItemEventsTest, ACheckpointScrolledIntoViewIsReportedOnce) {
  for (int i = 0; i < 60; ++i) {
    if (i == 57) pane_->RPData()->AddNamedCheckpoint("chapter", true, {});
    pane_->AddText("line " + std::to_string(i), 0, 0);
  }
  pane_->Format();
  pane_->OnCheckpointVisible = TRPCheckpointVisibleEvent(this, &RichPaneItemEventsTest::CheckpointVisible);
  // With the kind left at cpeNone the event never fires.
  pane_->SetVScrollPos(pane_->VScrollMax(), false);
  // Back to the top, so that the next scroll brings the checkpoint into view anew.
  pane_->SetVScrollPos(0, false);
  EXPECT_TRUE(Checkpoints.empty());

  // The handler has been assigned all along; the kind alone switches the event on.
  pane_->CPEventKind = cpeWhenVisible;
  pane_->SetVScrollPos(pane_->VScrollMax(), false);
  ASSERT_EQ(Checkpoints.size(), 1u);
  // An ASSERT rather than an EXPECT, because a null checkpoint is a valid report and the next line
  // follows the pointer.
  ASSERT_NE(Checkpoints[0], nullptr);
  EXPECT_EQ(Checkpoints[0]->Name, "chapter");
  // One step above the end still shows the checkpoint, so the count must stay at 1.
  pane_->SetVScrollPos(pane_->VScrollMax() - 1, false);
  EXPECT_EQ(Checkpoints.size(), 1u) << "still in view: not reported again";
  // Leaving the view raises the event once more, this time with null, so the count goes to 2.
  pane_->SetVScrollPos(0, false);
  ASSERT_EQ(Checkpoints.size(), 2u);
  EXPECT_EQ(Checkpoints[1], nullptr) << "scrolled out of view";
}

TEST_F(RichPaneItemEventsTest, TheItemHintComesFromTheHandler) {
  pane_->SetOptions(pane_->Options() + TRPOptions{rpoShowItemHints});
  pane_->AddText("hinted", 0, 0);
  pane_->RPData()->GetItem(0)->Hint = "own hint";
  pane_->Format();
  TRichPaneRPData* doc = pane_->RPData();
  // Without a handler the item's own hint stands.
  EXPECT_EQ(doc->DoItemHint(doc, 0, "own hint"), "own hint");
  pane_->OnItemHint = TRPItemHintEvent(this, &RichPaneItemEventsTest::ItemHint);
  // The handler gets "own hint" and its answer replaces it. This direct call is recorded as well,
  // which is why the list is emptied before the pointer moves.
  EXPECT_EQ(doc->DoItemHint(doc, 0, "own hint"), "item 0");

  // The pointer over the item, then below the text: the item's hint, then none.
  Hints.clear();
  // Three pixels inside the margins falls on the first item. The document is a single line, so a
  // point two pixels above the bottom of the client area is below the text.
  SendMessageW(pane_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(pane_->LeftMargin() + 3, pane_->TopMargin() + 3));
  SendMessageW(pane_->Handle(), WM_MOUSEMOVE, 0,
               MAKELPARAM(pane_->LeftMargin() + 3, pane_->ClientHeight() - 2));
  // One call for each move: entering the item and leaving it.
  ASSERT_EQ(Hints.size(), 2u);
  EXPECT_EQ(Hints[0].RPData, doc);
  EXPECT_EQ(Hints[0].ItemNo, 0);
  EXPECT_EQ(Hints[0].Given, "own hint");
  // Off the items the handler is still called, with item number -1 and an empty text.
  EXPECT_EQ(Hints[1].ItemNo, -1);
  EXPECT_EQ(Hints[1].Given, "");
  // The control shows the handler's hint for the item, and none off the items.
  SendMessageW(pane_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(pane_->LeftMargin() + 3, pane_->TopMargin() + 3));
  EXPECT_EQ(pane_->Hint(), "item 0");
  SendMessageW(pane_->Handle(), WM_MOUSEMOVE, 0,
               MAKELPARAM(pane_->LeftMargin() + 3, pane_->ClientHeight() - 2));
  // The handler answers for -1 too, and the control takes that answer as its hint just as it does
  // for a real item.
  EXPECT_EQ(pane_->Hint(), "item -1");
}

TEST_F(RichPaneItemEventsTest, RPFWithoutBodiesAsksForPicturesAndImageLists) {
  auto images = Own(Create<TCustomImageList>(12, 12));
  images->AddMasked(Square(12, clGreen), clWhite);
  // The tag is how a stored bullet names its image list: the document keeps the 7, and the handler
  // turns it back into a list when loading.
  images->SetTag(7);
  Images = images.get();
  // The item's name "logo" is what the picture handler is given when the body is absent.
  pane_->RPData()->AddItem("logo", TRPGraphicItemInfo::CreateWithImage(pane_->RPData(), Square(9, clRed), 0));
  auto* bullet = Create<TRPBulletItemInfo>(pane_->RPData());
  bullet->ImageList = images.get();
  pane_->RPData()->AddItem("", bullet);
  const std::string rpf = RPFWithout(rpfoSavePicturesBody);

  // A second, empty pane does the loading, so nothing in it can stem from the pane that saved. Its
  // handlers must be set before Load, because the questions are asked while the items are being
  // read.
  TRichPane* other = NewPane({10, 160, 250, 290});
  other->OnRPFPictureNeeded = TRPRPFPictureNeededEvent(this, &RichPaneItemEventsTest::PictureNeeded);
  other->OnRPFImageListNeeded = TRPRPFImageListNeededEvent(this, &RichPaneItemEventsTest::ImageListNeeded);
  ASSERT_TRUE(Load(other, rpf));
  // Each question is asked once: the picture by its name, the image list by its tag.
  EXPECT_EQ(PictureNames, std::vector<AnsiString>{"logo"});
  EXPECT_EQ(ImageListTags, std::vector<Longint>{7});
  ASSERT_EQ(other->GetItemCount(), 2);
  auto* picture = dynamic_cast<TRPGraphicItemInfo*>(other->RPData()->GetItem(0));
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->GetImage(), nullptr);
  // 9 would mean that the saved body had been read after all.
  EXPECT_EQ(picture->GetImage()->Width(), 5) << "the handler's picture";
  auto* read = dynamic_cast<TRPBulletItemInfo*>(other->RPData()->GetItem(1));
  ASSERT_NE(read, nullptr);
  // The same object as the program's list, not a copy.
  EXPECT_EQ(read->ImageList, images.get());
}

TEST_F(RichPaneItemEventsTest, TheProgramSavesItemsAsTextHTMLAndRTF) {
  pane_->AddText("before", 0, 0);
  auto* picture = TRPGraphicItemInfo::CreateWithImage(pane_->RPData(), Square(4, clRed), 0);
  // The picture continues the paragraph of "before" and becomes item 1, the number SaveItem looks
  // for.
  picture->ParaNo = -1;
  pane_->RPData()->AddItem("", picture);
  pane_->Format();
  // Pictures of the HTML pages go to a folder of their own.
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const AnsiString folder =
      AnsiString(temp) + "zelmo-pane-items-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  // Runs however the test body is left. The files must go before the folder, since a folder with
  // content cannot be removed; names that were never written just fail to delete.
  ScopeGuard removeFolder([&] {
    for (const char* name : {"img1.jpg", "img2.jpg"}) DeleteFileA((folder + name).c_str());
    RemoveDirectoryA(folder.c_str());
  });
  struct Case {
    const char* Name;
    TRPSaveFormat Format;
  } cases[] = {
      {"text", TRPSaveFormat::rpsfText}, {"HTML", TRPSaveFormat::rpsfHTML}, {"RTF", TRPSaveFormat::rpsfRTF}};
  // Saves the whole document in one format and returns the bytes, using a fresh stream each time
  // so that outputs do not mix.
  auto save = [&](TRPSaveFormat format) {
    TMemoryStream s;
    switch (format) {
      case TRPSaveFormat::rpsfText:
        EXPECT_TRUE(pane_->SaveTextToStream(u"", &s, 80, false, false));
        break;
      case TRPSaveFormat::rpsfHTML:
        EXPECT_TRUE(WriteHTML(pane_->RPData(), &s, folder, "T", 0, clNone, TRect{}, "img"));
        break;
      default:
        EXPECT_TRUE(pane_->SaveRTFToStream(&s, false));
        break;
    }
    return Bytes(s);
  };
  for (const Case& c : cases) {
    // The previous round left the handler assigned; it has to go so that the first save shows the
    // default output.
    pane_->OnSaveItemToFile = nullptr;
    EXPECT_EQ(save(c.Format).find("[PIC]"), std::string::npos) << c.Name;
    pane_->OnSaveItemToFile = TRPSaveItemToFileEvent(this, &RichPaneItemEventsTest::SaveItem);
    // Emptied for each format, since the loop below expects every record to carry the current one.
    SavedItems.clear();
    const std::string out = save(c.Format);
    EXPECT_NE(out.find("[PIC]"), std::string::npos) << c.Name << ": " << out;
    // SaveItem returned early for item 0, so its text must still be written in the usual way.
    EXPECT_NE(out.find("before"), std::string::npos) << c.Name << ": the text item kept its default";
    bool pictureAsked = false;
    for (const Saved& s : SavedItems) {
      EXPECT_EQ(s.Format, c.Format) << c.Name;
      // Finding the marker shows the text was used; this shows that the question was asked for
      // item 1.
      if (s.ItemNo == 1) pictureAsked = true;
    }
    EXPECT_TRUE(pictureAsked) << c.Name;
  }
}

TEST_F(RichPaneItemEventsTest, ItemAndControlActionsOnInsertSaveAndDelete) {
  pane_->OnItemAction = TRPItemActionEvent(this, &RichPaneItemEventsTest::ItemAction);
  pane_->OnControlAction = TRPControlActionEvent(this, &RichPaneItemEventsTest::ControlAction);
  // The button is created without an owner and handed to the item, so clearing the document below
  // is what ends its life.
  auto* button = Create<TButton>(nullptr);
  button->SetBounds(0, 0, 60, 20);
  auto* item = TRPControlItemInfo::CreateWithControl(pane_->RPData(), button, 0);
  pane_->RPData()->AddItem("button", item);
  using A = TRPItemAction;
  using Actions = std::vector<std::pair<TRPItemAction, TCustomRPItemInfo*>>;
  // The order matters: inserting is reported before inserted, both with the same item.
  EXPECT_EQ(ItemActions, (Actions{{A::rpiaInserting, item}, {A::rpiaInserted, item}}));
  // Putting the item in raises item events alone; the hosted control gets its first action when
  // the document is saved.
  EXPECT_TRUE(ControlActions.empty());

  // Saving RPF tells the control before and after.
  RPFWithout(rpfoSaveBinary);
  using C = TRPControlAction;
  using Controls = std::vector<std::tuple<TRPControlAction, int, TControl*>>;
  // Both actions carry item number 0 and the button, one on each side of the write.
  EXPECT_EQ(ControlActions, (Controls{{C::rpcaBeforeRPFSave, 0, button}, {C::rpcaAfterRPFSave, 0, button}}));

  ItemActions.clear();
  ControlActions.clear();
  pane_->Clear();
  // Clear has destroyed the item and the button by now, so their pointers are compared and nothing
  // more.
  EXPECT_EQ(ItemActions, (Actions{{A::rpiaDestroying, item}}));
  EXPECT_EQ(ControlActions, (Controls{{C::rpcaDestroy, 0, button}}));
}

TEST_F(RichPaneItemEventsTest, TheEventsArePublishedAndCopiedToCellEditors) {
  // GetPropInfo looks a property up by its name, so a misspelt or unpublished event shows up as
  // null, with the name in the message.
  for (const char* name : {"CPEventKind", "OnCheckpointVisible", "OnItemHint", "OnControlAction",
                           "OnItemAction", "OnRPFPictureNeeded", "OnRPFImageListNeeded", "OnSaveItemToFile"})
    EXPECT_NE(GetPropInfo(pane_, name), nullptr) << name;

  // The handlers are bound to the fixture and not to the pane, so they work just as well when
  // raised by the other pane.
  pane_->OnItemHint = TRPItemHintEvent(this, &RichPaneItemEventsTest::ItemHint);
  pane_->OnItemAction = TRPItemActionEvent(this, &RichPaneItemEventsTest::ItemAction);
  pane_->OnControlAction = TRPControlActionEvent(this, &RichPaneItemEventsTest::ControlAction);
  pane_->OnRPFPictureNeeded = TRPRPFPictureNeededEvent(this, &RichPaneItemEventsTest::PictureNeeded);
  pane_->OnRPFImageListNeeded = TRPRPFImageListNeededEvent(this, &RichPaneItemEventsTest::ImageListNeeded);
  pane_->OnSaveItemToFile = TRPSaveItemToFileEvent(this, &RichPaneItemEventsTest::SaveItem);
  TRichPane* other = NewPane({10, 160, 250, 290});
  // Copied before anything is added to the other pane, so that adding the text below already
  // raises the copied event.
  other->CopyEventHandlers(pane_);
  EXPECT_TRUE(other->OnItemHint && other->OnItemAction && other->OnControlAction &&
              other->OnRPFPictureNeeded && other->OnRPFImageListNeeded && other->OnSaveItemToFile);
  other->RPData()->AddText("x", 0, 0);
  // One text item gives two records, inserting and inserted. The first pane adds nothing in this
  // test, so both come from the other one.
  EXPECT_EQ(ItemActions.size(), 2u) << "the copied OnItemAction fires for the other pane's items";
}

}  // namespace
}  // namespace tk
