// The drop target's steps and readers, the drag source's rendering and checks, and the format list.
#include "richtext/layout/win32/RPDragDrop.h"

#include <cstring>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/DropData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "toolkit/controls/DragFormats.h"
#include "toolkit/controls/DropTarget.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/ShellDropBlocks.h"

namespace tk {

// Carries OLE drag and drop for the rich-text controls from both ends. On the receiving side,
// DragEnter decides whether the data, the effect and the point are acceptable and keeps the answer
// in FEntered, which DragOver and Drop rely on; the static readers then pull single formats out of
// the data object. On the sending side, RPDragFormats is the one list behind the enumerator and
// CheckFormat, and GetData renders the live selection when asked. A medium rendered early by
// GetDataInFormat is held in FMedium and handed over by the next GetData.
TK_IMPLEMENT_CLASS(TRPDropTarget, TObject)
TK_IMPLEMENT_CLASS(TRPEnumFormatEtc, TEnumFormatEtc)
TK_IMPLEMENT_CLASS(TRPDropSource, TObject)

namespace {

// The bytes of a medium's global block; the medium is released.
bool TakeGlobalBytes(STGMEDIUM& medium, std::vector<Byte>& bytes) {
  // The guard runs on both ways out, so a medium that arrived in another storage is released too,
  // and the caller must not touch it afterwards.
  ScopeGuard release([&] { ReleaseStgMedium(&medium); });
  if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) return false;
  // The bytes go into the caller's own vector, because the global block is gone once the guard has
  // run.
  bytes = ReadGlobalBlock(medium.hGlobal);
  return true;
}

// GetMedium answers false with nothing left to release, so TakeGlobalBytes runs, and releases,
// just when a medium was really obtained.
bool GetGlobalBytes(IDataObject* data, Word format, std::vector<Byte>& bytes) {
  STGMEDIUM medium{};
  return TRPDropTarget::GetMedium(data, format, medium) && TakeGlobalBytes(medium, bytes);
}

// The view borrows the vector's storage: it holds good while the vector lives and is not resized.
std::string_view ViewOf(const std::vector<Byte>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A shared, zero-filled global block holding `bytes`; nil when none can be had.
HGLOBAL GlobalBlockOf(const AnsiString& bytes) {
  // GlobalAlloc may round the size up. Zero-filling keeps the extra bytes at zero, so a reader
  // that goes by GlobalSize finds no stray memory behind the content.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, bytes.size());
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// The two library formats are registered at run time, and a failed registration yields 0. The test
// against 0 keeps an empty format number from matching such an entry.
bool IsBlockFormat(Word format) {
  return format == CF_TEXT || format == CF_UNICODETEXT ||
         (format != 0 && (format == CFRP_RPF || format == CFRP_RTF));
}

}  // namespace

// The result is a single storage flag, which GetMedium later compares for equality with what the
// source delivered.
DWORD TymedForFormat(Word format) {
  switch (format) {
    case CF_BITMAP:
      return TYMED_GDI;
    case CF_METAFILEPICT:
      return TYMED_MFPICT;
    case CF_ENHMETAFILE:
      return TYMED_ENHMF;
    default:
      return TYMED_HGLOBAL;
  }
}

// For example CF_TEXT gives TYMED_HGLOBAL and CF_BITMAP gives TYMED_GDI, while CF_DIB falls to the
// memory default of TymedForFormat and so gives 0. A 0 matches no requested storage in
// CheckFormat.
DWORD TymedForSourceFormat(Word format) {
  if (IsBlockFormat(format)) return TYMED_HGLOBAL;
  // Other formats a drag offers only as pictures; any other memory block is none of ours.
  const DWORD tymed = TymedForFormat(format);
  return tymed == TYMED_HGLOBAL ? 0 : tymed;
}

// ------------------------------------------------------------------------------------------ drop target

TRPDropTarget::~TRPDropTarget() {
  // After Detach the owner is nil and is not called, since the control may be gone before the last
  // reference to this target.
  if (FOwner) OwnerReleaseDropTarget();
}

TPoint TRPDropTarget::ClientPoint(POINTL point) {
  return FOwner ? FOwner->ScreenToClient(TPoint{point.x, point.y}) : TPoint{point.x, point.y};
}

// Asks for the full content (index -1) with no target device, in the one storage the readers can
// handle.
FORMATETC TRPDropTarget::FillFormatEtc(Word format) {
  return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TymedForFormat(format)};
}

// IsDragging ties the move to a drag that began in this same control; text from another control or
// program is copied or linked instead.
bool TRPDropTarget::IsMoveDrop(DWORD keyState, DWORD allowed) {
  auto* pane = dynamic_cast<TCustomRichPane*>(FOwner);
  return !(keyState & MK_CONTROL) && (allowed & DROPEFFECT_MOVE) && pane && pane->RPData()->IsDragging();
}

// With copy and move allowed (1 | 2 = 3), a drag from this control gives move; holding Ctrl, or
// dragging from elsewhere, gives copy. With neither usable the answer is link.
DWORD TRPDropTarget::ChooseEffect(DWORD keyState, DWORD allowed) {
  if (IsMoveDrop(keyState, allowed)) return DROPEFFECT_MOVE;
  return (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_LINK;
}

bool TRPDropTarget::HasAcceptableFormat(IDataObject* data) {
  if (!FOwner || !data) return false;
  TComPtr<IEnumFORMATETC> formats;
  if (FAILED(data->EnumFormatEtc(DATADIR_GET, formats.Receive())) || !formats) return false;
  FORMATETC format;
  ULONG fetched = 0;
  while (formats->Next(1, &format, &fetched) == S_OK && fetched == 1) {
    // The enumerator allocates the device description for the caller. It is freed before the
    // format is tested, so the early return does not leak it.
    if (format.ptd) CoTaskMemFree(format.ptd);
    if (OwnerCanAcceptFormat(format.cfFormat)) return true;
  }
  return false;
}

STDMETHODIMP TRPDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                      DWORD* effect) noexcept {
  if (!effect) return E_INVALIDARG;
  const DWORD allowed = *effect;
  *effect = DROPEFFECT_NONE;
  // Cleared before anything can fail, so an enter that raises leaves the later DragOver and Drop
  // refusing the data.
  FEntered = false;
  FAllowed = allowed;
  return ComGuard(this, [&] {
    if (!FOwner) return S_OK;
    const TPoint pos = ClientPoint(point);
    DWORD chosen = HasAcceptableFormat(data) ? ChooseEffect(keyState, allowed) : DROPEFFECT_NONE;
    // The owner hears of the enter even when the effect is none. DragLeave, and Drop on a refused
    // drag, report the leave regardless of FEntered, so the owner sees matching steps.
    OwnerDragEnter(data, keyState, chosen, allowed, pos);
    if (chosen != DROPEFFECT_NONE) {
      // This answer holds until the drag leaves or enters again: while FEntered is false, DragOver
      // returns no effect at other points as well.
      FEntered = OwnerCanAcceptAtPos(pos);
      if (!FEntered) chosen = DROPEFFECT_NONE;
    }
    *effect = chosen;
    return S_OK;
  });
}

STDMETHODIMP TRPDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) noexcept {
  if (!effect) return E_INVALIDARG;
  const DWORD allowed = *effect;
  *effect = DROPEFFECT_NONE;
  return ComGuard(this, [&] {
    if (!FOwner || !FEntered) return S_OK;
    const TPoint pos = ClientPoint(point);
    // A refused point leaves the effect at none and skips OwnerDragOver, but FEntered stays set,
    // so the drag can be accepted again further on.
    if (!OwnerCanDropAtPos(pos)) return S_OK;
    // Chosen afresh at each step, because the user may press or release Ctrl while dragging.
    DWORD chosen = ChooseEffect(keyState, allowed);
    OwnerDragOver(keyState, pos, chosen);
    *effect = chosen;
    return S_OK;
  });
}

STDMETHODIMP TRPDropTarget::DragLeave() noexcept {
  return ComGuard(this, [&] {
    if (FOwner) OwnerDragLeave();
    FEntered = false;
    return S_OK;
  });
}

STDMETHODIMP TRPDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) noexcept {
  if (!effect) return E_INVALIDARG;
  const DWORD allowed = *effect;
  *effect = DROPEFFECT_NONE;
  return ComGuard(this, [&] {
    if (!FOwner) return S_OK;
    if (!FEntered || !data) {
      // Nothing was accepted at enter: the drag only leaves.
      OwnerDragLeave();
      return S_OK;
    }
    // Cleared before the owner handles the data, so the visit counts as finished even if OwnerDrop
    // raises.
    FEntered = false;
    const bool move = IsMoveDrop(keyState, allowed);
    // With allowed at 4 (link) and the owner reporting 1 (copy), the source is told 4.
    DWORD done = OwnerDrop(data, move, keyState, ClientPoint(point), allowed);
    // A copy the source does not offer is reported as a link.
    if (done == DROPEFFECT_COPY && !(allowed & DROPEFFECT_COPY)) done = DROPEFFECT_LINK;
    *effect = done;
    return S_OK;
  });
}

bool TRPDropTarget::HasFormat(IDataObject* data, Word format) {
  if (!data || format == 0) return false;
  FORMATETC f = FillFormatEtc(format);
  // The comparison is with S_OK and not SUCCEEDED, since S_FALSE is a success code that does not
  // mean yes.
  return data->QueryGetData(&f) == S_OK;
}

bool TRPDropTarget::GetMedium(IDataObject* data, Word format, STGMEDIUM& medium) {
  medium = STGMEDIUM{};
  if (!data || format == 0) return false;
  FORMATETC f = FillFormatEtc(format);
  if (data->GetData(&f, &medium) != S_OK) return false;
  // A source may answer in another storage than the one asked for. Such a medium is released and
  // zeroed here, so a false result leaves the caller nothing to free.
  if (medium.tymed == f.tymed) return true;
  ReleaseStgMedium(&medium);
  medium = STGMEDIUM{};
  return false;
}

bool TRPDropTarget::GetAsStream(IDataObject* data, Word format, TMemoryStream& stream) {
  std::vector<Byte> bytes;
  if (!GetGlobalBytes(data, format, bytes)) return false;
  std::string_view content = ViewOf(bytes);
  if (format == CFRP_RPF) content = RPFBlockContent(content);
  // The stream is touched after the read succeeded; on failure it keeps its former content and
  // position.
  stream.Clear();
  if (!content.empty()) stream.WriteBuffer(content.data(), content.size());
  // Rewound so that the caller reads from the first byte.
  stream.SetPosition(0);
  return true;
}

bool TRPDropTarget::GetAsString(IDataObject* data, Word format, AnsiString& text) {
  std::vector<Byte> bytes;
  if (!GetGlobalBytes(data, format, bytes)) return false;
  text = ParseNulTerminatedText(bytes);
  return true;
}

bool TRPDropTarget::GetAsUnicodeText(IDataObject* data, AnsiString& rawUnicode) {
  std::vector<Byte> bytes;
  if (!GetGlobalBytes(data, CF_UNICODETEXT, bytes)) return false;
  const WideString text = ParseNulTerminatedWideText(bytes);
  // The length is counted in bytes, two for each UTF-16 unit: "AB" becomes the four bytes 41 00 42
  // 00.
  rawUnicode.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  return true;
}

TOwned<TBitmap> TRPDropTarget::GetAsBitmap(IDataObject* data, bool allowDIB) {
  // The bitmap loader checks a DIB's header, colour table and bits against the block's size.
  STGMEDIUM medium{};
  if (allowDIB && GetMedium(data, CF_DIB, medium)) {
    ScopeGuard release([&] { ReleaseStgMedium(&medium); });
    try {
      TOwned<TBitmap> bitmap(Create<TBitmap>());
      bitmap->LoadFromClipboardFormat(CF_DIB, medium.hGlobal, nullptr);
      return bitmap;
    } catch (const Exception&) {
      // A damaged DIB: the device-dependent form may still be good.
    }
  }
  // The same variable serves again: the inner guard has released a DIB medium by now, and
  // GetMedium zeroes the structure before filling it.
  if (!GetMedium(data, CF_BITMAP, medium)) return nullptr;
  ScopeGuard release([&] { ReleaseStgMedium(&medium); });
  try {
    TOwned<TBitmap> bitmap(Create<TBitmap>());
    bitmap->LoadFromClipboardFormat(CF_BITMAP, medium.hBitmap, nullptr);
    return bitmap;
  } catch (const Exception&) {
    return nullptr;
  }
}

TOwned<TMetafile> TRPDropTarget::GetAsMetafile(IDataObject* data) {
  STGMEDIUM medium{};
  if (!GetMedium(data, CF_ENHMETAFILE, medium)) return nullptr;
  // The medium keeps its handle through the load and is released afterwards, whether the load
  // succeeded or raised.
  ScopeGuard release([&] { ReleaseStgMedium(&medium); });
  try {
    TOwned<TMetafile> metafile(Create<TMetafile>());
    metafile->LoadFromClipboardFormat(CF_ENHMETAFILE, medium.hEnhMetaFile, nullptr);
    return metafile;
  } catch (const Exception&) {
    return nullptr;
  }
}

std::vector<WideString> TRPDropTarget::GetFileNames(IDataObject* data) {
  std::vector<Byte> bytes;
  if (!GetGlobalBytes(data, CF_HDROP, bytes)) return {};
  return ParseDropFiles(bytes);
}

bool TRPDropTarget::RegisterTarget() {
  // OLE registers a target for one window handle, so a control whose window is recreated has to
  // register again.
  return FOwner && FOwner->HandleAllocated() && SUCCEEDED(RegisterDropTarget(FOwner->Handle(), this));
}

void TRPDropTarget::RevokeTarget() {
  if (FOwner && FOwner->HandleAllocated()) RevokeDropTarget(FOwner->Handle());
}

// ------------------------------------------------------------------------------------------ format list

TGraphic* SelectedGraphicOf(TCustomRPFormattedData* rpData) {
  TCustomRPItemInfo* item = rpData->GetSelectedImageItem();
  if (!item) return nullptr;
  // An item that has a picture answers with that picture's graphic, even a nil one; the
  // graphic-item test is for items without a picture.
  if (TPicture* picture = item->GetPicture()) return picture->Graphic();
  auto* graphicItem = dynamic_cast<TRPGraphicItemInfo*>(item);
  return graphicItem ? graphicItem->Image.get() : nullptr;
}

// A graphic that is neither metafile nor bitmap adds no entry, so such a selection is offered as
// RPF, RTF and text. A nil picture fails both casts and does the same.
std::vector<FORMATETC> RPDragFormats(TGraphic* picture) {
  std::vector<FORMATETC> formats;
  const auto add = [&](Word format) {
    formats.push_back(FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TymedForSourceFormat(format)});
  };
  add(CFRP_RPF);
  add(CFRP_RTF);
  add(CF_TEXT);
  add(CF_UNICODETEXT);
  if (dynamic_cast<TMetafile*>(picture))
    add(CF_ENHMETAFILE);
  else if (dynamic_cast<TBitmap*>(picture))
    add(CF_BITMAP);
  return formats;
}

// ------------------------------------------------------------------------------------------ drag source

TRPDropSource::TRPDropSource(TCustomRichPane* owner) : TRPScrollerInternalIfcObject(owner), FPane(owner) {}

TRPDropSource::~TRPDropSource() {
  // A source detached earlier has no control to tell; the held medium is released in either case.
  if (FPane) FPane->DropSourceGone(this);
  ReleaseHeld();
}

void TRPDropSource::Detach() {
  FPane = nullptr;
  FOwner = nullptr;
}

void TRPDropSource::ReleaseHeld() {
  // FHeld tells whether FMedium owns anything. Resetting both makes a repeated call do nothing.
  if (FHeld) ReleaseStgMedium(&FMedium);
  FHeld = false;
  FMedium = STGMEDIUM{};
}

TGraphic* TRPDropSource::SelectedGraphic() { return FPane ? SelectedGraphicOf(FPane->RPData()) : nullptr; }

STDMETHODIMP TRPDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) noexcept {
  return ComGuard(this, [&]() -> HRESULT {
    // The button held: this is a real drag, not a click inside the selection.
    if ((keyState & MK_LBUTTON) && FPane) FPane->RPData()->State &= ~rpstDragButtonNotSeen;
    // Escape is tested before the button, so pressing it cancels even when the button is released
    // at the same moment.
    if (escapePressed) return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
  });
}

STDMETHODIMP TRPDropSource::GiveFeedback(DWORD) noexcept { return DRAGDROP_S_USEDEFAULTCURSORS; }

HRESULT TRPDropSource::CheckFormat(const FORMATETC* format) {
  if (!format) return E_INVALIDARG;
  bool offered = false;
  // The list is rebuilt from the present selection at each check, so the picture format is
  // accepted just while one picture is selected.
  for (const FORMATETC& f : RPDragFormats(SelectedGraphic()))
    offered = offered || f.cfFormat == format->cfFormat;
  if (!offered || format->cfFormat == 0) return DV_E_FORMATETC;
  if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  // The caller's storage is a set of flags: for CF_TEXT, a request for 1 | 4 (global memory or
  // stream) passes because 5 & 1 is not 0.
  if (!(format->tymed & TymedForSourceFormat(format->cfFormat))) return DV_E_TYMED;
  return S_OK;
}

// Rendering needs the control for its colour and background as well as its data, so a detached
// source answers false.
bool TRPDropSource::Render(Word format, AnsiString& block) {
  if (!FPane) return false;
  TRichPaneRPData* rpData = FPane->RPData();
  const TColor color = FPane->GetEffectiveColor();
  TRPBackground* background = FPane->GetBackground();
  if (format == CF_TEXT) return rpData->RenderDragFormat(TRPDragFormat::Text, block, color, background);
  if (format == CF_UNICODETEXT)
    return rpData->RenderDragFormat(TRPDragFormat::UnicodeText, block, color, background);
  if (format == CFRP_RPF) return rpData->RenderDragFormat(TRPDragFormat::RPF, block, color, background);
  if (format == CFRP_RTF) return rpData->RenderDragFormat(TRPDragFormat::RTF, block, color, background);
  return false;
}

STDMETHODIMP TRPDropSource::GetData(FORMATETC* format, STGMEDIUM* medium) noexcept {
  if (!medium) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  return ComGuard(this, [&]() -> HRESULT {
    if (FHeld) {
      // Rendered before the dragged selection went (a drop onto the dragging control).
      *medium = FMedium;
      // Ownership passes to the caller here. Without this reset ReleaseHeld would later release
      // the same handle a second time.
      FHeld = false;
      FMedium = STGMEDIUM{};
      return S_OK;
    }
    if (const HRESULT check = CheckFormat(format); check != S_OK) return check;
    if (IsBlockFormat(format->cfFormat)) {
      AnsiString block;
      if (!Render(format->cfFormat, block)) return DV_E_FORMATETC;
      HGLOBAL global = GlobalBlockOf(block);
      if (!global) return E_OUTOFMEMORY;
      // The release interface stays nil from the zeroed medium, which makes the receiver the one
      // to free the block.
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = global;
      return S_OK;
    }
    TGraphic* graphic = SelectedGraphic();
    if (!graphic) return DV_E_FORMATETC;
    Word clipFormat = 0;
    HANDLE handle = nullptr;
    HPALETTE palette = nullptr;
    // The graphic itself picks the clipboard format it writes, hence the comparison with the
    // requested one below.
    graphic->SaveToClipboardFormat(clipFormat, handle, palette);
    // A medium has no place for a palette, so it is deleted here; the stock palette belongs to the
    // system and is left alone.
    if (palette && palette != GetStockObject(DEFAULT_PALETTE)) DeleteObject(palette);
    if (!handle) return E_OUTOFMEMORY;
    if (clipFormat != format->cfFormat) {
      // Not the format the list promised for this picture.
      if (clipFormat == CF_ENHMETAFILE)
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(handle));
      else
        DeleteObject(handle);
      return DV_E_FORMATETC;
    }
    // CheckFormat lets through two picture formats, so what is not a bitmap here is an enhanced
    // metafile.
    if (clipFormat == CF_BITMAP) {
      medium->tymed = TYMED_GDI;
      medium->hBitmap = static_cast<HBITMAP>(handle);
    } else {
      medium->tymed = TYMED_ENHMF;
      medium->hEnhMetaFile = static_cast<HENHMETAFILE>(handle);
    }
    return S_OK;
  });
}

STDMETHODIMP TRPDropSource::GetDataHere(FORMATETC* format, STGMEDIUM* medium) noexcept {
  if (!medium) return E_INVALIDARG;
  return ComGuard(this, [&]() -> HRESULT {
    if (const HRESULT check = CheckFormat(format); check != S_OK) return check;
    const Word cf = format->cfFormat;
    // Only the formats that fit a block the caller sized.
    if (cf != CF_TEXT && cf != CFRP_RPF && cf != CFRP_RTF) return DV_E_FORMATETC;
    // The caller supplies and keeps the block; this method neither allocates nor frees one.
    if (medium->tymed != TYMED_HGLOBAL || !medium->hGlobal) return DV_E_TYMED;
    AnsiString block;
    if (!Render(cf, block)) return DV_E_FORMATETC;
    // Checked before the copy, so a block that is too small is left unwritten.
    if (GlobalSize(medium->hGlobal) < block.size()) return STG_E_MEDIUMFULL;
    void* p = GlobalLock(medium->hGlobal);
    if (!p) return E_OUTOFMEMORY;
    std::memcpy(p, block.data(), block.size());
    GlobalUnlock(medium->hGlobal);
    return S_OK;
  });
}

STDMETHODIMP TRPDropSource::QueryGetData(FORMATETC* format) noexcept {
  // While a medium is held the format is not checked, in step with GetData, which then hands it
  // over without a check.
  return ComGuard(this, [&]() -> HRESULT { return FHeld ? S_OK : CheckFormat(format); });
}

STDMETHODIMP TRPDropSource::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) noexcept {
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP TRPDropSource::SetData(FORMATETC*, STGMEDIUM*, BOOL) noexcept { return E_NOTIMPL; }

STDMETHODIMP TRPDropSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) noexcept {
  if (!result) return E_INVALIDARG;
  *result = nullptr;
  if (direction == DATADIR_SET) return E_NOTIMPL;
  if (direction != DATADIR_GET) return E_INVALIDARG;
  return ComGuard(this, [&]() -> HRESULT {
    // The enumerator gets its list at creation, so a later change of the selection does not alter
    // it.
    auto* formats = new TRPEnumFormatEtc(SelectedGraphic(), 0);
    // This reference belongs to the caller, who releases it.
    formats->AddRef();
    *result = formats;
    return S_OK;
  });
}

STDMETHODIMP TRPDropSource::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) noexcept {
  return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP TRPDropSource::DUnadvise(DWORD) noexcept { return OLE_E_ADVISENOTSUPPORTED; }

STDMETHODIMP TRPDropSource::EnumDAdvise(IEnumSTATDATA** result) noexcept {
  if (result) *result = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

bool TRPDropSource::GetDataInFormat(Word format) {
  // Must come first: with a medium still held, GetData would return that old one instead of
  // rendering the requested format.
  ReleaseHeld();
  // A format the source does not render gets storage 0 here and is refused by CheckFormat.
  FORMATETC f{format, nullptr, DVASPECT_CONTENT, -1, TymedForSourceFormat(format)};
  STGMEDIUM medium{};
  if (GetData(&f, &medium) != S_OK) return false;
  FMedium = medium;
  FHeld = true;
  return true;
}

}  // namespace tk
