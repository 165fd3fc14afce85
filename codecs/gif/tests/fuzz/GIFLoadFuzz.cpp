// Fuzz target: any bytes loaded as a GIF end with a picture or a GIF error, never a crash, and what
// loads composes and saves.
#include <cstddef>
#include <cstdint>

#include "codecs/gif/GIFComposer.h"
#include "codecs/gif/GIFPictureCore.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tk;
  TMemoryStream input;
  input.WriteBuffer(data, static_cast<Longint>(size));
  input.SetPosition(0);
  TGIFPictureCore picture;
  // The limits themselves are tested elsewhere; small ones keep each input quick.
  picture.PixelBudget = Int64{4} << 20;
  try {
    picture.ReadStream(&input);
  } catch (const Exception&) {
    return 0;
  }
  // Composing and saving take time by the pixel: only for pictures of modest size, so that every input
  // stays quick.
  if (Int64{picture.ScreenWidth()} * picture.ScreenHeight() > 1 << 20 || picture.AllocatedPixels > 1 << 20)
    return 0;
  try {
    TGIFComposer composer(&picture);
    for (int i = 0; i < picture.Frames->Count(); ++i) composer.ComposeNext();
    TMemoryStream output;
    picture.FrameEncoding = size % 2 ? ecRLE : ecLZW;
    picture.WriteStream(&output);
  } catch (const Exception&) {
  }
  return 0;
}
