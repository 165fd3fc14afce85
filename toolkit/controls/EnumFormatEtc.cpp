// TEnumFormatEtc: a position in a copied list of formats.
#include "toolkit/controls/EnumFormatEtc.h"

#include <algorithm>

namespace tk {

// Walks a private copy of a format list for COM callers, with FPosition as the only state that
// moves. The constructor clamps the position to the list's length, and Next and Skip advance by no
// more than what is left. So the subtraction in both cannot wrap below zero.
TK_IMPLEMENT_CLASS(TEnumFormatEtc, TObject)

TEnumFormatEtc::TEnumFormatEtc(std::vector<FORMATETC> formats, size_t position)
    : FFormats(std::move(formats)), FPosition(std::min(position, FFormats.size())) {
  for (FORMATETC& f : FFormats) f.ptd = nullptr;
}

STDMETHODIMP TEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched) noexcept {
  if (fetched) *fetched = 0;
  if (!formats || (count > 1 && !fetched)) return E_INVALIDARG;
  // With 3 formats and FPosition at 2, a request for 5 copies 1, moves to 3 and returns S_FALSE.
  const size_t n = std::min<size_t>(count, FFormats.size() - FPosition);
  std::copy_n(FFormats.begin() + static_cast<std::ptrdiff_t>(FPosition), n, formats);
  FPosition += n;
  if (fetched) *fetched = static_cast<ULONG>(n);
  return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP TEnumFormatEtc::Skip(ULONG count) noexcept {
  const size_t n = std::min<size_t>(count, FFormats.size() - FPosition);
  FPosition += n;
  return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP TEnumFormatEtc::Reset() noexcept {
  FPosition = 0;
  return S_OK;
}

STDMETHODIMP TEnumFormatEtc::Clone(IEnumFORMATETC** result) noexcept {
  if (!result) return E_INVALIDARG;
  *result = nullptr;
  return ComGuard(this, [&] {
    auto* clone = new TEnumFormatEtc(FFormats, FPosition);
    clone->AddRef();
    *result = clone;
    return S_OK;
  });
}

}  // namespace tk
