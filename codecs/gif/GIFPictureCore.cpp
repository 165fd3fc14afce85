// TGIFPictureCore.
#include "codecs/gif/GIFPictureCore.h"

#include <algorithm>

#include "codecs/gif/GIFStreamIO.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

TGIFPictureCore::TGIFPictureCore()
    : Frames(std::make_unique<TGIFImageList>(this)), HeaderItem(std::make_unique<TGIFHeader>(this)) {}

TGIFPictureCore::~TGIFPictureCore() { Frames->Clear(); }

void TGIFPictureCore::ReportWarning(TObject* sender, int severity, const AnsiString& message) {
  if (OnWarning) OnWarning(sender, severity, message);
}

void TGIFPictureCore::ReadStream(TStream* stream) {
  const Int64 start = stream->Position();
  ScopeGuard restore([&] { stream->SetPosition(start); });
  HeaderItem->LoadFromStream(stream);
  Frames->LoadFromStream(stream, this);
  FitScreenToFrames();
  TGIFTrailer trailer(this);
  trailer.LoadFromStream(stream);
  restore.Dismiss();
}

void TGIFPictureCore::WriteStream(TStream* stream) {
  HeaderItem->SaveToStream(stream);
  Frames->SaveToStream(stream);
  TGIFTrailer trailer(this);
  trailer.SaveToStream(stream);
}

void TGIFPictureCore::ClearTree() {
  Frames->Clear();
  HeaderItem->Clear();
  HeaderItem->UpdatePackedFields();
}

TGIFVersion TGIFPictureCore::Version() const {
  TGIFVersion version = vnUnknown;
  for (int i = 0; i < Frames->Count() && version != vn89a; ++i)
    version = std::max(version, Frames->Frame(i)->RequiredVersion());
  return version;
}

int TGIFPictureCore::ColorResolution() const {
  int result = HeaderItem->ColorResolution();
  for (int i = 0; i < Frames->Count(); ++i) result = std::max(result, Frames->Frame(i)->ColorResolution());
  return result;
}

int TGIFPictureCore::BitsPerPixel() const {
  int result = HeaderItem->IndexBits();
  for (int i = 0; i < Frames->Count(); ++i) result = std::max(result, Frames->Frame(i)->IndexBits());
  return result;
}

void TGIFPictureCore::FitScreenToFrames() {
  TGIFScreenDescriptor& s = HeaderItem->ScreenDescriptor;
  for (int i = 0; i < Frames->Count(); ++i) {
    const TGIFSubImage* frame = Frames->Frame(i);
    s.ScreenWidth = std::max(s.ScreenWidth, frame->Left() + frame->Width());
    s.ScreenHeight = std::max(s.ScreenHeight, frame->Top() + frame->Height());
  }
}

}  // namespace tk
