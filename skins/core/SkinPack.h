// The packed skin reader: unpacks the entries of a packed skin file, or of a stored skin's data, into
// memory streams for the loader.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "skins/core/SkinNameMap.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

// Bounds on what a packed skin may claim, checked before anything is allocated or inflated. Every entry
// stays inflated for the whole load, and a bitmap entry is copied thrice more as it is decoded: a file of
// 100 KB inflates to 100 MiB. The complete test skin's images take 1 MB in all; an entry of 13 MiB holds
// a 24-bit bitmap of 2,048 x 2,048 pixels.
constexpr Longint MaxPackedNameLength = 260;
constexpr Longint MaxPackedEntrySize = 13 << 20;
constexpr Int64 MaxPackedTotalSize = Int64{16} << 20;
// A skin's text, packed or in a folder: the complete test skin's is 12 KB, and a text of this size already
// holds far more lines than the text's budgets let through (65,536 key lines, 4,096 sections). A few
// kilobytes packed inflate to it, and the load reads it whole.
constexpr Longint MaxPackedOptionsSize = 8 << 20;

extern const char* const SNotPackedSkin;  // "Loaded data is not a packed skin file"
extern const char* const STextTooLarge;   // "The skin's text is larger than 8 MiB"

// One image file of a packed skin.
struct TskImageItem {
  AnsiString FileName;                    // the entry's name as stored
  bool IsBitmap = false;                  // the name's extension, upper-cased, is ".BMP"
  std::unique_ptr<TMemoryStream> Stream;  // the inflated file
};
using TskImageItems = std::vector<TskImageItem>;

// The entries of one packed skin, for the length of one load.
//   auto c = std::make_unique<TskSkinConvertor>();
//   c->LendPackStream(&storedData);   // or SetPackStream(an owned stream)
//   ReadSkinPack(c);                  // c->Options holds the text, c->ImageData the images
class TskSkinConvertor : public TPersistent {
  TK_CLASS(TskSkinConvertor)

  TskSkinConvertor() = default;
  ~TskSkinConvertor() override;

  // The packed bytes: a stream the convertor owns, or one lent by a caller (a stored skin's data), which
  // the convertor never frees.
  TStream* PackStream() const { return FPackStream; }
  void SetPackStream(std::unique_ptr<TStream> stream);
  void LendPackStream(TStream* stream);

  // Frees the entries and an owned pack stream; a lent one is only let go.
  void Clear();

  Longint ImageCount = 0;  // the entry count minus 1: the images beside one "Options.dat"
  TskImageItems ImageData;
  std::unique_ptr<TMemoryStream> Options;  // the inflated "Options.dat"

 private:
  TStream* FPackStream = nullptr;  // borrowed: FOwnedPackStream, or the lent stream
  std::unique_ptr<TStream> FOwnedPackStream;
};

// The image entries of a packed skin by name, letter case aside as a folder's file names compare; of two
// entries of one name the first wins. Made once per load, so each lookup takes constant time however many
// entries and values the skin holds.
class TskPackedEntries {
 public:
  explicit TskPackedEntries(TskSkinConvertor& packed);
  // The entry named `name`, else nil.
  TMemoryStream* Find(std::string_view name) const;

 private:
  TSkinNameMap<AnsiString, TMemoryStream*> FByName;  // upper-cased names; borrowed: the convertor's
};

// Unpacks the convertor's pack stream from its beginning. Any failure (not a packed skin, a truncated or
// out-of-bounds header, corrupt or overlong compressed data) frees the convertor and leaves the variable
// nil before the exception leaves: no partial skin survives, and a lent pack stream is left alone.
void ReadSkinPack(std::unique_ptr<TskSkinConvertor>& convertor);

// Reads a packed skin file into `convertor` (cleared, or made when nil); nothing when the file does not
// exist. With `freeSource` the file's bytes are freed once read. The name is wide: a skin directory's path
// need not fit the ANSI code page.
void LoadSkinPackFile(const WideString& fileName, std::unique_ptr<TskSkinConvertor>& convertor,
                      bool freeSource);

}  // namespace tk
