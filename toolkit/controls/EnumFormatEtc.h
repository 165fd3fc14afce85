// TEnumFormatEtc: the IEnumFORMATETC a data object hands out to list the formats it offers.
#pragma once

#include <vector>

#include "toolkit/controls/ComObject.h"

namespace tk {

class TEnumFormatEtc : public TComObject<IEnumFORMATETC> {
  TK_CLASS(TEnumFormatEtc)

  // The formats are copied without target devices.
  explicit TEnumFormatEtc(std::vector<FORMATETC> formats, size_t position = 0);

  // Up to `count` formats from the position; S_FALSE when fewer were left. `fetched` may be nil only
  // when one is asked for.
  STDMETHODIMP Next(ULONG count, FORMATETC* formats, ULONG* fetched) noexcept override;
  // S_FALSE when fewer than `count` were left (the position ends at the end).
  STDMETHODIMP Skip(ULONG count) noexcept override;
  STDMETHODIMP Reset() noexcept override;
  // A new enumerator at the same position.
  STDMETHODIMP Clone(IEnumFORMATETC** result) noexcept override;

 private:
  std::vector<FORMATETC> FFormats;
  size_t FPosition;
};

}  // namespace tk
