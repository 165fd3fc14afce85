// The extension blocks of a GIF frame (graphic control, plain text, comment, application data such as
// the loop count), the registries that map a block's label and application identity to the class that
// reads it, and a frame's extension list.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "codecs/gif/GIFItem.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TGIFSubImage;
class TGIFExtension;

// A class reference of the extension family: how to make one for a frame, and how to narrow the class
// from the block's bytes (an application extension by its identity).
struct TGIFExtensionClassInfo {
  std::string_view Name;
  TGIFExtension* (*Make)(TGIFSubImage* frame);  // null for a class that is only ever refined
  const TGIFExtensionClassInfo* (*RefineClass)(TStream* stream);
};
using TGIFExtensionClass = const TGIFExtensionClassInfo*;

class TGIFExtension : public TGIFItem {
  TK_CLASS(TGIFExtension)

  explicit TGIFExtension(TGIFSubImage* frame);
  ~TGIFExtension() override;

  TGIFVersion RequiredVersion() const override { return vn89a; }
  void SaveToStream(TStream* stream) override;
  // Reads and checks the introducer and the label.
  void LoadFromStream(TStream* stream) override;
  virtual Byte ExtensionLabel() const = 0;

  TGIFSubImage* OwnerFrame;  // borrowed: the frame owns its extensions
};

class TGIFGraphicControlExtension : public TGIFExtension {
  TK_CLASS(TGIFGraphicControlExtension)
  static const TGIFExtensionClassInfo ExtClass;

  struct TGCERec {
    Byte BlockSize = 4;
    Byte PackedFields = 0;  // 0x1C disposal, 0x02 user input, 0x01 transparent
    Word DelayTime = 0;     // hundredths of a second
    Byte TransparentColorIndex = 0;
    Byte Terminator = 0;
  };

  explicit TGIFGraphicControlExtension(TGIFSubImage* frame);
  ~TGIFGraphicControlExtension() override;

  Byte ExtensionLabel() const override { return 0xF9; }
  void SaveToStream(TStream* stream) override;
  void LoadFromStream(TStream* stream) override;

  bool IsTransparent() const { return GCExtension.PackedFields & 0x01; }
  void SetTransparent(bool value);
  Byte TransparentIndex() const { return GCExtension.TransparentColorIndex; }
  void SetTransparentIndex(Byte value);
  Word DelayHundredths() const { return GCExtension.DelayTime; }
  void SetDelay(Word value) { GCExtension.DelayTime = value; }
  bool WaitsForInput() const { return GCExtension.PackedFields & 0x02; }
  Byte DisposalMethod() const { return (GCExtension.PackedFields >> 2) & 7; }
  void SetDisposalMethod(Byte value);

  TGCERec GCExtension;
};

class TGIFTextExtension : public TGIFExtension {
  TK_CLASS(TGIFTextExtension)
  static const TGIFExtensionClassInfo ExtClass;

  struct TPlainTextRec {
    Byte BlockSize = 12;
    Word TextGridLeft = 0, TextGridTop = 0, TextGridWidth = 0, TextGridHeight = 0;
    Byte CellWidth = 0, CellHeight = 0;
    Byte TextForegroundIndex = 0, TextBackgroundIndex = 0;
  };

  explicit TGIFTextExtension(TGIFSubImage* frame);
  Byte ExtensionLabel() const override { return 0x01; }
  void SaveToStream(TStream* stream) override;
  void LoadFromStream(TStream* stream) override;

  TPlainTextRec PlainTextExtension;
  TOwned<TStringList> Lines;
};

class TGIFCommentExtension : public TGIFExtension {
  TK_CLASS(TGIFCommentExtension)
  static const TGIFExtensionClassInfo ExtClass;

  explicit TGIFCommentExtension(TGIFSubImage* frame);
  Byte ExtensionLabel() const override { return 0xFE; }
  void SaveToStream(TStream* stream) override;
  void LoadFromStream(TStream* stream) override;

  TOwned<TStringList> Lines;
};

class TGIFApplicationExtension : public TGIFExtension {
  TK_CLASS(TGIFApplicationExtension)
  static const TGIFExtensionClassInfo ExtClass;

  explicit TGIFApplicationExtension(TGIFSubImage* frame) : TGIFExtension(frame) {}
  Byte ExtensionLabel() const override { return 0xFF; }
  void SaveToStream(TStream* stream) override;
  void LoadFromStream(TStream* stream) override;
  virtual void WriteAppData(TStream* stream) = 0;
  virtual void ReadAppData(TStream* stream) = 0;

  std::array<Byte, 11> AppIdentity{};  // 8 bytes of identifier, 3 of authentication code
};

// One raw data sub-block.
class TGIFBlock : public TObject {
  TK_CLASS(TGIFBlock)

  explicit TGIFBlock(Byte length) : DataBytes(length) {}
  Byte DataLength() const { return static_cast<Byte>(DataBytes.size()); }
  void SaveToStream(TStream* stream) const;
  void LoadFromStream(TStream* stream);

  std::vector<Byte> DataBytes;
};

// Application data of an identity no class is registered for, kept as read.
class TGIFUnknownAppExtension : public TGIFApplicationExtension {
  TK_CLASS(TGIFUnknownAppExtension)
  static const TGIFExtensionClassInfo ExtClass;

  explicit TGIFUnknownAppExtension(TGIFSubImage* frame) : TGIFApplicationExtension(frame) {}
  void WriteAppData(TStream* stream) override;
  void ReadAppData(TStream* stream) override;

  std::vector<TGIFBlock> RawBlocks;
};

// The animation loop extension ("NETSCAPE2.0", or "ANIMEXTS1.0" kept as read).
class TGIFAppExtNSLoop : public TGIFApplicationExtension {
  TK_CLASS(TGIFAppExtNSLoop)
  static const TGIFExtensionClassInfo ExtClass;

  explicit TGIFAppExtNSLoop(TGIFSubImage* frame);
  void WriteAppData(TStream* stream) override;
  void ReadAppData(TStream* stream) override;

  Word LoopCount = 0;  // 0: endless
  Cardinal BufferingSize = 0;
};

// The extensions that precede one frame's image, in file order.
class TGIFExtensionList : public TGIFList {
  TK_CLASS(TGIFExtensionList)

  explicit TGIFExtensionList(TGIFSubImage* frame);
  TGIFExtension* Extension(int index) const { return static_cast<TGIFExtension*>(ItemList(index)); }
  void LoadFromStream(TStream* stream, TGIFSubImage* frame);

  TGIFSubImage* OwnerFrame;  // borrowed
};

// The registries, searched from the newest registration backwards.
void RegisterExtension(Byte label, TGIFExtensionClass cls);
void RegisterAppExtension(std::string_view identity, TGIFExtensionClass cls);  // 11 bytes
TGIFExtensionClass ExtensionClassFor(Byte label);
TGIFExtensionClass AppExtensionClassFor(const Byte* identity);
// The class that reads the extension block at the stream's position, or null; the position is kept.
TGIFExtensionClass ClassForBlock(TStream* stream);

// Text sub-blocks: each string as blocks of at most 255 bytes, then the terminator.
void WriteTextBlocks(TStream* stream, TStrings* lines);
void ReadTextBlocks(TStream* stream, TStrings* lines);

}  // namespace tk
