// TDataObject: the format table, copies of media, and the checks of each request.
#include "toolkit/controls/DataObject.h"

#include <cstring>

#include "toolkit/controls/EnumFormatEtc.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Keeps a list of formats with their media, at most one entry per clipboard format, and answers
// COM requests from it with copies. SetGlobal, SetMedium and SetData all end in Store, which
// replaces or appends an entry; GetData, GetDataHere and QueryGetData all begin with Find, which
// yields the entry or the error code to return. The list owns its media: each is released when its
// format is stored again or when the object is destroyed.
TK_IMPLEMENT_CLASS(TDataObject, TObject)

namespace {

// A new global block holding a copy of `source`, as large as the system says it is; nil on failure.
HGLOBAL CopyGlobal(HGLOBAL source) {
  // GlobalSize can exceed the size asked for at allocation, because the system may round up. A
  // receiver that needs the exact length must find it in the data itself.
  const SIZE_T size = GlobalSize(source);
  const void* from = GlobalLock(source);
  if (!from) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (void* to = copy ? GlobalLock(copy) : nullptr) {
    std::memcpy(to, from, size);
    GlobalUnlock(copy);
  }
  GlobalUnlock(source);
  return copy;
}

// A copy of `source` in a medium of the same kind, owned by the caller.
HRESULT CopyMedium(const STGMEDIUM& source, STGMEDIUM& copy) {
  // Clearing the whole structure also leaves pUnkForRelease null, which makes ReleaseStgMedium
  // free the copied handle itself.
  copy = STGMEDIUM{};
  copy.tymed = source.tymed;
  switch (source.tymed) {
    case TYMED_HGLOBAL:
      copy.hGlobal = CopyGlobal(source.hGlobal);
      return copy.hGlobal ? S_OK : E_OUTOFMEMORY;
    case TYMED_GDI:
      copy.hBitmap = static_cast<HBITMAP>(OleDuplicateData(source.hBitmap, CF_BITMAP, 0));
      return copy.hBitmap ? S_OK : E_OUTOFMEMORY;
    case TYMED_MFPICT:
      // A METAFILEPICT is a global block that refers to a separate metafile. Copying just the
      // block would leave two owners of one metafile, so OleDuplicateData is used to duplicate
      // both.
      copy.hMetaFilePict = OleDuplicateData(source.hMetaFilePict, CF_METAFILEPICT, GMEM_MOVEABLE);
      return copy.hMetaFilePict ? S_OK : E_OUTOFMEMORY;
    case TYMED_ENHMF:
      copy.hEnhMetaFile = static_cast<HENHMETAFILE>(OleDuplicateData(source.hEnhMetaFile, CF_ENHMETAFILE, 0));
      return copy.hEnhMetaFile ? S_OK : E_OUTOFMEMORY;
    default:
      // Files, streams and storages end here; TYMED_NULL tells the receiver that there is nothing
      // to release.
      copy.tymed = TYMED_NULL;
      return DV_E_TYMED;
  }
}

// Must stay in step with the switch in CopyMedium. When SetData takes a medium over, no copy is
// made, so this mask is what keeps out a kind that GetData could not hand out later.
constexpr DWORD kMedia = TYMED_HGLOBAL | TYMED_GDI | TYMED_MFPICT | TYMED_ENHMF;

}  // namespace

TDataObject::~TDataObject() {
  for (TEntry& entry : FEntries) ReleaseStgMedium(&entry.Medium);
}

void TDataObject::SetGlobal(CLIPFORMAT format, const void* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) RaiseLastOSError();
  // A movable block of size zero cannot be locked, so the lock and copy are left out for empty
  // data.
  if (size) {
    void* to = GlobalLock(block);
    if (!to) {
      // The block is not in the list yet, so nobody else would free it.
      GlobalFree(block);
      RaiseLastOSError();
    }
    std::memcpy(to, data, size);
    GlobalUnlock(block);
  }
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block;
  Store(FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, medium);
}

// Narrows the format to what is really held: one that allows TYMED_HGLOBAL | TYMED_GDI (17) and
// comes with a bitmap is stored as TYMED_GDI (16). Enumerated formats therefore promise only the
// medium that exists.
void TDataObject::SetMedium(const FORMATETC& format, const STGMEDIUM& medium) {
  FORMATETC f = format;
  f.ptd = nullptr;
  f.tymed = medium.tymed;
  Store(f, medium);
}

// Entries are matched by clipboard format alone, so the same format with another lindex replaces
// the old entry. A replaced entry keeps its place, and enumeration follows the order in which
// formats were first stored.
void TDataObject::Store(const FORMATETC& format, const STGMEDIUM& medium) {
  for (TEntry& entry : FEntries) {
    if (entry.Format.cfFormat == format.cfFormat) {
      ReleaseStgMedium(&entry.Medium);
      entry = TEntry{format, medium};
      return;
    }
  }
  FEntries.push_back(TEntry{format, medium});
}

bool TDataObject::HasFormat(CLIPFORMAT format) const {
  for (const TEntry& entry : FEntries)
    if (entry.Format.cfFormat == format) return true;
  return false;
}

// The first entry with the right format settles the answer, since Store keeps no second one. The
// medium test is a mask: a request for 5 (global memory or stream) fits a global block (1), while
// 4 (stream only) gives DV_E_TYMED. The pointer returned goes into the vector and holds only until
// the next Store.
HRESULT TDataObject::Find(const FORMATETC* format, const TEntry*& found) const {
  found = nullptr;
  if (!format) return E_INVALIDARG;
  for (const TEntry& entry : FEntries) {
    if (entry.Format.cfFormat != format->cfFormat) continue;
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!(format->tymed & entry.Medium.tymed)) return DV_E_TYMED;
    found = &entry;
    return S_OK;
  }
  return DV_E_FORMATETC;
}

STDMETHODIMP TDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) noexcept {
  // Checked before the medium is cleared. Clearing comes ahead of the search, so a refused request
  // leaves the caller an empty medium.
  if (!medium) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  return ComGuard(this, [&] {
    const TEntry* entry;
    if (HRESULT result = Find(format, entry); FAILED(result)) return result;
    return CopyMedium(entry->Medium, *medium);
  });
}

STDMETHODIMP TDataObject::GetDataHere(FORMATETC* format, STGMEDIUM* medium) noexcept {
  if (!medium) return E_INVALIDARG;
  return ComGuard(this, [&]() -> HRESULT {
    const TEntry* entry;
    if (HRESULT result = Find(format, entry); FAILED(result)) return result;
    if (entry->Medium.tymed != TYMED_HGLOBAL || medium->tymed != TYMED_HGLOBAL) return DV_E_TYMED;
    const SIZE_T size = GlobalSize(entry->Medium.hGlobal);
    // The caller's block may be larger, in which case the bytes beyond the data stay as they were.
    if (!medium->hGlobal || GlobalSize(medium->hGlobal) < size) return STG_E_MEDIUMFULL;
    const void* from = GlobalLock(entry->Medium.hGlobal);
    void* to = GlobalLock(medium->hGlobal);
    if (from && to) std::memcpy(to, from, size);
    if (to) GlobalUnlock(medium->hGlobal);
    if (from) GlobalUnlock(entry->Medium.hGlobal);
    return from && to ? S_OK : E_OUTOFMEMORY;
  });
}

// Makes the same checks as GetData, but copies nothing, so GetData can still fail afterwards for
// lack of memory.
STDMETHODIMP TDataObject::QueryGetData(FORMATETC* format) noexcept {
  const TEntry* entry;
  return Find(format, entry);
}

STDMETHODIMP TDataObject::GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) noexcept {
  if (!out) return E_INVALIDARG;
  if (in) *out = *in;
  out->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP TDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) noexcept {
  if (!format || !medium) return E_INVALIDARG;
  if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!(medium->tymed & kMedia) || !(format->tymed & medium->tymed)) return DV_E_TYMED;
  return ComGuard(this, [&] {
    // With `release` this plain structure copy is the handover of the handle. Otherwise CopyMedium
    // overwrites it with a duplicate, and the caller keeps its own medium. A failed copy returns
    // before the list is touched.
    STGMEDIUM kept = *medium;
    if (!release) {
      if (HRESULT result = CopyMedium(*medium, kept); FAILED(result)) return result;
    }
    SetMedium(*format, kept);
    return S_OK;
  });
}

STDMETHODIMP TDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) noexcept {
  if (!result) return E_INVALIDARG;
  *result = nullptr;
  if (direction == DATADIR_SET) return E_NOTIMPL;
  if (direction != DATADIR_GET) return E_INVALIDARG;
  return ComGuard(this, [&] {
    std::vector<FORMATETC> formats;
    // The enumerator gets its own list of formats, so data set later does not disturb an
    // enumeration already running.
    for (const TEntry& entry : FEntries) formats.push_back(entry.Format);
    auto* enumerator = new TEnumFormatEtc(std::move(formats));
    // This reference belongs to the caller, who gives it up with Release.
    enumerator->AddRef();
    *result = enumerator;
    return S_OK;
  });
}

STDMETHODIMP TDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) noexcept {
  return OLE_E_ADVISENOTSUPPORTED;
}
STDMETHODIMP TDataObject::DUnadvise(DWORD) noexcept { return OLE_E_ADVISENOTSUPPORTED; }
STDMETHODIMP TDataObject::EnumDAdvise(IEnumSTATDATA**) noexcept { return OLE_E_ADVISENOTSUPPORTED; }

}  // namespace tk
