// What a table's or cell's background does apart from its picture: exchanging backgrounds, and the frame
// of the stored picture (its class name and the length of its block).
#include "richtext/tables/TableBackground.h"

#include <utility>

#include "richtext/model/RichPaneError.h"
#include "toolkit/base/Endian.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {

const char* const SBackgroundImageUnreadable = "Background picture could not be read";

// The longest picture class name read: class names are short, a larger length is damage.
constexpr Longint kMaxClassNameLength = 255;

Longint ReadLength(TStream* stream) {
  Byte bytes[4];
  stream->ReadBuffer(bytes, 4);
  return static_cast<Longint>(LoadU32LE(bytes));
}

}  // namespace

void TRPItemBackground::Swap(TRPItemBackground& other) {
  std::swap(FStyle, other.FStyle);
  std::swap(FBackground, other.FBackground);
}

void TRPItemBackground::DefineImageProperty(TFiler* filer) {
  filer->DefineBinaryProperty("BackgroundImg", TStreamProc(this, &TRPItemBackground::ReadImage),
                              TStreamProc(this, &TRPItemBackground::WriteImage), GetImage() != nullptr);
}

void TRPItemBackground::ReadImage(TStream* stream) {
  const Longint nameLength = ReadLength(stream);
  if (nameLength < 0 || nameLength > kMaxClassNameLength) throw ERichPaneError(SBackgroundImageUnreadable);
  AnsiString className(static_cast<size_t>(nameLength), '\0');
  stream->ReadBuffer(className.data(), nameLength);
  if (LoadImage(className, stream)) return;
  const Longint blockLength = ReadLength(stream);
  if (blockLength < 0 || blockLength > stream->Size() - stream->Position())
    throw ERichPaneError(SBackgroundImageUnreadable);
  stream->Seek(Int64{blockLength}, TSeekOrigin::soCurrent);
}

}  // namespace tk
