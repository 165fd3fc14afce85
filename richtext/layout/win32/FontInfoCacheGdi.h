// The device-context font caches: the fast one gives every text style a memory device context of its
// own, the low-resource one selects each style into the shared canvas when it is asked for.
#pragma once

#include "richtext/layout/FontInfoCache.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TRPFontInfoCacheFast : public TRPFontInfoCache {
  TK_CLASS(TRPFontInfoCacheFast)
  using TRPFontInfoCache::TRPFontInfoCache;

  TRPFontInfoCacheItem* GetItem(Longint styleNo) override;
};

class TRPFontInfoCacheLowResource : public TRPFontInfoCache {
  TK_CLASS(TRPFontInfoCacheLowResource)
  TRPFontInfoCacheLowResource(TCustomRPData* owner, TRPStyle* style, TCanvas* canvas, bool canUseCustomPPI);
  ~TRPFontInfoCacheLowResource() override;

  TRPFontInfoCacheItem* GetItem(Longint styleNo) override;

 private:
  TOwned<TCanvas> FOwnCanvas;  // made on the screen when the cache is given no canvas
};

}  // namespace tk
