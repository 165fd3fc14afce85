// The host build measures without a device: the fixed-width cache.
#include "richtext/layout/FontInfoCache.h"

namespace tk {

TRPFontInfoCache* CreateDefaultFontInfoCache(TCustomRPData* owner, TRPStyle* style, TCanvas*, bool, bool) {
  return Create<TRPFixedFontInfoCache>(owner, style, nullptr);
}

}  // namespace tk
