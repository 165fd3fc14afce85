// TEnumFormatEtc: a position in a copied list of formats.
#include "toolkit/controls/EnumFormatEtc.h"

#include <algorithm>

namespace tk {

TK_IMPLEMENT_CLASS(TEnumFormatEtc, TObject)

TEnumFormatEtc::TEnumFormatEtc(std::vector<FORMATETC> formats, size_t position)
    : formats_(std::move(formats)), position_(std::min(position, formats_.size())) {
  for (FORMATETC& f : formats_) f.ptd = nullptr;
}

STDMETHODIMP TEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched) noexcept {
  if (fetched) *fetched = 0;
  if (!formats || (count > 1 && !fetched)) return E_INVALIDARG;
  const size_t n = std::min<size_t>(count, formats_.size() - position_);
  std::copy_n(formats_.begin() + static_cast<std::ptrdiff_t>(position_), n, formats);
  position_ += n;
  if (fetched) *fetched = static_cast<ULONG>(n);
  return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP TEnumFormatEtc::Skip(ULONG count) noexcept {
  const size_t n = std::min<size_t>(count, formats_.size() - position_);
  position_ += n;
  return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP TEnumFormatEtc::Reset() noexcept {
  position_ = 0;
  return S_OK;
}

STDMETHODIMP TEnumFormatEtc::Clone(IEnumFORMATETC** result) noexcept {
  if (!result) return E_INVALIDARG;
  *result = nullptr;
  return ComGuard(this, [&] {
    auto* clone = new TEnumFormatEtc(formats_, position_);
    clone->AddRef();
    *result = clone;
    return S_OK;
  });
}

}  // namespace tk
