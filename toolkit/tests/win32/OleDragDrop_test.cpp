// OLE drag and drop by direct calls (the system's drag loop is not reliable under a virtual display): the
// COM objects' reference counting and interfaces, the data object's formats, copies and error codes, the
// format enumerator, the drop source's decisions, the drop target's events and exception barrier, window
// registration, and the shell formats read within their blocks (checked against the shell's own reader).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/DataObject.h"
#include "toolkit/controls/DragFormats.h"
#include "toolkit/controls/DropSource.h"
#include "toolkit/controls/DropTarget.h"
#include "toolkit/controls/EnumFormatEtc.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

// clang-format off
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

namespace tk {
namespace {

using namespace controlstest;

// The defaults ask for the whole content (index -1) in global memory, for no particular device.
// Tests override only the part they want refused.
FORMATETC Format(CLIPFORMAT cf, DWORD tymed = TYMED_HGLOBAL, DWORD aspect = DVASPECT_CONTENT) {
  return FORMATETC{cf, nullptr, aspect, -1, tymed};
}

// Copies the bytes into a new movable block, which must be locked to get at its memory. The caller
// owns the result until it hands it on. No terminating zero is added, so tests can build
// unterminated data.
HGLOBAL GlobalOf(const void* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  return block;
}

// Reads up to the first zero but never past the block's size, so the text need not be terminated.
// The block stays the caller's.
std::string TextOf(HGLOBAL block) {
  const char* p = static_cast<const char*>(GlobalLock(block));
  std::string text(p, strnlen(p, GlobalSize(block)));
  GlobalUnlock(block);
  return text;
}

// A data object that says when it goes.
class TWatchedDataObject : public TDataObject {
 public:
  explicit TWatchedDataObject(bool* gone) : gone_(gone) {}
  // The flag is the caller's and must outlive the object, since it is written as the last
  // reference goes.
  ~TWatchedDataObject() override { *gone_ = true; }

 private:
  bool* gone_;
};

TEST(OleObjects, CountReferencesAndAnswerForTheirInterfacesOnly) {
  bool gone = false;
  {
    TComPtr<IDataObject> data(new TWatchedDataObject(&gone));
    // Wrapping a new object leaves its count at 1: the pointer holds the first reference and adds
    // no second.
    EXPECT_EQ(static_cast<TDataObject*>(data.Get())->RefCount(), 1u);
    TComPtr<IUnknown> unknown;
    EXPECT_EQ(data->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.Receive())), S_OK);
    TComPtr<IDataObject> again;
    EXPECT_EQ(unknown->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(again.Receive())), S_OK);
    EXPECT_EQ(again.Get(), data.Get());
    // One reference each for data, unknown and again. The queries must add theirs, because each
    // smart pointer releases one when it goes.
    EXPECT_EQ(static_cast<TDataObject*>(data.Get())->RefCount(), 3u);
    TComPtr<IDropTarget> none;
    // A refused query leaves the pointer null, so there is nothing to release.
    EXPECT_EQ(data->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(none.Receive())), E_NOINTERFACE);
    EXPECT_FALSE(none);
    EXPECT_EQ(data->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    // Still alive with three references. The end of this block drops them all, and only then may
    // the flag be set.
    EXPECT_FALSE(gone);
  }
  EXPECT_TRUE(gone);
}

TEST(OleObjects, ADataObjectHandsOutCopiesOfItsData) {
  TComPtr<TDataObject> data(new TDataObject);
  // The size counts the terminating zero: five letters and one more byte.
  data->SetGlobal(CF_TEXT, "hello", 6);
  FORMATETC text = Format(CF_TEXT);
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&text, &medium), S_OK);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  // With no release object named, ReleaseStgMedium frees the block itself, so the copy is wholly
  // the caller's.
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  EXPECT_EQ(TextOf(medium.hGlobal), "hello");
  // A second request gets its own copy.
  STGMEDIUM second{};
  ASSERT_EQ(data->GetData(&text, &second), S_OK);
  EXPECT_NE(second.hGlobal, medium.hGlobal);
  ReleaseStgMedium(&medium);
  ReleaseStgMedium(&second);
}

TEST(OleObjects, ADataObjectAnswersWrongRequestsWithTheirCodes) {
  TComPtr<TDataObject> data(new TDataObject);
  data->SetGlobal(CF_TEXT, "hello", 6);
  struct Row {
    const char* name;
    FORMATETC format;
    HRESULT expected;
  };
  // The medium is a set of bits, so a request that includes global memory among others is met.
  // Each refused row differs from the offered format in one field, which decides the code
  // expected.
  const Row rows[] = {
      {"offered", Format(CF_TEXT), S_OK},
      {"any medium including global memory", Format(CF_TEXT, TYMED_HGLOBAL | TYMED_ISTREAM), S_OK},
      {"format not offered", Format(CF_UNICODETEXT), DV_E_FORMATETC},
      {"other aspect", Format(CF_TEXT, TYMED_HGLOBAL, DVASPECT_ICON), DV_E_DVASPECT},
      {"other medium", Format(CF_TEXT, TYMED_ISTREAM), DV_E_TYMED},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    FORMATETC f = r.format;
    EXPECT_EQ(data->QueryGetData(&f), r.expected);
    STGMEDIUM medium{};
    // GetData must give the same answer as QueryGetData. The medium starts zeroed, so releasing it
    // after a refusal frees nothing.
    EXPECT_EQ(data->GetData(&f, &medium), r.expected);
    ReleaseStgMedium(&medium);
  });
  FORMATETC text = Format(CF_TEXT);
  EXPECT_EQ(data->GetData(&text, nullptr), E_INVALIDARG);
  EXPECT_EQ(data->QueryGetData(nullptr), E_INVALIDARG);
  EXPECT_EQ(data->DAdvise(&text, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->DUnadvise(1), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
  FORMATETC canonical{};
  // This is a success code meaning that the canonical format equals the one asked about. The
  // target device must still be set to null in the output.
  EXPECT_EQ(data->GetCanonicalFormatEtc(&text, &canonical), DATA_S_SAMEFORMATETC);
  EXPECT_EQ(canonical.ptd, nullptr);
}

TEST(OleObjects, GetDataHereFillsTheCallersBlockWhenItIsLargeEnough) {
  TComPtr<TDataObject> data(new TDataObject);
  data->SetGlobal(CF_TEXT, "hello", 6);
  FORMATETC text = Format(CF_TEXT);
  STGMEDIUM small{};
  small.tymed = TYMED_HGLOBAL;
  // Two bytes cannot hold the six of the text, so the call must fail rather than write part of it.
  small.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 2);
  EXPECT_EQ(data->GetDataHere(&text, &small), STG_E_MEDIUMFULL);
  STGMEDIUM large{};
  large.tymed = TYMED_HGLOBAL;
  large.hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
  EXPECT_EQ(data->GetDataHere(&text, &large), S_OK);
  EXPECT_EQ(TextOf(large.hGlobal), "hello");
  STGMEDIUM stream{};
  stream.tymed = TYMED_ISTREAM;
  // The stream pointer is null here, so the medium's type has to be checked before anything is
  // written.
  EXPECT_EQ(data->GetDataHere(&text, &stream), DV_E_TYMED);
  // GetDataHere never takes over the medium: both blocks are still the caller's, whether the call
  // failed or succeeded.
  ReleaseStgMedium(&small);
  ReleaseStgMedium(&large);
}

TEST(OleObjects, SetDataTakesOrCopiesTheMediumAndBitmapsToo) {
  TComPtr<TDataObject> data(new TDataObject);
  FORMATETC text = Format(CF_TEXT);
  STGMEDIUM given{};
  given.tymed = TYMED_HGLOBAL;
  given.hGlobal = GlobalOf("taken", 6);
  EXPECT_EQ(data->SetData(&text, &given, TRUE), S_OK);  // the object owns the block now

  STGMEDIUM lent{};
  lent.tymed = TYMED_HGLOBAL;
  lent.hGlobal = GlobalOf("copied", 7);
  FORMATETC other = Format(CF_OEMTEXT);
  // With FALSE the object may not keep the block. Releasing it before the read below shows that
  // the data was copied.
  EXPECT_EQ(data->SetData(&other, &lent, FALSE), S_OK);
  ReleaseStgMedium(&lent);  // still the caller's

  STGMEDIUM out{};
  ASSERT_EQ(data->GetData(&other, &out), S_OK);
  EXPECT_EQ(TextOf(out.hGlobal), "copied");
  ReleaseStgMedium(&out);

  HDC screen = GetDC(nullptr);
  STGMEDIUM bitmap{};
  bitmap.tymed = TYMED_GDI;
  bitmap.hBitmap = CreateCompatibleBitmap(screen, 3, 2);
  ReleaseDC(nullptr, screen);
  FORMATETC gdi = Format(CF_BITMAP, TYMED_GDI);
  // TRUE hands the bitmap over, so the test does not delete it. Its handle is used again only to
  // compare it with the copy's.
  EXPECT_EQ(data->SetData(&gdi, &bitmap, TRUE), S_OK);
  STGMEDIUM copy{};
  ASSERT_EQ(data->GetData(&gdi, &copy), S_OK);
  BITMAP info{};
  GetObjectA(copy.hBitmap, sizeof(info), &info);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_NE(copy.hBitmap, bitmap.hBitmap);
  ReleaseStgMedium(&copy);

  STGMEDIUM stream{};
  stream.tymed = TYMED_ISTREAM;
  FORMATETC streamed = Format(CF_TEXT, TYMED_ISTREAM);
  // Only the medium's type can be judged here, since the stream is null. A refused medium is not
  // taken over.
  EXPECT_EQ(data->SetData(&streamed, &stream, TRUE), DV_E_TYMED);
  EXPECT_EQ(data->SetData(nullptr, &stream, TRUE), E_INVALIDARG);
}

TEST(OleObjects, TheFormatEnumeratorWalksTheOfferedFormats) {
  TComPtr<TDataObject> data(new TDataObject);
  data->SetGlobal(CF_TEXT, "a", 2);
  data->SetGlobal(CF_UNICODETEXT, u"a", 4);
  data->SetGlobal(CF_URL(), "http://x", 9);
  IEnumFORMATETC* none = nullptr;
  // Only the formats that can be read are enumerated; asking for those that can be set is not
  // supported.
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &none), E_NOTIMPL);
  TComPtr<IEnumFORMATETC> formats;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.Receive()), S_OK);

  FORMATETC got[3] = {};
  ULONG fetched = 0;
  // Formats come in the order they were set. Two of the three are taken here, which leaves the
  // enumerator before the third.
  EXPECT_EQ(formats->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].cfFormat, CF_TEXT);
  EXPECT_EQ(got[1].cfFormat, CF_UNICODETEXT);
  TComPtr<IEnumFORMATETC> clone;
  // A clone starts at the position of its original, here 2, and then moves by itself: it still
  // gives the third format after the original has passed it.
  ASSERT_EQ(formats->Clone(clone.Receive()), S_OK);
  // Two are asked for and one is left, so S_FALSE comes with a count of 1.
  EXPECT_EQ(formats->Next(2, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(got[0].cfFormat, CF_URL());
  EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, CF_URL());
  // The count may be left out only when asking for a single element; with more, the caller could
  // not tell how many came.
  EXPECT_EQ(formats->Next(2, got, nullptr), E_INVALIDARG);
  EXPECT_EQ(formats->Reset(), S_OK);
  EXPECT_EQ(formats->Skip(2), S_OK);
  // One element is left after skipping two of three. Skipping five stops at the end, so the Next
  // that follows fetches none.
  EXPECT_EQ(formats->Skip(5), S_FALSE);
  EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
}

TEST(OleObjects, ADataObjectGoesOnTheClipboardThroughOle) {
  // The OLE clipboard needs OLE initialised on this thread. Declared first, this goes last, after
  // the data object has been released.
  TOleInitializer ole;
  ASSERT_TRUE(ole.Initialized());
  TComPtr<TDataObject> data(new TDataObject);
  data->SetGlobal(CF_TEXT, "through OLE", 12);
  ASSERT_EQ(OleSetClipboard(data.Get()), S_OK);
  EXPECT_EQ(Clipboard()->AsText(), "through OLE");
  // Flushing has the system render the data and let go of the object, so the second read no longer
  // depends on it.
  EXPECT_EQ(OleFlushClipboard(), S_OK);
  EXPECT_EQ(Clipboard()->AsText(), "through OLE");
}

TEST(OleObjects, TheDropSourceDropsOnReleaseAndCancelsOnEscapeOrTheOtherButton) {
  struct Row {
    const char* name;
    DWORD button;
    BOOL escape;
    DWORD keys;
    HRESULT expected;
  };
  // S_OK means that the drag goes on. The button column is the one that started the drag: letting
  // go of it drops, a second mouse button cancels, and modifier keys such as Ctrl do not matter.
  const Row rows[] = {
      {"held", MK_LBUTTON, FALSE, MK_LBUTTON, S_OK},
      {"held with Ctrl", MK_LBUTTON, FALSE, MK_LBUTTON | MK_CONTROL, S_OK},
      {"released", MK_LBUTTON, FALSE, 0, DRAGDROP_S_DROP},
      {"escape", MK_LBUTTON, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
      {"other button joins", MK_LBUTTON, FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
      {"right-button drag released", MK_RBUTTON, FALSE, 0, DRAGDROP_S_DROP},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TComPtr<TDropSource> source(new TDropSource(r.button));
    EXPECT_EQ(source->QueryContinueDrag(r.escape, r.keys), r.expected);
    // This code leaves the drawing of the cursor to the system.
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
  });
}

// What a window's drop handlers saw.
struct DropLog {
  std::vector<std::string> Events;
  // What the handlers answer, whatever effects the source allows. Cutting it down to those is left
  // to the drop target, which is what the tests look at.
  DWORD Choice = DROPEFFECT_COPY;
  TPoint LastPoint;
  void Enter(IDataObject*, DWORD, const TPoint& p, DWORD& effect) {
    Events.push_back("enter");
    LastPoint = p;
    effect = Choice;
  }
  void Over(IDataObject* data, DWORD, const TPoint&, DWORD& effect) {
    // The system's DragOver call carries no data object, so the target has to pass on the one it
    // kept from DragEnter. The other entry would show that it was lost.
    Events.push_back(data ? "over" : "over without data");
    effect = Choice;
  }
  void Leave(TObject*) { Events.push_back("leave"); }
  void Drop(IDataObject* data, DWORD, const TPoint&, DWORD& effect) {
    FORMATETC text = Format(CF_TEXT);
    STGMEDIUM medium{};
    // A drop is logged only if its text could be read, so a missing entry means either no event or
    // no data.
    if (data->GetData(&text, &medium) == S_OK) {
      Events.push_back("drop " + TextOf(medium.hGlobal));
      ReleaseStgMedium(&medium);
    }
    effect = Choice;
  }
  void Fail(IDataObject*, DWORD, const TPoint&, DWORD&) { throw EConvertError("bad drop"); }
};

TEST(OleObjects, TheDropTargetPassesTheDragOnWithinTheAllowedEffects) {
  TComPtr<TDropTarget> target(new TDropTarget);
  DropLog log;
  target->OnDragEnter = TOleDragEvent(&log, &DropLog::Enter);
  target->OnDragOver = TOleDragEvent(&log, &DropLog::Over);
  target->OnDragLeave = TNotifyEvent(&log, &DropLog::Leave);
  target->OnDrop = TOleDragEvent(&log, &DropLog::Drop);
  TComPtr<TDataObject> data(new TDataObject);
  data->SetGlobal(CF_TEXT, "dropped", 8);
  // Later counts are compared with this one, to show that a drag takes references and gives them
  // back.
  const ULONG before = data->RefCount();

  // The effect goes both ways: the source's allowed effects in, the chosen one out. It has to be
  // filled again before a new call, or the last answer would count as all that is allowed.
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(data.Get(), MK_LBUTTON, POINTL{10, 20}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(log.LastPoint, Point(10, 20));
  EXPECT_GT(data->RefCount(), before);  // held during the drag
  log.Choice = DROPEFFECT_LINK;         // not allowed by the source
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragOver(MK_LBUTTON, POINTL{11, 21}, &effect), S_OK);
  // Link is 4 and copy with move is 3, so they share no bit and nothing is left of the handler's
  // choice.
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_EQ(data->RefCount(), before);

  log.Choice = DROPEFFECT_MOVE;
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(data.Get(), MK_LBUTTON, POINTL{1, 1}, &effect), S_OK);
  // Drop receives the move effect that DragEnter left in the variable. It ends the drag by itself,
  // so the data is released without a DragLeave, and no "leave" is logged after it.
  EXPECT_EQ(target->Drop(data.Get(), 0, POINTL{1, 1}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(data->RefCount(), before);
  EXPECT_EQ(log.Events, (std::vector<std::string>{"enter", "over", "leave", "enter", "drop dropped"}));
  EXPECT_EQ(target->DragEnter(data.Get(), 0, POINTL{}, nullptr), E_INVALIDARG);
  EXPECT_EQ(target->DragEnter(nullptr, 0, POINTL{}, &effect), E_INVALIDARG);
}

TEST(OleObjects, ADropTargetWithoutHandlersRefusesAndOneThatFailsReportsInsteadOfThrowing) {
  TComPtr<TDropTarget> target(new TDropTarget);
  TComPtr<TDataObject> data(new TDataObject);
  DWORD effect = DROPEFFECT_COPY;
  // A refusal is not an error: the call succeeds and the effect becomes none.
  EXPECT_EQ(target->DragEnter(data.Get(), 0, POINTL{}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  target->DragLeave();

  TExceptionRecorder errors;
  DropLog log;
  target->OnDrop = TOleDragEvent(&log, &DropLog::Fail);
  effect = DROPEFFECT_COPY;
  // An exception must not cross a COM call, since the caller may not be C++ at all. The target
  // turns it into an error code, clears the effect and reports the exception once, with itself as
  // sender.
  EXPECT_EQ(target->Drop(data.Get(), 0, POINTL{}, &effect), E_UNEXPECTED);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(errors.Count, 1);
  EXPECT_EQ(errors.LastMessage, "bad drop");
  EXPECT_EQ(errors.LastSender, target.Get());
}

TEST(OleObjects, AWindowRegistersItsDropTargetOnce) {
  TOleInitializer ole;
  ASSERT_TRUE(ole.Initialized());
  HWND wnd =
      CreateWindowExA(0, "STATIC", "drop here", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  TComPtr<TDropTarget> target(new TDropTarget);
  EXPECT_EQ(RegisterDropTarget(wnd, target.Get()), S_OK);
  // The registration holds references of its own until it is revoked, when the count is back to
  // the test's single one.
  EXPECT_GT(target->RefCount(), 1u);
  EXPECT_EQ(RegisterDropTarget(wnd, target.Get()), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RevokeDropTarget(wnd), S_OK);
  EXPECT_EQ(target->RefCount(), 1u);
  EXPECT_EQ(RevokeDropTarget(wnd), DRAGDROP_E_NOTREGISTERED);
  // The window is destroyed only after its target has been revoked.
  DestroyWindow(wnd);
}

TEST(OleObjects, AControlRegistersItsDropTargetWithEachOfItsWindows) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  // The form owns the panel, so the test never frees it.
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  TComPtr<TDropTarget> target(new TDropTarget);
  // Never meant to receive a drag: trying to register it shows whether a window already has a
  // target.
  TComPtr<TDropTarget> probe(new TDropTarget);
  // Set before the window exists, registered when it is made.
  panel->SetDropTarget(target.Get());
  EXPECT_EQ(panel->DropTarget(), target.Get());
  // Handle() creates the window, which registers the waiting target. The probe is then turned
  // away.
  EXPECT_EQ(RegisterDropTarget(panel->Handle(), probe.Get()), DRAGDROP_E_ALREADYREGISTERED);
  // Kept as a measure instead of a fixed number, because the control and the registration both
  // count.
  const ULONG registered = target->RefCount();
  // The registration initialised OLE for the main thread, which keeps it.
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  // Balances the call above, which added to the thread's count even though it returned S_FALSE.
  OleUninitialize();

  // The old window revoked it; the new one has it.
  panel->RecreateWnd();
  EXPECT_EQ(RegisterDropTarget(panel->Handle(), probe.Get()), DRAGDROP_E_ALREADYREGISTERED);
  // An unchanged count shows that recreating the window released as many references as it took.
  EXPECT_EQ(target->RefCount(), registered);

  // Clearing the target revokes it from the live window and drops the control's reference, which
  // leaves only the test's.
  panel->SetDropTarget(nullptr);
  EXPECT_EQ(target->RefCount(), 1u);
  EXPECT_EQ(RegisterDropTarget(panel->Handle(), probe.Get()), S_OK);
  // The probe must go again, or the window would be taken when the target is set below.
  EXPECT_EQ(RevokeDropTarget(panel->Handle()), S_OK);

  // Set while the window exists; revoked and released when the control goes with its form.
  panel->SetDropTarget(target.Get());
  EXPECT_EQ(RegisterDropTarget(panel->Handle(), probe.Get()), DRAGDROP_E_ALREADYREGISTERED);
  // Destroying the form takes the panel and its window along. A count of 1 afterwards shows that
  // neither still holds the target.
  form.reset();
  EXPECT_EQ(target->RefCount(), 1u);
}

// ---- shell formats

TEST(DragFormats, AFileListRoundTripsAndTheShellReadsItTheSame) {
  const std::vector<WideString> files = {u"C:\\docs\\a.txt", u"C:\\\u041F\u0440\u0438\u0432\u0435\u0442.rtf"};
  HGLOBAL block = MakeDropFiles(files);
  EXPECT_EQ(ReadDropFiles(block), files);
  // An HDROP is the handle of such a block, so the shell's reader can take it as it is.
  auto* drop = static_cast<HDROP>(block);
  // This index asks for the number of files instead of a name.
  ASSERT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  for (UINT i = 0; i < 2; ++i) {
    wchar_t name[MAX_PATH] = {};
    DragQueryFileW(drop, i, name, MAX_PATH);
    // Windows' wchar_t is 16 bits wide, so the same units can be read as char16_t.
    EXPECT_EQ(WideString(reinterpret_cast<const char16_t*>(name)), files[i]);
  }
  GlobalFree(block);
}

// A DROPFILES header and `tail` bytes after it, with the names at `offset`.
HGLOBAL HandMadeDrop(DWORD offset, BOOL wide, const std::string& tail) {
  // The header is 20 bytes. The offset is stored as given, even if it points outside the block, so
  // that rows can describe lists the reader must not follow.
  std::string bytes(sizeof(DROPFILES), '\0');
  DROPFILES header{};
  header.pFiles = offset;
  header.fWide = wide;
  std::memcpy(bytes.data(), &header, sizeof(header));
  bytes += tail;
  return GlobalOf(bytes.data(), bytes.size());
}

TEST(DragFormats, FileListsFromOtherProgramsAreReadWithinTheirBlocks) {
  struct Row {
    const char* name;
    DWORD offset;
    BOOL wide;
    std::string tail;
    std::vector<WideString> expected;
  };
  const testsupport::TCodePageText& word = testsupport::AnsiWord();
  // The lengths are given because the text holds zeros: each name ends with one, and an empty name
  // ends the list.
  const std::string twoNames = std::string("one\0", 4) + word.ansi + std::string("\0\0", 2);
  // An offset must lie past the 20-byte header and within the block. A name without its zero is
  // dropped and those before it are kept: "two" goes, "one" stays. The wide row has 7 bytes: a, b,
  // a zero unit, and half a unit that must not be read as a whole one.
  const Row rows[] = {
      {"8-bit names in the code page", sizeof(DROPFILES), FALSE, twoNames, {u"one", word.wide}},
      {"offset past the block", 5000, FALSE, twoNames, {}},
      {"offset inside the header", 4, FALSE, std::string("\0\0", 2), {}},
      {"unterminated last name", sizeof(DROPFILES), FALSE, std::string("one\0two", 7), {u"one"}},
      {"wide name cut in half", sizeof(DROPFILES), TRUE, std::string("a\0b\0\0\0c", 7), {u"ab"}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    HGLOBAL block = HandMadeDrop(r.offset, r.wide, r.tail);
    EXPECT_EQ(ReadDropFiles(block), r.expected);
    GlobalFree(block);
  });
  EXPECT_TRUE(ReadDropFiles(nullptr).empty());
  // Two bytes are less than the header, so not even the offset can be read.
  HGLOBAL tiny = GlobalOf("ab", 2);
  EXPECT_TRUE(ReadDropFiles(tiny).empty());
  GlobalFree(tiny);
}

// A FILEGROUPDESCRIPTORA claiming `count` files and holding descriptors for `names`.
HGLOBAL Descriptors(UINT count, const std::vector<std::string>& names) {
  // A 4-byte count, then 332 bytes per descriptor, with the name 72 bytes into each. The second
  // name is thus at 4 + 332 + 72 = 408. The count is written as claimed, while the size follows
  // the names really given.
  std::string bytes(sizeof(UINT) + names.size() * sizeof(FILEDESCRIPTORA), '\0');
  std::memcpy(bytes.data(), &count, sizeof(count));
  for (size_t i = 0; i < names.size(); ++i)
    std::memcpy(bytes.data() + sizeof(UINT) + i * sizeof(FILEDESCRIPTORA) + 72, names[i].data(),
                std::min<size_t>(names[i].size(), MAX_PATH));
  return GlobalOf(bytes.data(), bytes.size());
}

TEST(DragFormats, FileGroupDescriptorsGiveTheNamesTheyReallyHold) {
  HGLOBAL two = Descriptors(2, {"mail.eml", "photo.jpg"});
  EXPECT_EQ(ReadFileGroupDescriptor(two), (std::vector<AnsiString>{"mail.eml", "photo.jpg"}));
  // The first name sits at byte 76 of the block.
  const char* bytes = static_cast<const char*>(GlobalLock(two));
  EXPECT_EQ(std::string(bytes + 76), "mail.eml");
  GlobalUnlock(two);
  GlobalFree(two);

  // The block claims 50 files but has room for one descriptor, so the reader must go by the
  // block's size.
  HGLOBAL lying = Descriptors(50, {"only.txt"});
  EXPECT_EQ(ReadFileGroupDescriptor(lying), std::vector<AnsiString>{"only.txt"});
  GlobalFree(lying);

  // A name of MAX_PATH characters fills its field and leaves no terminating zero. The reader has
  // to stop at the field's end, with 260 characters.
  HGLOBAL full = Descriptors(1, {std::string(MAX_PATH, 'n')});
  EXPECT_EQ(ReadFileGroupDescriptor(full).at(0).size(), static_cast<size_t>(MAX_PATH));
  GlobalFree(full);
  EXPECT_NE(CF_FileGroupDescriptor(), 0);
  EXPECT_EQ(CF_FileGroupDescriptor(), TClipboard::RegisterFormat("FileGroupDescriptor"));
}

TEST(DragFormats, LinksAreReadUpToTheirEnd) {
  // 19 characters of link, a zero and four more bytes make 24. Reading stops at the zero.
  HGLOBAL link = GlobalOf("http://example.org/\0junk", 24);
  EXPECT_EQ(ReadUrl(link), "http://example.org/");
  GlobalFree(link);
  HGLOBAL open = GlobalOf("http://no-end", 13);
  // Without a zero the reader goes on to the end of the block, which may be larger than the 13
  // bytes asked for. So only the start is compared, and the length is held to the block's size.
  EXPECT_EQ(ReadUrl(open).substr(0, 13), "http://no-end");
  EXPECT_LE(ReadUrl(open).size(), GlobalSize(open));
  GlobalFree(open);
  EXPECT_EQ(CF_URL(), TClipboard::RegisterFormat("UniformResourceLocator"));
}

}  // namespace
}  // namespace tk
