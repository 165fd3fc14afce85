// OLE drag and drop of the editor by direct calls to its COM objects with crafted data: the formats a drag
// offers and their error codes, drops of files, links, text and documents through the drop target, a
// move inside one editor as one undo step, and blocks from hostile programs refused without harm.
#include <gtest/gtest.h>

#include <algorithm>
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
  // Keeps the requests in order, repeats included, so a test can check which format was read first
  // as well as which was not read at all.
  std::vector<CLIPFORMAT> Asked;
  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) noexcept override {
    // Noted before the base class answers, so a request that fails is recorded too. The test for
    // null is needed because the format is read here.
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
    // The tests use the program's own clipboard formats beside the system ones, so they are
    // registered before the editor is created.
    RegisterRichPaneFormats();
    style_.reset(Create<TRPStyle>(nullptr));
    TFontInfos* fonts = style_->TextStyles();
    TFontInfo* f = fonts->GetItem(0);
    f->FontName = "Arial";
    f->Size = 12;
    // Drops choose between Unicode and 8-bit text by the current style, so this flag decides what
    // several tests expect. The test of rich drops turns it off.
    f->Unicode = true;
    form_->Show();
    edit_ = Add<TRichPaneEdit>({10, 10, 460, 360});
    edit_->SetStyle(style_.get());
    edit_->HandleNeeded();
    edit_->Format();
    Pump(20);
  }

  void TearDown() override {
    // The form takes the editor with it, and the editor refers to the style, so the style has to
    // go last.
    form_.reset();
    style_.reset();
  }

  // The document as text, paragraphs after "\n".
  std::u16string Text() {
    std::u16string text;
    for (int i = 0; i < edit_->GetItemCount(); ++i) {
      // The first item also starts a paragraph, but gets no separator: items "a" and "b" in one
      // paragraph and "c" in the next give "ab\nc".
      if (i > 0 && edit_->IsFromNewLine(i)) text += u"\n";
      text += edit_->GetItemTextW(i);
    }
    return text;
  }

  void SetText(std::u16string_view text) {
    edit_->InsertTextW(text);
    edit_->Format();
    // The starting text must not count as a step, so that a test can undo its drop once and then
    // expect an empty undo list.
    edit_->ClearUndo();
  }

  // Enter, over and drop at a client point of the editor; the effect the drop target answers.
  DWORD Drop(IDataObject* data, TPoint client, DWORD allowed = DROPEFFECT_COPY, DWORD keys = 0) {
    // Plays the part of OLE's drag loop, calling the target in the order a real drag does, but
    // without a mouse.
    IDropTarget* target = edit_->DropTarget();
    if (!target) {
      ADD_FAILURE() << "the editor has no drop target";
      return DROPEFFECT_NONE;
    }
    const TPoint screen = edit_->ClientToScreen(client);
    const POINTL point{screen.X, screen.Y};
    // The effect goes in as what the source allows and comes out as what the target chose, so it
    // is set again before every call. Otherwise the answer to one call would limit the next.
    DWORD effect = allowed;
    EXPECT_EQ(target->DragEnter(data, keys | MK_LBUTTON, point, &effect), S_OK);
    effect = allowed;
    EXPECT_EQ(target->DragOver(keys | MK_LBUTTON, point, &effect), S_OK);
    // OLE ends a drag that the target refuses with DragLeave instead of Drop, so a refused block
    // may never reach Drop at all.
    if (effect == DROPEFFECT_NONE) {
      target->DragLeave();
      return DROPEFFECT_NONE;
    }
    effect = allowed;
    // The button is up by now, so its flag is no longer among the keys.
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
  // A gtest ASSERT can't be used in a function that returns a value, so a failure is only noted
  // here and the loop below checks the enumerator before using it.
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, e.Receive()), S_OK);
  FORMATETC f;
  while (e && e->Next(1, &f, nullptr) == S_OK) formats.push_back(f.cfFormat);
  return formats;
}

// ------------------------------------------------------------------------------------ the drag source

TEST_F(OleDropTest, ADragOffersItsFormatsInOrderAndAnswersWithTheOleCodes) {
  SetText(u"hello world");
  // The end offset lies behind the last selected character: 1 to 6 covers the five letters of
  // "hello".
  edit_->SetSelectionBounds(0, 1, 0, 6);
  DWORD allowed = 0;
  TComPtr<TRPDropSource> source(edit_->AcquireDropSource(allowed));
  ASSERT_TRUE(source);
  EXPECT_EQ(allowed, static_cast<DWORD>(DROPEFFECT_COPY | DROPEFFECT_MOVE)) << "an editor may move";
  IDataObject* data = source.Get();
  // The order counts, not just the set: a program that takes the first format it knows should meet
  // the document formats before plain text.
  EXPECT_EQ(Formats(data), (std::vector<CLIPFORMAT>{CFRP_RPF, CFRP_RTF, CF_TEXT, CF_UNICODETEXT}));

  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&text, &medium), S_OK);
  // The block holds the terminating zero too, six bytes for five letters.
  EXPECT_EQ(ReadGlobalBlock(medium.hGlobal), (std::vector<Byte>{'h', 'e', 'l', 'l', 'o', 0}));
  // The receiver owns what GetData returns, so each medium is released before the variable is used
  // again.
  ReleaseStgMedium(&medium);
  FORMATETC rpf{CFRP_RPF, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  ASSERT_EQ(data->GetData(&rpf, &medium), S_OK);
  const std::vector<Byte> block = ReadGlobalBlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  ASSERT_GE(block.size(), 4u);
  // RPF begins with the length of what follows, in four bytes with the lowest first. A block of
  // 104 bytes would start with 100, 0, 0, 0.
  EXPECT_EQ(block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24, static_cast<int>(block.size() - 4));

  // Each refused case differs from an accepted request in one field, so each error code can be
  // traced to that field.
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
  // For GetDataHere the caller supplies the memory. Three bytes can't hold the six of "hello" with
  // its zero, so the object has to report a full medium instead of writing past the end.
  here.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 3);
  EXPECT_EQ(data->GetDataHere(&text, &here), STG_E_MEDIUMFULL);
  FORMATETC unicode{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(data->GetDataHere(&unicode, &here), DV_E_FORMATETC);
  GlobalFree(here.hGlobal);
  IEnumFORMATETC* none = nullptr;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &none), E_NOTIMPL);
  EXPECT_EQ(data->DAdvise(nullptr, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
  // Ends what AcquireDropSource began; each test pairs the two calls before it acquires a source
  // again.
  edit_->ReleaseDropSource(false);
}

TEST_F(OleDropTest, ABitmapSelectionOffersFiveFormats) {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetSize(8, 8);
  edit_->Clear();
  // The bitmap is released from its owner here, because the new item takes it over.
  edit_->RPData()->AddItem("", TRPGraphicItemInfo::CreateWithImage(edit_->RPData(), bitmap.release(), 0));
  edit_->Format();
  // A graphic counts as one position, so offsets 0 to 1 select all of it.
  edit_->SetSelectionBounds(0, 0, 0, 1);
  ASSERT_NE(SelectedGraphicOf(edit_->RPData()), nullptr);
  DWORD allowed = 0;
  TComPtr<TRPDropSource> source(edit_->AcquireDropSource(allowed));
  ASSERT_TRUE(source);
  EXPECT_EQ(Formats(source.Get()),
            (std::vector<CLIPFORMAT>{CFRP_RPF, CFRP_RTF, CF_TEXT, CF_UNICODETEXT, CF_BITMAP}));
  // A bitmap travels as a GDI handle rather than a memory block, hence the other storage type.
  FORMATETC gdi{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM medium{};
  ASSERT_EQ(source->GetData(&gdi, &medium), S_OK);
  BITMAP bm{};
  // GetObject returns the number of bytes it filled in, so a full structure shows that the handle
  // really is a bitmap.
  EXPECT_EQ(GetObjectW(medium.hBitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 8);
  ReleaseStgMedium(&medium);
  edit_->ReleaseDropSource(false);
}

TEST_F(OleDropTest, AMoveInsideTheEditorIsOneUndoStepAndLeavesTheMovedTextSelected) {
  // Without the document formats the editor's own drag travels as Unicode text.
  edit_->SetAcceptDragDropFormats({rpddText, rpddUnicodeText});
  SetText(u"alpha beta");
  // Offsets 1 to 7 take the space as well, so the six characters "alpha " move and "beta" stays.
  edit_->SetSelectionBounds(0, 1, 0, 7);
  DWORD allowed = 0;
  TComPtr<TRPDropSource> source(edit_->AcquireDropSource(allowed));
  ASSERT_TRUE(source);
  // No drag loop runs here, so the test sets the state that lets a drag source delete its
  // selection. The drop removes the old text itself and must clear the flag, or the text would be
  // deleted twice.
  edit_->RPData()->State |= rpstDragMayDelete;
  EXPECT_EQ(Drop(source.Get(), LineEnd(), allowed), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(Text(), u"betaalpha ");
  EXPECT_FALSE(edit_->RPData()->State & rpstDragMayDelete) << "the source must not delete it again";
  int s, e;
  Longint so, eo;
  edit_->RPData()->GetSelectionBounds(s, e, so, eo, true);
  // Selection offsets count from 1, substr from 0.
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
  // The size is passed along because the blocks contain zero bytes, which would otherwise end them
  // early. For the same reason the literals carry the s suffix, which keeps their embedded zeros.
  for (const auto& [format, bytes] : blocks) data->SetGlobal(format, bytes.data(), bytes.size());
  return data;
}

std::string DropFilesBlock(const std::vector<WideString>& files) {
  HGLOBAL block = MakeDropFiles(files);
  const std::vector<Byte> bytes = ReadGlobalBlock(block);
  // The bytes have been copied by now, so the global block can go; the data object gets a block of
  // its own from the string.
  GlobalFree(block);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(OleDropTest, DroppedFilesInsertTextOrNothingByTheirKind) {
  const std::string txt = temp_.Path("note.txt"), doc = temp_.Path("report.doc");
  std::ofstream(txt, std::ios::binary) << "dropped words";
  std::ofstream(doc, std::ios::binary) << "not a document the editor reads";
  SetText(u"start ");

  // The file exists and can be read, so the refusal comes from its kind. Even an empty undo group
  // would be a fault, which the check of the undo type covers.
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
  // The link comes first in the data object, but rpddURL is not among the accepted formats yet, so
  // the target passes over it without reading it.
  EXPECT_EQ(Drop(link.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(Text(), u"xthe text");
  EXPECT_FALSE(link->WasAsked(CFRP_URL));
  // The dropped text is selected: the next drop goes after it, outside the selection.
  edit_->Deselect();

  edit_->SetAcceptDragDropFormats(edit_->AcceptDragDropFormats() + TRPDragDropFormats{rpddURL});
  // The same object still offers both formats; now the link wins and its address becomes the text.
  EXPECT_EQ(Drop(link.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(Text(), u"xthe texthttp://link.example/");
}

TEST_F(OleDropTest, TextDropsTakeTheCurrentStylesEncodingFirst) {
  SetText(u"a");
  // The wide text is spelled out as UTF-16 bytes, low byte first, ending with a zero unit of two
  // bytes.
  auto wide = DataWith({{CF_UNICODETEXT, "w\0i\0d\0e\0\0\0"s}, {CF_TEXT, "narrow\0"s}});
  EXPECT_EQ(Drop(wide.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(Text(), u"awide") << "the current style is Unicode: Unicode text first";
  EXPECT_FALSE(wide->WasAsked(CF_TEXT));
}

// The items of the document: "text{style}" with the style's boldness, one per item, paragraphs after " | ".
std::string Items(TCustomRichPane* pane, TRPStyle* style) {
  std::string out;
  for (int i = 0; i < pane->GetItemCount(); ++i) {
    if (i > 0) out += pane->IsFromNewLine(i) ? " | " : " ";
    out += WideToAnsi(pane->GetItemTextW(i));
    const Longint styleNo = pane->GetItemStyle(i);
    out += "{" + std::to_string(styleNo);
    // Items that aren't text can have negative style numbers, which must not be used as an index
    // into the text styles.
    if (styleNo >= 0 && style->TextStyles()->GetItem(styleNo)->Style.Contains(fsBold)) out += " bold";
    out += "}";
  }
  return out;
}

TEST_F(OleDropTest, RichDropsInsertTheirFormattedTextAsOneUndoStep) {
  // 8-bit styles, as RTF text without Unicode escapes asks for: the plain one and a bold one.
  TFontInfos* fonts = style_->TextStyles();
  fonts->GetItem(0)->Unicode = false;
  TFontInfo* bold = fonts->Add();
  // Copied from the plain style so that boldness is the only difference, and a wrong match shows
  // up in the item list.
  bold->Assign(fonts->GetItem(0));
  bold->Style = TFontStyles{fsBold};
  const Longint boldNo = fonts->Count() - 1;
  // What another editor of the program hands a drop: its selection as RPF and as RTF.
  auto* source = Add<TRichPaneEdit>({10, 370, 460, 470});
  source->SetStyle(style_.get());
  source->HandleNeeded();
  source->RPData()->AddTextWTag(u"plain ", 0, 0, TRPTag());
  // The paragraph argument -1 continues the current paragraph, while 0 starts a new one. The
  // source thus holds "plain bold" and, below it, "second".
  source->RPData()->AddTextWTag(u"bold", boldNo, -1, TRPTag());
  source->RPData()->AddTextWTag(u"second", 0, 0, TRPTag());
  source->Format();
  source->SelectAll();
  DWORD allowed = 0;
  TComPtr<TRPDropSource> drag(source->AcquireDropSource(allowed));
  ASSERT_TRUE(drag);
  const auto block = [&](Word format) {
    FORMATETC f{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    EXPECT_EQ(drag->GetData(&f, &medium), S_OK);
    const std::vector<Byte> bytes = ReadGlobalBlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return std::string(bytes.begin(), bytes.end());
  };
  // Both blocks are copied out before the drag source is released, so the drops below no longer
  // depend on it.
  const std::string rpf = block(CFRP_RPF), rtf = block(CFRP_RTF);
  source->ReleaseDropSource(false);

  struct Case {
    const char* Name;
    CLIPFORMAT Format;
    const std::string& Block;
  } cases[] = {{"RPF", CFRP_RPF, rpf}, {"RTF", CFRP_RTF, rtf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    edit_->Clear();
    SetText(u"a");
    const std::string before = Items(edit_, style_.get());
    // Plain text is offered beside the document format, so its absence from the requests shows
    // that the target chose and did not merely lack an alternative.
    auto data = DataWith({{c.Format, c.Block}, {CF_TEXT, "plain bold\r\nsecond\0"s}});
    EXPECT_EQ(Drop(data.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(data->Asked.front(), c.Format) << "the document format first";
    EXPECT_FALSE(data->WasAsked(CF_TEXT)) << "the text is not needed";
    // The dropped "plain " has the style of the "a" before it and joins it in one item. With bold
    // as style 1 the whole reads "aplain {0} bold{1 bold} | second{0}".
    EXPECT_EQ(Items(edit_, style_.get()), "aplain {0} bold{" + std::to_string(boldNo) + " bold} | second{0}");
    edit_->Undo();
    EXPECT_EQ(Items(edit_, style_.get()), before);
    EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputNone) << "one step";
  }
}

// A "FileGroupDescriptor" block of one shortcut: the count, then the descriptor with its name at byte 72.
std::string FileGroupBlock(const std::string& name) {
  // Four bytes of count and a descriptor of 332 bytes. The name starts at 4 + 72 = 76.
  std::string block(4 + 332, '\0');
  block[0] = 1;
  // The name field has 260 bytes. Copying at most 259 into a zeroed block leaves the terminator in
  // place.
  std::memcpy(block.data() + 76, name.data(), std::min<size_t>(name.size(), 259));
  return block;
}

TEST_F(OleDropTest, ALinkBecomesWhatOnReadHyperlinkMakesOfIt) {
  TFontInfo* link = style_->TextStyles()->Add();
  link->Assign(style_->TextStyles()->GetItem(0));
  link->Jump = true;
  SetText(u"x");
  edit_->SetAcceptDragDropFormats(edit_->AcceptDragDropFormats() + TRPDragDropFormats{rpddURL});
  struct THandler {
    std::vector<std::string> Calls;
    TCustomRichPane* Sender = nullptr;
    void Read(TCustomRichPane* sender, const AnsiString& target, const AnsiString& extras,
              TRPLoadFormat format, Longint& styleNo, TRPTag& tag, AnsiString& name) {
      Sender = sender;
      // Written down before the parameters change, so the string shows what the editor passed in.
      // The style, tag and name are references, and the editor inserts what the handler leaves in
      // them.
      Calls.push_back(target + "|" + extras + "|" + std::to_string(static_cast<int>(format)) + "|" +
                      std::to_string(styleNo) + "|" + name);
      styleNo = 1;
      tag = TRPTag(Longint{42});
      name = "[" + name + "]";
    }
  } handler;
  edit_->OnReadHyperlink = TRPReadHyperlinkEvent(&handler, &THandler::Read);

  // A browser's link: its address, the shortcut it would save, and the text.
  auto named = DataWith({{CFRP_URL, "http://link.example/\0"s},
                         {CF_FileGroupDescriptor(), FileGroupBlock("Example page.url")},
                         {CF_TEXT, "the text\0"s}});
  EXPECT_EQ(Drop(named.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(handler.Sender, edit_);
  // The extras are empty, the style is still the current one, 0, and the name has lost the ".url"
  // of the shortcut.
  EXPECT_EQ(handler.Calls, std::vector<std::string>{"http://link.example/||2|0|Example page"});
  EXPECT_EQ(Text(), u"x[Example page]");
  ASSERT_EQ(edit_->GetItemCount(), 2);
  EXPECT_EQ(edit_->GetItemStyle(1), 1) << "the handler's link style";
  EXPECT_EQ(TagInt(edit_->GetItem(1)->Tag), 42);
  EXPECT_FALSE(named->WasAsked(CF_TEXT));
  edit_->Undo();
  EXPECT_EQ(Text(), u"x") << "one undo step";

  // Without a shortcut name the address is the title too.
  edit_->SetCurTextStyleNo(0);
  auto bare = DataWith({{CFRP_URL, "http://bare.example/\0"s}});
  EXPECT_EQ(Drop(bare.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(handler.Calls.back(), "http://bare.example/||2|0|http://bare.example/");
  EXPECT_EQ(Text(), u"x[http://bare.example/]");
}

TEST_F(OleDropTest, HostileBlocksAreRefusedWithoutHarm) {
  SetText(u"safe");
  std::string dib(40, '\0');
  const auto put32 = [&](size_t at, uint32_t v) { std::memcpy(dib.data() + at, &v, 4); };
  put32(0, 40);
  // At 8 bits per pixel these sizes call for about 4.6e18 bytes of pixels, while the block has 40
  // bytes in all. A size computed in 32 bits would overflow and might look small enough.
  put32(4, 0x7FFFFFFF);  // width
  put32(8, 0x7FFFFFFF);  // height
  dib[12] = 1;
  dib[14] = 8;  // 8 bits per pixel, no colour table, no bits
  // The names far past the block.
  const std::string hdrop = "\xf0\xff\0\0"s + std::string(16, '\0') + "a\0\0"s;
  // The numbers contradict the blocks. A file list whose names start at 4 points into its own
  // 20-byte header, and an RPF length of 65535 is followed by 8 bytes. The length 5 before "hello"
  // is right, so that block has to fail on its content.
  struct Case {
    const char* Name;
    CLIPFORMAT Format;
    std::string Block;
  } cases[] = {
      {"a DIB whose header lies about its size", CF_DIB, dib},
      {"a file list pointing outside its block", CF_HDROP, hdrop},
      {"a file list pointing into its header", CF_HDROP, "\x04\0\0\0"s + std::string(16, '\0') + "a\0\0"s},
      {"a DIB shorter than its header", CF_DIB, "\x28\0\0\0"s},
      {"RPF whose length runs past its block", CFRP_RPF, "\xff\xff\0\0-8 1 3\r\n"s},
      {"RPF shorter than its length field", CFRP_RPF, "\x05\0\0"s},
      {"RPF that is not a document", CFRP_RPF, "\x05\0\0\0hello"s},
      {"RTF that is not RTF", CFRP_RTF, "}{"s},
  };
  for (const Case& c : cases) {
    auto data = DataWith({{c.Format, c.Block}});
    EXPECT_EQ(Drop(data.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_NONE)) << c.Name;
    EXPECT_EQ(Text(), u"safe") << c.Name;
    // Text that is put back would still leave a trace in the undo list, so the list is checked as
    // well.
    EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputNone) << c.Name;
  }
  // Texts without their terminators end with their blocks.
  auto open = DataWith({{CF_UNICODETEXT, "o\0p\0e"s}});
  // Five bytes make two whole characters and half of a third. The reader has to stop at the
  // block's size and ignore the odd byte, which gives "op".
  EXPECT_EQ(Drop(open.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(Text(), u"safeop");
}

TEST_F(OleDropTest, AReadOnlyEditorRefusesAtEnter) {
  SetText(u"fixed");
  edit_->SetReadOnly(true);
  auto text = DataWith({{CF_TEXT, "more\0"s}});
  EXPECT_EQ(Drop(text.Get(), LineEnd()), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(Text(), u"fixed");
  // The helper calls DragLeave after a refusal, and by then no drop caret may remain in the
  // document.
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
  // Selects "carried", seven characters, without the space.
  edit_->SetSelectionBounds(0, 1, 0, 8);
  Pump(50);
  // The tool sends real mouse input to whatever lies under the pointer, so the form has to be in
  // front before the button goes down.
  ASSERT_TRUE(controlstest::BringToForeground(form_->Handle()));
  Pump(150);
  // The point lies over the selected text: a press there starts a drag, while one outside would
  // begin a new selection.
  const TPoint from = edit_->ClientToScreen({25, 14});
  const TPoint to = target->ClientToScreen({40, 14});
  const auto at = [](const TPoint& p) { return std::to_string(p.X) + " " + std::to_string(p.Y); };
  // The pointer moves in steps with pauses. The 12 pixels sideways with the button held are enough
  // to start the drag, and the stop just before the end lets the target see the pointer arrive and
  // move before the button is released.
  ASSERT_TRUE(XdoTool("mousemove " + at(from) + " mousedown 1 sleep 0.3 mousemove " +
                      at({from.X + 12, from.Y}) + " sleep 0.3 mousemove " + at({to.X - 10, to.Y}) +
                      " sleep 0.3 mousemove " + at(to) + " sleep 0.5 mouseup 1"));
  const auto targetText = [&] { return target->GetItemCount() > 0 ? target->GetItemTextW(0) : WideString(); };
  // Messages must keep running while the drag completes, so the test pumps them until the text
  // arrives or five seconds pass.
  EXPECT_TRUE(PumpUntil([&] { return targetText() == u"carried"; }, 5000))
      << "the target shows " << WideToAnsi(targetText());
  EXPECT_EQ(Text(), u"carried text") << "a drag into another control copies";
}

}  // namespace
}  // namespace tk
