// TDataObject: the IDataObject the toolkit offers in drag and drop (and to OleSetClipboard): data in
// global memory, bitmaps and metafiles by format, handed out as copies, with the format list and the
// COM error codes a receiver expects.
#pragma once

#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/controls/ComObject.h"

namespace tk {

class TDataObject : public TComObject<IDataObject> {
  TK_CLASS(TDataObject)

  TDataObject() = default;

  // Offers `size` bytes in global memory as `format` (replacing what the format held).
  void SetGlobal(CLIPFORMAT format, const void* data, size_t size);
  // Offers a medium of any kind; the object owns it from now on.
  void SetMedium(const FORMATETC& format, const STGMEDIUM& medium);
  bool HasFormat(CLIPFORMAT format) const;

  // A copy of the data (OleDuplicateData), the caller's to release with ReleaseStgMedium.
  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) noexcept override;
  // Into the caller's global block; STG_E_MEDIUMFULL when it is too small, DV_E_TYMED for other media.
  STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) noexcept override;
  // S_OK, or DV_E_FORMATETC (no such format), DV_E_DVASPECT (not DVASPECT_CONTENT) or DV_E_TYMED (not
  // in a medium asked for).
  STDMETHODIMP QueryGetData(FORMATETC* format) noexcept override;
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) noexcept override;
  // Takes the medium (with `release`) or a copy of it.
  STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) noexcept override;
  // DATADIR_GET: the formats offered; DATADIR_SET: E_NOTIMPL.
  STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) noexcept override;
  // Advise sinks are not supported: OLE_E_ADVISENOTSUPPORTED.
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) noexcept override;
  STDMETHODIMP DUnadvise(DWORD) noexcept override;
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) noexcept override;

 protected:
  ~TDataObject() override;

 private:
  struct TEntry {
    FORMATETC Format;
    STGMEDIUM Medium;
  };
  // The entry of the format, or the error code that says why there is none fit for `format`.
  HRESULT Find(const FORMATETC* format, const TEntry*& entry) const;
  void Store(const FORMATETC& format, const STGMEDIUM& medium);

  std::vector<TEntry> FEntries;
};

}  // namespace tk
