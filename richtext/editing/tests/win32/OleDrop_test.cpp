// OLE drag and drop of the editor by direct calls to its COM objects with crafted data: the formats a drag
// offers and their error codes, drops of files, links, text and documents through the drop target, a
// move inside one editor as one undo step, and blocks from hostile programs refused without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/RPDragDrop.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "toolkit/controls/DataObject.h"
#include "toolkit/controls/DragFormats.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/XdoTool.h"

namespace tk {
namespace {

using namespace std::string_literals;
using controlstest::Pump;
using controlstest::PumpUntil;
using controlstest::XdoTool;

// A data object that records which formats were asked for.
class TRecordingDataObject : public TDataObject {
 public:
  std::vector<CLIPFORMAT> Asked;
  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) noexcept override {
    if (format) Asked.push_back(format->cfFormat);
    return TDataObject::GetData(format, medium);
  }
  bool WasAsked(CLIPFORMAT format) const {
    return std::find(Asked.begin(), Asked.end(), format) != Asked.end();
  }
};

class OleDropTest : public controlstest::TFormTest {
 protected:
  OleDropTest() : TFormTest({140, 140, 640, 540}) {}

  void SetUp() override {
    TFormTest::SetUp();
    RegisterRichPaneFormats();
    style_.reset(Create<TRPStyle>(nullptr));
    TFontInfos* fonts = style_->TextStyles();
    TFontInfo* f = fonts->GetItem(0);
    f->FontName = "Arial";
    f->Size = 12;
    f->Unicode = true;
    form_->Show();
    edit_ = Add<TRichPaneEdit>({10, 10, 460, 360});
    edit_->SetStyle(style_.get());
    edit_->HandleNeeded();
    edit_->Format();
    Pump(20);
  }

  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  // The document as text, paragraphs after "\n".
  std::u16string Text() {
    std::u16string text;
    for (int i = 0; i < edit_->GetItemCount(); ++i) {
      if (i > 0 && edit_->IsFromNewLine(i)) text += u"\n";
      text += edit_->GetItemTextW(i);
    }
    return text;
  }

  void SetText(std::u16string_view text) {
    edit_->InsertTextW(text);
    edit_->Format();
    edit_->ClearUndo();
  }

  // Enter, over and drop at a client point of the editor; the effect the drop target answers.
  DWORD Drop(IDataObject* data, TPoint client, DWORD allowed = DROPEFFECT_COPY, DWORD keys = 0) {
    IDropTarget* target = edit_->DropTarget();
    if (!target) {
      ADD_FAILURE() << "the editor has no drop target";
      return DROPEFFECT_NONE;
    }
    const TPoint screen = edit_->ClientToScreen(client);
    const POINTL point{screen.X, screen.Y};
    DWORD effect = allowed;
    EXPECT_EQ(target->DragEnter(data, keys | MK_LBUTTON, point, &effect), S_OK);
    effect = allowed;
    EXPECT_EQ(target->DragOver(keys | MK_LBUTTON, point, &effect), S_OK);
    if (effect == DROPEFFECT_NONE) {
      target->DragLeave();
      return DROPEFFECT_NONE;
    }
    effect = allowed;
    EXPECT_EQ(target->Drop(data, keys, point, &effect), S_OK);
    return effect;
  }
  // After the last character of the first line.
  TPoint LineEnd() { return {edit_->ClientWidth() - 20, 12}; }

  TOwned<TRPStyle> style_;
  TRichPaneEdit* edit_ = nullptr;
  testsupport::TempFolder temp_;
};

std::vector<CLIPFORMAT> Formats(IDataObject* data) {
  std::vector<CLIPFORMAT> formats;
  TComPtr<IEnumFORMATETC> e;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, e.Receive()), S_OK);
  FORMATETC f;
  while (e && e->Next(1, &f, nullptr) == S_OK) formats.push_back(f.cfFormat);
  return formats;
}

// ------------------------------------------------------------------------------------ the drag source

TEST_F(OleDropTest, ADragOffersItsFormatsInOrderAndAnswersWithTheOleCodes) {
  SetText(u"hello world");
  edit_->SetSelectionBounds(0, 1, 0, 6);
  DWORD allowed = 0;
  TComPtr<TRPDropSource> source(edit_->AcquireDropSource(allowed));
  ASSERT_TRUE(source);
  EXPECT_EQ(allowed, static_cast<DWORD>(DROPEFFECT_COPY | DROPEFFECT_MOVE)) << "an editor may move";
  IDataObject* data = source.Get();
  EXPECT_EQ(Formats(data), (std::vector<CLIPFORMAT>{CFRP_RPF, CFRP_RTF, CF_TEXT, CF_UNICODETEXT}));

  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&text, &medium), S_OK);
  EXPECT_EQ(ReadGlobalBlock(medium.hGlobal), (std::vector<Byte>{'h', 'e', 'l', 'l', 'o', 0}));
  ReleaseStgMedium(&medium);
  FORMATETC rpf{CFRP_RPF, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  ASSERT_EQ(data->GetData(&rpf, &medium), S_OK);
  const std::vector<Byte> block = ReadGlobalBlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  ASSERT_GE(block.size(), 4u);
  EXPECT_EQ(block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24, static_cast<int>(block.size() - 4));

  struct Case {
    const char* Name;
    FORMATETC Format;
    HRESULT Result;
  } cases[] = {
      {"not offered", {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
      {"another aspect", {CF_TEXT, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
      {"another storage", {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_TYMED},
      {"the selection's text", {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, S_OK},
  };
  for (Case& c : cases) EXPECT_EQ(data->QueryGetData(&c.Format), c.Result) << c.Name;

  // GetDataHere fills only text, RPF and RTF, into a block large enough.
  STGMEDIUM here{};
  here.tymed = TYMED_HGLOBAL;
  here.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 3);
  EXPECT_EQ(data->GetDataHere(&text, &here), STG_E_MEDIUMFULL);
  FORMATETC unicode{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(data->GetDataHere(&unicode, &here), DV_E_FORMATETC);
  GlobalFree(here.hGlobal);
  IEnumFORMATETC* none = nullptr;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &none), E_NOTIMPL);
  EXPECT_EQ(data->DAdvise(nullptr, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
  edit_->ReleaseDropSource(false);
}

TEST_F(OleDropTest, ABitmapSelectionOffersFiveFormats) {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetSize(8, 8);
  edit_->Clear();
  edit_->RPData()->AddItem("", TRPGraphicItemInfo::CreateWithImage(edit_->RPData(), bitmap.release(), 0));
  edit_->Format();
  edit_->SetSelectionBounds(0, 0, 0, 1);
  ASSERT_NE(SelectedGraphicOf(edit_->RPData()), nullptr);
  DWORD allowed = 0;
  TComPtr<TRPDropSource> source(edit_->AcquireDropSource(allowed));
  ASSERT_TRUE(source);
  EXPECT_EQ(Formats(source.Get()),
            (std::vector<CLIPFORMAT>{CFRP_RPF, CFRP_RTF, CF_TEXT, CF_UNICODETEXT, CF_BITMAP}));
  FORMATETC gdi{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM medium{};
  ASSERT_EQ(source->GetData(&gdi, &medium), S_OK);
  BITMAP bm{};
  EXPECT_EQ(GetObjectW(medium.hBitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 8);
  ReleaseStgMedium(&medium);
  edit_->ReleaseDropSource(false);
}

TEST_F(OleDropTest, AMoveInsideTheEditorIsOneUndoStepAndLeavesTheMovedTextSelected) {
  // Without the document formats the editor's own drag travels as Unicode text.
  edit_->SetAcceptDragDropFormats({rpddText, rpddUnicodeText});
  SetText(u"alpha beta");
  edit_->SetSelectionBounds(0, 1, 0, 7);
  DWORD allowed = 0;
  TComPtr<TRPDropSource> source(edit_->AcquireDropSource(allowed));
  ASSERT_TRUE(source);
  edit_->RPData()->State |= rpstDragMayDelete;
  EXPECT_EQ(Drop(source.Get(), LineEnd(), allowed), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(Text(), u"betaalpha ");
  EXPECT_FALSE(edit_->RPData()->State & rpstDragMayDelete) << "the source must not delete it again";
  int s, e;
  Longint so, eo;
  edit_->RPData()->GetSelectionBounds(s, e, so, eo, true);
  EXPECT_EQ(edit_->GetItemTextW(s).substr(so - 1, 6), u"alpha ") << "the moved text is selected";
  edit_->ReleaseDropSource(false);
  edit_->Undo();
  EXPECT_EQ(Text(), u"alpha beta");
  EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputNone) << "one step";

  // Into the dragged selection itself: nothing happens.
  edit_->SetSelectionBounds(0, 1, 0, 11);
  source = TComPtr<TRPDropSource>(edit_->AcquireDropSource(allowed));
  EXPECT_EQ(Drop(source.Get(), {30, 12}, allowed), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(Text(), u"alpha beta");
  edit_->ReleaseDropSource(false);
}

// ------------------------------------------------------------------------------------ drops

TComPtr<TRecordingDataObject> DataWith(std::initializer_list<std::pair<CLIPFORMAT, std::string>> blocks) {
  TComPtr<TRecordingDataObject> data(new TRecordingDataObject);
  for (const auto& [format, bytes] : blocks) data->SetGlobal(format, bytes.data(), bytes.size());
  return data;
}

std::string DropFilesBlock(const std::vector<WideString>& files) {
  HGLOBAL block = MakeDropFiles(files);
  const std::vector<Byte> bytes = ReadGlobalBlock(block);
  GlobalFree(block);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(OleDropTest, DroppedFilesInsertTextOrNothingByTheirKind) {
  const std::string txt = temp_.Path("note.txt"), doc = temp_.Path("report.doc");
  std::ofstream(txt, std::ios::binary) << "dropped words";
  std::ofstream(doc, std::ios::binary) << "not a document the editor reads";
  SetText(u"start ");

  auto other = DataWith({{CF_HDROP, DropFilesBlock({temp_.WidePath(u"report.doc")})}});
  EXPECT_EQ(Drop(other.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(Text(), u"start ");
  EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputNone);

  auto text = DataWith({{CF_HDROP, DropFilesBlock({temp_.WidePath(u"note.txt")})}});
  EXPECT_EQ(Drop(text.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(Text(), u"start dropped words");
  edit_->Undo();
  EXPECT_EQ(Text(), u"start ");
}

TEST_F(OleDropTest, ALinkFallsBackToTextUntilLinksAreAccepted) {
  SetText(u"x");
  auto link = DataWith({{CFRP_URL, "http://link.example/\0"s}, {CF_TEXT, "the text\0"s}});
  EXPECT_EQ(Drop(link.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(Text(), u"xthe text");
  EXPECT_FALSE(link->WasAsked(CFRP_URL));
  // The dropped text is selected: the next drop goes after it, outside the selection.
  edit_->Deselect();

  edit_->SetAcceptDragDropFormats(edit_->AcceptDragDropFormats() + TRPDragDropFormats{rpddURL});
  EXPECT_EQ(Drop(link.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(Text(), u"xthe texthttp://link.example/");
}

TEST_F(OleDropTest, TextDropsAndTheDocumentFormatsTakeTheirTurn) {
  SetText(u"a");
  auto wide = DataWith({{CF_UNICODETEXT, "w\0i\0d\0e\0\0\0"s}, {CF_TEXT, "narrow\0"s}});
  EXPECT_EQ(Drop(wide.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(Text(), u"awide") << "the current style is Unicode: Unicode text first";
  edit_->Deselect();

  // RTF and RPF go to the editor's document readers first (RPF without its length field); when they
  // insert nothing the drop goes on to the text.
  auto rtf = DataWith({{CFRP_RTF, "{\\rtf1 rich}"}, {CF_TEXT, "plain\0"s}});
  Drop(rtf.Get(), LineEnd());
  EXPECT_TRUE(rtf->WasAsked(CFRP_RTF));
  const std::u16string afterRtf = Text();
  EXPECT_TRUE(afterRtf == u"awiderich" || afterRtf == u"awideplain") << "RTF, or the text when it failed";
  edit_->Deselect();
  auto rpf = DataWith({{CFRP_RPF, "\x05\0\0\0hello"s}});
  Drop(rpf.Get(), LineEnd());
  EXPECT_TRUE(rpf->WasAsked(CFRP_RPF));
  EXPECT_EQ(rpf->Asked.front(), CFRP_RPF) << "the component's own format first";
}

TEST_F(OleDropTest, HostileBlocksAreRefusedWithoutHarm) {
  SetText(u"safe");
  std::string dib(40, '\0');
  const auto put32 = [&](size_t at, uint32_t v) { std::memcpy(dib.data() + at, &v, 4); };
  put32(0, 40);
  put32(4, 0x7FFFFFFF);  // width
  put32(8, 0x7FFFFFFF);  // height
  dib[12] = 1;
  dib[14] = 8;  // 8 bits per pixel, no colour table, no bits
  // The names far past the block.
  const std::string hdrop = "\xf0\xff\0\0"s + std::string(16, '\0') + "a\0\0"s;
  struct Case {
    const char* Name;
    CLIPFORMAT Format;
    std::string Block;
  } cases[] = {
      {"a DIB whose header lies about its size", CF_DIB, dib},
      {"a file list pointing outside its block", CF_HDROP, hdrop},
      {"a file list pointing into its header", CF_HDROP, "\x04\0\0\0"s + std::string(16, '\0') + "a\0\0"s},
      {"a DIB shorter than its header", CF_DIB, "\x28\0\0\0"s},
  };
  for (const Case& c : cases) {
    auto data = DataWith({{c.Format, c.Block}});
    EXPECT_EQ(Drop(data.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_NONE)) << c.Name;
    EXPECT_EQ(Text(), u"safe") << c.Name;
  }
  // Texts without their terminators end with their blocks.
  auto open = DataWith({{CF_UNICODETEXT, "o\0p\0e"s}});
  EXPECT_EQ(Drop(open.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(Text(), u"safeop");
}

TEST_F(OleDropTest, AReadOnlyEditorRefusesAtEnter) {
  SetText(u"fixed");
  edit_->SetReadOnly(true);
  auto text = DataWith({{CF_TEXT, "more\0"s}});
  EXPECT_EQ(Drop(text.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(Text(), u"fixed");
  EXPECT_EQ(edit_->EditData()->GetDragDropCaretInfo(), nullptr) << "no drop caret left behind";
}

// ------------------------------------------------------------------------------------ a real drag

TEST_F(OleDropTest, TheMouseDragsASelectionIntoAnotherWindow) {
  TOwned<TForm> other(Create<TForm>(nullptr, CreateNew));
  other->SetBorderStyle(bsNone);
  other->SetBoundsRect({700, 140, 1100, 440});
  other->Show();
  auto* target = new TRichPaneEdit(other.get());
  target->SetParent(other.get());
  target->SetBoundsRect({10, 10, 380, 280});
  target->SetStyle(style_.get());
  target->HandleNeeded();
  target->Format();
  SetText(u"carried text");
  edit_->SetSelectionBounds(0, 1, 0, 8);
  Pump(50);
  ASSERT_TRUE(controlstest::BringToForeground(form_->Handle()));
  Pump(150);
  const TPoint from = edit_->ClientToScreen({25, 14});
  const TPoint to = target->ClientToScreen({40, 14});
  const auto at = [](const TPoint& p) { return std::to_string(p.X) + " " + std::to_string(p.Y); };
  ASSERT_TRUE(XdoTool("mousemove " + at(from) + " mousedown 1 sleep 0.3 mousemove " +
                      at({from.X + 12, from.Y}) + " sleep 0.3 mousemove " + at({to.X - 10, to.Y}) +
                      " sleep 0.3 mousemove " + at(to) + " sleep 0.5 mouseup 1"));
  const auto targetText = [&] { return target->GetItemCount() > 0 ? target->GetItemTextW(0) : WideString(); };
  EXPECT_TRUE(PumpUntil([&] { return targetText() == u"carried"; }, 5000))
      << "the target shows " << WideToAnsi(targetText());
  EXPECT_EQ(Text(), u"carried text") << "a drag into another control copies";
}

}  // namespace
}  // namespace tk
