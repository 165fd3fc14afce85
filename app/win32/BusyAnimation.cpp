// Loading the busy animation from the resource library.
#include "app/win32/BusyAnimation.h"

#include "app/CompanionFiles.h"
#include "codecs/gif/win32/GIFImage.h"
#include "toolkit/controls/Image.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/platform/Resources.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

void StartBusyAnimation(TImage* image, const AnsiString& name) {
  const WideString library = WideProgramFolder() + AnsiToWide(kResourceLibraryFileName);
  // Only its resources are wanted: nothing of it runs. (Module 0 would be the executable itself.)
  const platform::HModule module = platform::LoadDataModule(library);
  if (!module) throw EResNotFound(SResNotFound, {UpperCase(name)});
  ScopeGuard unload([&] {
    if (module) platform::FreeDataModule(module);
  });
  TResourceStream stream(module, UpperCase(name), kBusyAnimationType);
  TOwned<TGIFImage> gif(Create<TGIFImage>());
  gif->LoadFromStream(&stream);
  image->Picture()->Assign(gif.get());
  if (auto* shown = dynamic_cast<TGIFImage*>(image->Picture()->Graphic())) shown->SetAnimate(true);
}

void StopBusyAnimation(TImage* image) { image->Picture()->SetGraphic(nullptr); }

}  // namespace tk
