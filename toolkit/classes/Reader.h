// TReader: reads component streams (values, properties by name, collections, components and their
// references), hardened against malformed data.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/classes/Component.h"
#include "toolkit/classes/ComponentList.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/PropInfo.h"

namespace tk {

class TCollection;

extern const char* const SReadError;            // "Stream read error"
extern const char* const SInvalidImage;         // "Invalid stream format"
extern const char* const SAncestorNotFound;     // "Ancestor for '%s' not found"
extern const char* const SUnresolvedReference;  // "Unresolved reference to %s"
extern const char* const SNestingTooDeep;       // "Stream nesting too deep"

using TReaderError = TMethodPtr<void(TReader* Reader, const AnsiString& Message, bool& Handled)>;

// Every fault of the data raises EReadError: a value of another type than the property's ("Invalid
// property value"), an unknown property ("Property %s does not exist"), data that ends early ("Stream
// read error"; every length is checked against the bytes that remain before anything is allocated),
// nesting beyond MaxDepth, and classes that are unknown or not allowed ("Class %s not found"). What a
// failed read created is freed; Loaded runs only after a complete read.
class TReader : public TFiler {
  TK_CLASS(TReader)

  // Reads from the stream's position; the stream must not change while the reader reads.
  explicit TReader(TStream* stream, int bufSize = 4096);
  // Leaves the stream just after the last byte read.
  ~TReader() override;

  // ---- values
  // The type of the next value, not consumed.
  TValueType NextValue();
  TValueType ReadValue();
  // Consumes a value type that must be `value`.
  void CheckValue(TValueType value);
  bool EndOfList() { return NextValue() == vaNull; }
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }
  // Integers from vaInt8/16/32 (and vaInt64 for ReadInt64).
  Longint ReadInteger();
  Int64 ReadInt64();
  bool ReadBoolean();
  // A string value of one character.
  char ReadChar();
  // An 8-bit (widened) or wide string value of at most one character; an empty one gives 0.
  WideChar ReadWideChar();
  // Any float or integer value.
  double ReadFloat();
  float ReadSingle() { return static_cast<float>(ReadFloat()); }
  double ReadDate() { return ReadFloat(); }
  double ReadCurrency() { return ReadFloat(); }
  // A vaCurrency value as stored: its count of ten-thousandths, without going through a double.
  Int64 ReadCurrencyScaled();
  // An identifier; vaFalse, vaTrue, vaNil and vaNull read as "False", "True", "nil" and "Null".
  AnsiString ReadIdent();
  // 8-bit strings (short or long); wide and UTF-8 ones converted to the ANSI code page.
  AnsiString ReadString();
  // Wide and UTF-8 strings; 8-bit ones widened from the ANSI code page.
  WideString ReadWideString();
  // A short string without value type (names of classes, components and properties).
  AnsiString ReadStr();
  // A binary value (vaBinary).
  std::vector<Byte> ReadBinary();
  // Skips one value of any type, nested ones included.
  void SkipValue();
  void ReadSignature();
  void ReadPrefix(TFilerFlags& flags, int& childPos);
  // Exactly `count` raw bytes, or EReadError "Stream read error".
  void Read(void* buffer, Longint count);

  Int64 Position() const { return FBufStart + static_cast<Int64>(FBufPos); }
  void SetPosition(Int64 value);
  // The bytes between the position and the end of the stream.
  Int64 Remaining() const { return FStreamEnd - Position(); }

  // ---- components
  // Reads a whole stream (signature and root). With `root` nil the root is created from its registered
  // class; otherwise the stream's values are read into `root`, which keeps its class.
  TComponent* ReadRootComponent(TComponent* root);
  // Reads one component record: into `component` when given, else into a new component of the
  // record's class owned by Owner (or into the existing component of that name for an inherited record).
  TComponent* ReadComponent(TComponent* component);
  // The properties and children of `instance`; the references are resolved at the end of the outermost
  // ReadData.
  void ReadData(TComponent* instance);
  void ReadProperty(TPersistent* instance);
  void ReadCollection(TCollection* collection);

  void DefineProperty(const AnsiString& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

  // The owner of the components being created, and the parent they get (controls).
  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* value) { FOwner = value; }
  TComponent* Parent() const { return FParent; }
  void SetParent(TComponent* value) { FParent = value; }
  void SetRoot(TComponent* value) { FRoot = FLookupRoot = value; }

  // Classes the stream may name: registered ones descending from one of these. An empty list refuses
  // every class, for streams that may hold no components of their own.
  std::vector<TClass> AllowedClasses;
  // Components, collections and lists nested deeper than this raise EReadError.
  int MaxDepth = 32;
  // Told of an error while reading one property; a handler that sets Handled skips the property's value
  // and reading goes on.
  TReaderError OnError;

  [[noreturn]] static void ReadError(const char* msg);
  [[noreturn]] static void PropValueError();
  [[noreturn]] static void PropertyError(std::string_view name);

 private:
  class TDepthGuard;
  struct TFixup {
    TPersistent* Instance;
    const TPropInfo* Prop;
    AnsiString Name;
    TComponent* LookupRoot;  // where the name was read
  };

  Byte ReadByte();
  Byte PeekByte();
  void Skip(Int64 count);
  // Reads a 4-byte length and checks that `unit` bytes of each fit in the rest of the stream.
  Longint ReadLength(int unit);
  void ReadPropValue(TPersistent* instance, const TPropInfo* prop);
  void ReadOrdProp(TPersistent* instance, const TPropInfo* prop);
  Int64 ReadOrdValue(const TTypeInfo* type);
  // A number, or an identifier the type has for one (a colour name).
  Int64 ReadIntegerValue(const TTypeInfo* type);
  Cardinal ReadSet(const TTypeInfo* setType);
  void ReadMethodProp(TPersistent* instance, const TPropInfo* prop);
  // The method an event names, from the roots that publish handlers; unassigned when none has it.
  TMethod FindMethod(const AnsiString& name);
  // Nil, a collection's items, or a component reference by name.
  void ReadObjectProp(TPersistent* instance, const TPropInfo* prop);
  void ReadReferenceProp(TPersistent* instance, const TPropInfo* prop);
  TComponentClass FindComponentClass(const AnsiString& name);
  TComponent* ResolveReference(const AnsiString& name, TComponent* lookupRoot);
  void ResolveFixups();
  bool HandleError(const AnsiString& message);

  std::vector<Byte> FBuf;
  size_t FBufPos = 0;
  size_t FBufEnd = 0;
  Int64 FBufStart = 0;  // the stream position of FBuf[0]
  Int64 FStreamEnd = 0;

  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  AnsiString FPropName;  // the property DefineProperties is asked for; cleared once read
  int FDepth = 0;
  bool FFixupsActive = false;
  std::vector<TFixup> FFixups;
  // The components to tell Loaded, in reading order: the reader's own list, or that of a
  // TGlobalLoading scope. Members destroyed meanwhile drop out by themselves.
  TComponentList* FLoaded = nullptr;
  std::unique_ptr<TComponentList> FOwnLoaded;
  // The components this reader made, freed when the read fails.
  TComponentList FCreated{false};
};

// Reads a whole component stream from `stream`: into `instance` when given, else into a new root of a
// registered component class.
TComponent* ReadComponent(TStream* stream, TComponent* instance);

// While a scope lives, the Loaded calls of every component stream read on this thread wait until the
// scope ends, so that several definitions read one over the other (inherited forms) finish before
// any component is told it was loaded. The scope calls them when it ends normally.
class TGlobalLoading {
 public:
  TGlobalLoading();
  ~TGlobalLoading();
  TGlobalLoading(const TGlobalLoading&) = delete;
  TGlobalLoading& operator=(const TGlobalLoading&) = delete;
  // Calls Loaded on the components read so far and ends the deferral.
  void Finish();

 private:
  TComponentList FLoaded{false};
  TComponentList* FOuter;
  bool FActive = true;
};

}  // namespace tk
