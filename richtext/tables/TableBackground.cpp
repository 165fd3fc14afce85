// What a table's or cell's background does apart from its picture: exchanging backgrounds, and the frame
// of the stored picture (its class name and its block, each behind its length).
#include "richtext/tables/TableBackground.h"

#include <utility>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {

const char* const SBackgroundImageUnreadable = "Background picture could not be read";
const char* const SBackgroundImageUnknown = "Background picture of an unknown format";

// The longest picture class name read: picture class names are short, a longer one is damage.
constexpr Longint kMaxClassNameLength = 64;

// Length-prefixed bytes, at most `limit` of them and never past the stream's end.
AnsiString ReadCounted(TStream* stream, Int64 limit) {
  const Longint length = ReadRPFInt(stream);
  if (length < 0 || length > limit || length > stream->Size() - stream->Position())
    throw ERichPaneError(SBackgroundImageUnreadable);
  AnsiString bytes(static_cast<size_t>(length), '\0');
  if (length > 0) stream->ReadBuffer(bytes.data(), length);
  return bytes;
}

}  // namespace

void TRPItemBackground::Swap(TRPItemBackground& other) {
  std::swap(FStyle, other.FStyle);
  std::swap(FBackground, other.FBackground);
}

void TRPItemBackground::DefineImageProperty(TFiler* filer, TCustomRPData* rpData) {
  const TemporaryChange readFor(FReadFor, rpData);
  filer->DefineBinaryProperty("BackgroundImg", TStreamProc(this, &TRPItemBackground::ReadImage),
                              TStreamProc(this, &TRPItemBackground::WriteImage), GetImage() != nullptr);
}

void TRPItemBackground::ReadImage(TStream* stream) {
  const AnsiString className = ReadCounted(stream, kMaxClassNameLength);
  const AnsiString data = ReadCounted(stream, stream->Size());
  if (LoadImage(className, data)) return;
  TCustomRPData* rpData = FReadFor;
  if (!rpData) throw ERichPaneError(SBackgroundImageUnknown);
  rpData->SetRPFWarnings(rpData->GetRPFWarnings() | rpfwUnknownPicFmt);
  if (!rpData->GetRPFOptions().Contains(rpfoIgnoreUnknownPicFmt))
    throw ERichPaneError(SBackgroundImageUnknown);
}

}  // namespace tk
