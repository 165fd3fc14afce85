// TFiler, the common part of the component stream reader and writer, and the binary component stream
// format: signature, value types and record flags.
#pragma once

#include <array>

#include "toolkit/base/Types.h"
#include "toolkit/classes/Set.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TComponent;
class TPersistent;
class TReader;
class TStream;
class TWriter;

// The byte before each value of a component stream.
enum TValueType : Byte {
  vaNull,  // also the end of a list
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,  // 80-bit float
  vaString,    // 1-byte length
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,   // 4-byte length
  vaSet,      // identifiers, an empty one ends
  vaLString,  // 4-byte length
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,  // 64-bit integer, 10000 per unit
  vaDate,      // 64-bit float
  vaWString,   // 4-byte length in UTF-16 units
  vaInt64,
  vaUTF8String,  // 4-byte length in bytes
  vaDouble,
};
inline constexpr Byte vaLast = vaDouble;

// The flags of a component record's prefix byte kFilerPrefixMark | flags. A reader takes any first byte of
// a record at or above the mark for the prefix, so no class name's length byte may reach it.
enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;
inline constexpr Byte kFilerPrefixMark = 0xF0;

// The signature of every component stream.
inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

using TReaderProc = TMethodPtr<void(TReader* Reader)>;
using TWriterProc = TMethodPtr<void(TWriter* Writer)>;
using TStreamProc = TMethodPtr<void(TStream* Stream)>;

class TFiler : public TObject {
  TK_CLASS(TFiler)

  explicit TFiler(TStream* stream) : FStream(stream) {}
  TFiler(const TFiler&) = delete;
  TFiler& operator=(const TFiler&) = delete;

  // A property of its own format stored under `name` (DefineProperties): the reader calls `readData`
  // when the stream holds it, the writer calls `writeData` when `hasData`.
  virtual void DefineProperty(const AnsiString& name, const TReaderProc& readData,
                              const TWriterProc& writeData, bool hasData) = 0;
  // Likewise for bytes, stored as one binary value; the procedures read or write a stream of them.
  virtual void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData,
                                    const TStreamProc& writeData, bool hasData) = 0;

  // The top component of the stream being read or written.
  TComponent* Root() const { return FRoot; }
  // The component whose owned components references and events are looked up in.
  TComponent* LookupRoot() const { return FLookupRoot; }
  // While writing, the object whose values need not be written again (the ancestor of the one being
  // written); nil when everything is written.
  TPersistent* Ancestor() const { return FAncestor; }
  void SetAncestor(TPersistent* value) { FAncestor = value; }
  bool IgnoreChildren = false;

 protected:
  // The components whose published methods events are named from, in the order they are looked in: the
  // lookup root (inside an inline record, the inline component), then the root; nil where there is none
  // or it is the lookup root again.
  std::array<TComponent*, 2> MethodRoots() const {
    return {FLookupRoot, FRoot != FLookupRoot ? FRoot : nullptr};
  }

  TStream* FStream;  // borrowed
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
};

}  // namespace tk
