// TGIFHeader.
#include "codecs/gif/GIFHeader.h"

#include <cstring>

#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/GIFStreamIO.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Reads and writes the opening of a GIF: the signature, the seven-byte screen descriptor and, when
// flagged, the global colour table. The packed byte is derived on saving: SaveToStream has
// UpdatePackedFields rebuild it from the table and the picture. Loading takes that byte as read
// and lets it decide whether a table follows and how long it is.
TK_IMPLEMENT_CLASS(TGIFHeader, TGIFItem)

namespace {
// Setting bit 0x20 folds ASCII capitals to small letters, so GIF and gif both pass. The three
// version characters are not looked at.
bool IsSignature(const char* bytes) {
  return (bytes[0] | 0x20) == 'g' && (bytes[1] | 0x20) == 'i' && (bytes[2] | 0x20) == 'f';
}
}  // namespace

TGIFHeader::TGIFHeader(TGIFPictureCore* picture)
    : TGIFItem(picture), ColorTable(std::make_unique<TGIFGlobalColorMap>(this)) {}

void TGIFHeader::Assign(TPersistent* source) {
  if (auto* header = dynamic_cast<TGIFHeader*>(source)) {
    ColorTable->Assign(header->ColorTable.get());
    ScreenDescriptor = header->ScreenDescriptor;
    return;
  }
  if (auto* map = dynamic_cast<TGIFColorMap*>(source)) {
    // A bare colour map carries no screen, so size, background and aspect ratio go back to zero.
    Clear();
    ColorTable->Assign(map);
    return;
  }
  TGIFItem::Assign(source);
}

TGIFVersion TGIFHeader::RequiredVersion() const {
  return ColorTable->Sorted || ScreenDescriptor.AspectRatio != 0 ? vn89a : vn87a;
}

void TGIFHeader::Clear() {
  ColorTable->Clear();
  ScreenDescriptor = {};
}

void TGIFHeader::UpdatePackedFields() {
  Byte packed = 0;
  if (ColorTable->Count > 0) {
    packed |= 0x80;
    if (ColorTable->Sorted) packed |= 0x08;
  }
  const int resolution = Picture ? Picture->ColorResolution() : ColorResolution();
  packed |= static_cast<Byte>((resolution & 7) << 4);
  const int bits = ColorTable->Count > 0 ? IndexBits() : (Picture ? Picture->BitsPerPixel() : 0);
  // The field holds bits - 1: 8 bits are stored as 7, which loading turns back into 2 << 7 = 256
  // entries.
  packed |= static_cast<Byte>((bits - 1) & 7);
  ScreenDescriptor.PackedFields = packed;
}

void TGIFHeader::SaveToStream(TStream* stream) {
  const TGIFVersion version = Picture ? Picture->Version() : RequiredVersion();
  if (version == vnUnknown) RaiseGIF(sUnsupportedVersion);
  const TGIFScreenDescriptor& s = ScreenDescriptor;
  // Both checks come before the first write, so a refused header leaves the stream untouched.
  // Without this one a width of 65536 would be stored as 0.
  if (s.ScreenWidth < 0 || s.ScreenWidth > 0xFFFF || s.ScreenHeight < 0 || s.ScreenHeight > 0xFFFF)
    RaiseGIF(sScreenTooLarge);
  stream->WriteBuffer(version == vn89a ? "GIF89a" : "GIF87a", 6);
  // Must run before bytes is filled, since s refers to the same descriptor.
  UpdatePackedFields();
  Byte bytes[7] = {0, 0, 0, 0, s.PackedFields, s.BackgroundColorIndex, s.AspectRatio};
  StoreU16LE(bytes, Word(s.ScreenWidth));
  StoreU16LE(bytes + 2, Word(s.ScreenHeight));
  stream->WriteBuffer(bytes, 7);
  if (s.PackedFields & 0x80) ColorTable->SaveToStream(stream);
}

void TGIFHeader::LoadFromStream(TStream* stream) {
  const Int64 start = stream->Position();
  char signature[6];
  ReadExact(stream, signature, 6);
  if (!IsSignature(signature)) {
    // Some files carry four bytes of their own before the signature.
    stream->SetPosition(start + 4);
    ReadExact(stream, signature, 6);
    if (!IsSignature(signature)) RaiseGIF(sInvalidSignature);
  }
  Byte bytes[7];
  ReadExact(stream, bytes, 7);
  ScreenDescriptor.ScreenWidth = LoadU16LE(bytes);
  ScreenDescriptor.ScreenHeight = LoadU16LE(bytes + 2);
  ScreenDescriptor.PackedFields = bytes[4];
  ScreenDescriptor.BackgroundColorIndex = bytes[5];
  ScreenDescriptor.AspectRatio = bytes[6];
  if (bytes[4] & 0x80)
    ColorTable->LoadFromStream(stream, 2 << (bytes[4] & 7));
  else
    ColorTable->Clear();
}

}  // namespace tk
