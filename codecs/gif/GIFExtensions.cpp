// The extension blocks, their registries and a frame's extension list.
#include "codecs/gif/GIFExtensions.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "codecs/gif/GIFColorMap.h"
#include "codecs/gif/GIFStreamIO.h"
#include "codecs/gif/GIFSubImage.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Loads and saves the extension blocks that precede an image in a GIF stream. The list reads an
// introducer, and ClassForBlock looks ahead at the label, and for application blocks at the
// identity, to choose a class from the registries. The stream is then moved back to the
// introducer, because each extension reads its own introducer and label before its body. Saving
// mirrors this: the base class writes the two leading bytes and the derived classes add the rest.
// Extensions keep a pointer to their frame and update its transparency state as they load, change
// and are destroyed.
TK_IMPLEMENT_CLASS(TGIFExtension, TGIFItem)
TK_IMPLEMENT_CLASS(TGIFGraphicControlExtension, TGIFExtension)
TK_IMPLEMENT_CLASS(TGIFTextExtension, TGIFExtension)
TK_IMPLEMENT_CLASS(TGIFCommentExtension, TGIFExtension)
TK_IMPLEMENT_CLASS(TGIFApplicationExtension, TGIFExtension)
TK_IMPLEMENT_CLASS(TGIFUnknownAppExtension, TGIFApplicationExtension)
TK_IMPLEMENT_CLASS(TGIFAppExtNSLoop, TGIFApplicationExtension)
TK_IMPLEMENT_CLASS(TGIFBlock, TObject)
TK_IMPLEMENT_CLASS(TGIFExtensionList, TGIFList)

namespace {

// Gives the class records a plain function pointer with one signature, whatever extension type it
// creates.
template <class T>
TGIFExtension* MakeExtension(TGIFSubImage* frame) {
  return Create<T>(frame);
}

// Null means that no closer class exists, which ends the loop in ClassForBlock.
TGIFExtensionClass Itself(TStream*) { return nullptr; }

// Expects the stream at the identification block's length byte. Where it stops does not matter, as
// ClassForBlock repositions the stream before each refinement and at the end.
TGIFExtensionClass RefineApplication(TStream* stream) {
  const Int64 start = stream->Position();
  Byte n = 0;
  if (TryReadByte(stream, n)) {
    if (n >= 11) {
      // Identification blocks longer than 11 bytes carry the usual identity in their first 11 bytes; what
      // follows is skipped on reading, so the data is kept raw whatever the identity.
      Byte identity[11];
      if (stream->Read(identity, 11) == 11) {
        TGIFExtensionClass cls = n == 11 ? AppExtensionClassFor(identity) : nullptr;
        return cls ? cls : &TGIFUnknownAppExtension::ExtClass;
      }
      return &TGIFUnknownAppExtension::ExtClass;
    }
    if (n == 10) {
      Byte identity[10];
      // A truncated block gives null, so ClassForBlock stays at the application class, which has
      // no factory, and reports no class at all.
      return stream->Read(identity, 10) == 10 ? &TGIFUnknownAppExtension::ExtClass : nullptr;
    }
  }
  stream->SetPosition(start);
  // A shorter block: the unknown extension's reader raises the block-size error for it.
  return &TGIFUnknownAppExtension::ExtClass;
}

struct TLabelEntry {
  Byte Label;
  TGIFExtensionClass Class;
};
struct TIdentityEntry {
  std::array<Byte, 11> Identity;
  TGIFExtensionClass Class;
};

// A function-local static is built on first use, so a registration made during static
// initialization elsewhere finds the built-in entries already present.
std::vector<TLabelEntry>& ExtensionClasses() {
  static std::vector<TLabelEntry> classes = {
      {0x01, &TGIFTextExtension::ExtClass},
      {0xF9, &TGIFGraphicControlExtension::ExtClass},
      {0xFE, &TGIFCommentExtension::ExtClass},
      {0xFF, &TGIFApplicationExtension::ExtClass},
  };
  return classes;
}

// Shorter text is padded with zero bytes and longer text cut at 11, so "ABC" matches only an
// identity of those letters followed by eight zeros.
std::array<Byte, 11> IdentityOf(std::string_view text) {
  std::array<Byte, 11> identity{};
  std::memcpy(identity.data(), text.data(), std::min<size_t>(text.size(), 11));
  return identity;
}

std::vector<TIdentityEntry>& AppExtensionClasses() {
  static std::vector<TIdentityEntry> classes = {
      {IdentityOf("NETSCAPE2.0"), &TGIFAppExtNSLoop::ExtClass},
      {IdentityOf("ANIMEXTS1.0"), &TGIFAppExtNSLoop::ExtClass},
  };
  return classes;
}

}  // namespace

const TGIFExtensionClassInfo TGIFGraphicControlExtension::ExtClass = {
    "TGIFGraphicControlExtension", &MakeExtension<TGIFGraphicControlExtension>, &Itself};
const TGIFExtensionClassInfo TGIFTextExtension::ExtClass = {"TGIFTextExtension",
                                                            &MakeExtension<TGIFTextExtension>, &Itself};
const TGIFExtensionClassInfo TGIFCommentExtension::ExtClass = {"TGIFCommentExtension",
                                                               &MakeExtension<TGIFCommentExtension>, &Itself};
// The null factory marks a class that must be refined before an object can be made.
const TGIFExtensionClassInfo TGIFApplicationExtension::ExtClass = {"TGIFApplicationExtension", nullptr,
                                                                   &RefineApplication};
const TGIFExtensionClassInfo TGIFUnknownAppExtension::ExtClass = {
    "TGIFUnknownAppExtension", &MakeExtension<TGIFUnknownAppExtension>, &Itself};
const TGIFExtensionClassInfo TGIFAppExtNSLoop::ExtClass = {"TGIFAppExtNSLoop",
                                                           &MakeExtension<TGIFAppExtNSLoop>, &Itself};

// Only the pointer is kept, so the class record must live as long as the registry.
void RegisterExtension(Byte label, TGIFExtensionClass cls) { ExtensionClasses().push_back({label, cls}); }

void RegisterAppExtension(std::string_view identity, TGIFExtensionClass cls) {
  AppExtensionClasses().push_back({IdentityOf(identity), cls});
}

// Searching from the back lets a later registration replace an earlier one for the same label,
// built-in ones included.
TGIFExtensionClass ExtensionClassFor(Byte label) {
  auto& classes = ExtensionClasses();
  for (auto it = classes.rbegin(); it != classes.rend(); ++it)
    if (it->Label == label) return it->Class;
  return nullptr;
}

// The identity must have 11 readable bytes; it is compared as raw bytes, without a terminating
// zero. The newest registration wins here too.
TGIFExtensionClass AppExtensionClassFor(const Byte* identity) {
  auto& classes = AppExtensionClasses();
  for (auto it = classes.rbegin(); it != classes.rend(); ++it)
    if (std::memcmp(it->Identity.data(), identity, 11) == 0) return it->Class;
  return nullptr;
}

// Expects the stream at the label and leaves it there on every exit, exceptions included. Label
// 0xFF first gives the application class, RefineApplication may turn that into the loop class, and
// Itself then stops the search.
TGIFExtensionClass ClassForBlock(TStream* stream) {
  const Int64 start = stream->Position();
  ScopeGuard restore([&] { stream->SetPosition(start); });
  Byte label = 0;
  if (!TryReadByte(stream, label)) return nullptr;
  TGIFExtensionClass cls = ExtensionClassFor(label);
  const Int64 body = stream->Position();
  while (cls) {
    // Each refinement reads from the identification block, wherever the previous one stopped.
    stream->SetPosition(body);
    TGIFExtensionClass refined = cls->RefineClass(stream);
    if (!refined || refined == cls) break;
    cls = refined;
  }
  // A class without a factory counts as unknown, so callers can use Make on a non-null result
  // unchecked.
  return cls && cls->Make ? cls : nullptr;
}

// Extensions

TGIFExtension::TGIFExtension(TGIFSubImage* frame)
    : TGIFItem(frame ? frame->Picture : nullptr), OwnerFrame(frame) {}

// Takes itself out of the owner's list, so the frame's list must still exist at this point. This
// also runs for an extension not yet added, when its loading raises an exception.
TGIFExtension::~TGIFExtension() {
  if (OwnerFrame) OwnerFrame->ExtensionList->Remove(this);
}

void TGIFExtension::SaveToStream(TStream* stream) {
  const Byte bytes[2] = {0x21, ExtensionLabel()};
  stream->WriteBuffer(bytes, 2);
}

// Reads the introducer as well as the label, so the stream has to stand on the 0x21 byte, not
// after it.
void TGIFExtension::LoadFromStream(TStream* stream) {
  Byte bytes[2];
  ReadExact(stream, bytes, 2);
  if (bytes[0] != 0x21) RaiseGIF(sInvalidIntroducer);
  if (bytes[1] != ExtensionLabel()) RaiseGIF(sLabelMismatch);
}

// The first control extension becomes the frame's active one; later ones do not displace it.
TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage* frame) : TGIFExtension(frame) {
  if (frame && !frame->GraphicControlExtension) frame->GraphicControlExtension = this;
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension() {
  if (!OwnerFrame) return;
  if (IsTransparent()) OwnerFrame->HasTransparency = false;
  // Only the active extension clears the pointer, so destroying a second one leaves the first in
  // use.
  if (OwnerFrame->GraphicControlExtension == this) OwnerFrame->GraphicControlExtension = nullptr;
}

// The flag is bit 0 of the packed byte; the frame keeps a copy that has to change along with it.
void TGIFGraphicControlExtension::SetTransparent(bool value) {
  GCExtension.PackedFields = static_cast<Byte>((GCExtension.PackedFields & ~1) | (value ? 1 : 0));
  if (OwnerFrame) OwnerFrame->HasTransparency = value;
}

// An index outside the colour table becomes 0 with a warning: 20 in a table of 16 is stored as 0.
// An empty table, or no owner frame, leaves the value unchecked.
void TGIFGraphicControlExtension::SetTransparentIndex(Byte value) {
  if (OwnerFrame) {
    TGIFColorMap* table = OwnerFrame->EffectiveColorTable();
    if (table->Count > 0 && value >= table->Count) {
      Warn(1, sInvalidColorIndex);
      value = 0;
    }
  }
  GCExtension.TransparentColorIndex = value;
}

// The method occupies bits 2 to 4, so 2 is stored as 8. Higher bits of the value are dropped and
// the other packed fields are preserved.
void TGIFGraphicControlExtension::SetDisposalMethod(Byte value) {
  GCExtension.PackedFields = static_cast<Byte>((GCExtension.PackedFields & ~0x1C) | ((value & 7) << 2));
}

void TGIFGraphicControlExtension::SaveToStream(TStream* stream) {
  TGIFExtension::SaveToStream(stream);
  const TGCERec& r = GCExtension;
  Byte bytes[6] = {r.BlockSize, r.PackedFields, 0, 0, r.TransparentColorIndex, r.Terminator};
  StoreU16LE(bytes + 2, r.DelayTime);
  stream->WriteBuffer(bytes, 6);
}

// The buffer starts zeroed, so fields missing from a truncated block become 0 and loading ends
// with a warning instead of an error.
void TGIFGraphicControlExtension::LoadFromStream(TStream* stream) {
  TGIFExtension::LoadFromStream(stream);
  Byte bytes[6] = {};
  const Longint got = stream->Read(bytes, 6);
  GCExtension = {bytes[0], bytes[1], LoadU16LE(bytes + 2), bytes[4], bytes[5]};
  if (got < 6) {
    Warn(1, sPrematureEnd);
    return;
  }
  // Only a set bit is passed on; a clear one leaves the frame's flag as it was.
  if ((bytes[1] & 1) && OwnerFrame) OwnerFrame->HasTransparency = true;
}

// A length byte can count to 255, so a line of 300 characters becomes blocks of 255 and 45. An
// empty line writes nothing, because its zero length would end the sequence early.
void WriteTextBlocks(TStream* stream, TStrings* lines) {
  for (int i = 0; i < lines->Count(); ++i) {
    const AnsiString s = lines->Strings(i);
    for (size_t at = 0; at < s.size(); at += 255) {
      const size_t n = std::min<size_t>(255, s.size() - at);
      WriteByteTo(stream, static_cast<Byte>(n));
      stream->WriteBuffer(s.data() + at, static_cast<Longint>(n));
    }
  }
  WriteByteTo(stream, 0);
}

// Each sub-block becomes one line, so a line that was split on writing comes back as several. Text
// stops at the first zero byte, and strnlen bounds the search when there is none. A stream that
// ends where a length is expected counts as terminated.
void ReadTextBlocks(TStream* stream, TStrings* lines) {
  lines->Clear();
  Byte length = 0;
  char buffer[255];
  while (TryReadByte(stream, length) && length != 0) {
    ReadExact(stream, buffer, length);
    lines->Add(AnsiString(buffer, strnlen(buffer, length)));
  }
}

TGIFTextExtension::TGIFTextExtension(TGIFSubImage* frame)
    : TGIFExtension(frame), Lines(Own(Create<TStringList>())) {}

void TGIFTextExtension::SaveToStream(TStream* stream) {
  TGIFExtension::SaveToStream(stream);
  const TPlainTextRec& r = PlainTextExtension;
  // The block size is followed by four little-endian words at offsets 1, 3, 5 and 7, then four
  // single bytes; LoadFromStream relies on the same offsets.
  Byte bytes[13] = {r.BlockSize};
  StoreU16LE(bytes + 1, r.TextGridLeft);
  StoreU16LE(bytes + 3, r.TextGridTop);
  StoreU16LE(bytes + 5, r.TextGridWidth);
  StoreU16LE(bytes + 7, r.TextGridHeight);
  bytes[9] = r.CellWidth, bytes[10] = r.CellHeight;
  bytes[11] = r.TextForegroundIndex, bytes[12] = r.TextBackgroundIndex;
  stream->WriteBuffer(bytes, 13);
  WriteTextBlocks(stream, Lines.get());
}

void TGIFTextExtension::LoadFromStream(TStream* stream) {
  TGIFExtension::LoadFromStream(stream);
  Byte b[13];
  ReadExact(stream, b, 13);
  PlainTextExtension = {
      b[0], LoadU16LE(b + 1), LoadU16LE(b + 3), LoadU16LE(b + 5), LoadU16LE(b + 7), b[9], b[10], b[11],
      b[12]};
  ReadTextBlocks(stream, Lines.get());
}

TGIFCommentExtension::TGIFCommentExtension(TGIFSubImage* frame)
    : TGIFExtension(frame), Lines(Own(Create<TStringList>())) {}

void TGIFCommentExtension::SaveToStream(TStream* stream) {
  TGIFExtension::SaveToStream(stream);
  WriteTextBlocks(stream, Lines.get());
}

void TGIFCommentExtension::LoadFromStream(TStream* stream) {
  TGIFExtension::LoadFromStream(stream);
  ReadTextBlocks(stream, Lines.get());
}

// The length is written as 11 whatever it was when loaded, so blocks read with 10 or more than 11
// bytes are saved in the standard form.
void TGIFApplicationExtension::SaveToStream(TStream* stream) {
  TGIFExtension::SaveToStream(stream);
  WriteByteTo(stream, 11);
  stream->WriteBuffer(AppIdentity.data(), 11);
  WriteAppData(stream);
}

void TGIFApplicationExtension::LoadFromStream(TStream* stream) {
  TGIFExtension::LoadFromStream(stream);
  const Byte n = ReadByteFrom(stream);
  if (n == 10) {
    // The identity's last byte takes the next sub-block's length byte, which is read again as such.
    AppIdentity.fill(0);
    ReadExact(stream, AppIdentity.data(), 11);
    StepBack(stream);
  } else if (n < 11) {
    RaiseGIF(sAppBlockSize);
  } else {
    ReadExact(stream, AppIdentity.data(), 11);
    // Bytes beyond the identity are dropped: a block of 14 skips 3, which leaves the stream at the
    // first data sub-block.
    SkipBytes(stream, n - 11);
  }
  ReadAppData(stream);
}

void TGIFBlock::SaveToStream(TStream* stream) const {
  WriteByteTo(stream, DataLength());
  stream->WriteBuffer(DataBytes.data(), DataLength());
}

// The length byte is not read here: ReadAppData has already consumed it to size the block.
void TGIFBlock::LoadFromStream(TStream* stream) { ReadExact(stream, DataBytes.data(), DataLength()); }

void TGIFUnknownAppExtension::WriteAppData(TStream* stream) {
  for (const TGIFBlock& block : RawBlocks) block.SaveToStream(stream);
  WriteByteTo(stream, 0);
}

// Keeps the sub-block boundaries as they were, so saving reproduces the data without understanding
// it. Blocks from an earlier load are discarded first.
void TGIFUnknownAppExtension::ReadAppData(TStream* stream) {
  RawBlocks.clear();
  Byte length = 0;
  while (TryReadByte(stream, length) && length != 0) {
    TGIFBlock block(length);
    block.LoadFromStream(stream);
    RawBlocks.push_back(std::move(block));
  }
}

// A default for newly created extensions; loading overwrites it with the stream's identity, so
// either registered spelling survives saving.
TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage* frame) : TGIFApplicationExtension(frame) {
  AppIdentity = IdentityOf("NETSCAPE2.0");
}

// Each sub-block starts with its length and an id, and the length counts the id: a loop count of 5
// is written as 3, 1, 5, 0. The buffering block is left out when its size is 0.
void TGIFAppExtNSLoop::WriteAppData(TStream* stream) {
  Byte loop[4] = {3, 1};
  StoreU16LE(loop + 2, LoopCount);
  stream->WriteBuffer(loop, 4);
  if (BufferingSize != 0) {
    Byte buffering[6] = {5, 2};
    StoreU32LE(buffering + 2, BufferingSize);
    stream->WriteBuffer(buffering, 6);
  }
  WriteByteTo(stream, 0);
}

// Only the low three bits of the id select the kind of sub-block. The length includes the id, so a
// loop block needs 1 + 2 bytes and a buffering block 1 + 4, and whatever lies beyond is skipped. A
// value that the stream does not supply keeps its previous setting.
void TGIFAppExtNSLoop::ReadAppData(TStream* stream) {
  Byte length = 0;
  while (TryReadByte(stream, length) && length != 0) {
    const Byte id = ReadByteFrom(stream);
    if ((id & 7) == 1) {
      if (length < 3) RaiseGIF(sInvalidData);
      Byte b[2];
      ReadExact(stream, b, 2);
      LoopCount = LoadU16LE(b);
      SkipBytes(stream, length - 3);
    } else if ((id & 7) == 2) {
      if (length < 5) RaiseGIF(sInvalidData);
      Byte b[4];
      ReadExact(stream, b, 4);
      BufferingSize = LoadU32LE(b);
      SkipBytes(stream, length - 5);
    } else {
      SkipBytes(stream, length - 1);
    }
  }
}

TGIFExtensionList::TGIFExtensionList(TGIFSubImage* frame)
    : TGIFList(frame ? frame->Picture : nullptr), OwnerFrame(frame) {}

// Reads extensions until an image descriptor (0x2C) or the trailer (0x3B). That byte is put back
// for the caller, as is an unexpected one, which stops the loop with a warning. At the end of the
// stream no byte was read, so there is none to put back.
void TGIFExtensionList::LoadFromStream(TStream* stream, TGIFSubImage* frame) {
  Byte b = 0;
  if (!TryReadByte(stream, b)) return;
  while (b != 0x2C && b != 0x3B) {
    if (b != 0x21) {
      Warn(1, sInvalidIntroducer);
      break;
    }
    TGIFExtensionClass cls = ClassForBlock(stream);
    if (!cls) RaiseGIF(sUnknownExtension);
    // ClassForBlock left the stream at the label; one step back reaches the introducer that
    // LoadFromStream expects.
    StepBack(stream);
    // Held by an owner while loading, so an exception destroys the half-read extension; the list
    // receives it only once it is complete.
    auto extension = Own(cls->Make(frame));
    extension->LoadFromStream(stream);
    Add(extension.release());
    if (!TryReadByte(stream, b)) return;
  }
  StepBack(stream);
}

}  // namespace tk
