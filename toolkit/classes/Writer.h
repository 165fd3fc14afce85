// TWriter: writes component streams in the classic binary layout: values, stored properties that differ
// from their default or from an ancestor, collections, defined properties and components with children.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "toolkit/classes/Component.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/PropInfo.h"

namespace tk {

class TCollection;

// Writes straight to the stream at its position; stream errors raise as they happen.
class TWriter : public TFiler {
  TK_CLASS(TWriter)

  explicit TWriter(TStream* stream) : TFiler(stream) {}

  // ---- values
  void WriteValue(TValueType value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  // The shortest of vaInt8, vaInt16 and vaInt32 (and vaInt64 for 64-bit values beyond 32 bits).
  void WriteInteger(Longint value);
  void WriteInteger(Int64 value);
  void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
  void WriteChar(char value) { WriteString(std::string_view(&value, 1)); }
  // A wide string value of one character.
  void WriteWideChar(WideChar value) { WriteWideString(std::u16string_view(&value, 1)); }
  // vaExtended.
  void WriteFloat(double value);
  void WriteSingle(float value);
  void WriteDouble(double value);
  // vaCurrency: the value in ten-thousandths, rounded.
  void WriteCurrency(double value);
  // vaCurrency from its count of ten-thousandths, exactly.
  void WriteCurrencyScaled(Int64 scaled);
  void WriteDate(TDateTime value);
  // "False", "True", "nil" and "Null" (ASCII case ignored) as their own value types.
  void WriteIdent(std::string_view ident);
  // vaString up to 255 bytes, vaLString beyond.
  void WriteString(std::string_view value);
  void WriteWideString(std::u16string_view value);
  void WriteUTF8String(std::string_view value);
  // A short string without value type (names); more than 255 bytes raise EWriteError.
  void WriteStr(std::string_view value);
  // A binary value (vaBinary).
  void WriteBinary(std::span<const Byte> data);
  void Write(const void* buffer, Longint count);
  void WriteSignature();
  void WritePrefix(TFilerFlags flags, int childPos);
  // A component's class name, where a reader takes a first byte of 0xF0 or more for the filer flags:
  // a name of 240 bytes or more raises EWriteError, as WriteStr does beyond 255.
  void WriteClassName(std::string_view name);

  // ---- components
  // Signature and `root` with everything it streams.
  void WriteRootComponent(TComponent* root) { WriteDescendent(root, nullptr); }
  // Likewise, writing only what differs from `ancestor` (an instance of the ancestor class); the records
  // of components the ancestor has are marked inherited.
  void WriteDescendent(TComponent* root, TComponent* ancestor);
  // A child record (nested in its parent's record, or from a defined property's writer).
  void WriteComponent(TComponent* component);
  // The record of `instance`: prefix, class, name, properties, children (TComponent::WriteState). An
  // inline component's record holds only what differs from a new one of its class (or the ancestor's).
  void WriteData(TComponent* instance);
  // The stored properties of `instance` that differ from Ancestor (or from their defaults), then its
  // defined properties.
  void WriteProperties(TPersistent* instance);
  void WriteProperty(TPersistent* instance, const TPropInfo* prop);
  void WriteCollection(TCollection* collection);

  void DefineProperty(const AnsiString& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

  void SetRoot(TComponent* value) { FRoot = FLookupRoot = value; }
  TComponent* RootAncestor() const { return FRootAncestor; }

 private:
  void WriteComponentAs(TComponent* component, TComponent* ancestor);
  void WritePropName(std::string_view name);
  void WriteOrdValue(const TTypeInfo* type, Int64 value);
  // A number, or the identifier the type has for it (a colour name).
  void WriteIntegerValue(const TTypeInfo* type, Int64 value);
  // The names of the elements (bit n = element n).
  void WriteSet(const TTypeInfo* setType, Int64 value);
  // The property when it differs from the ancestor's (or, without ancestor, from its default); `ancestor`
  // is nil when it does not publish the property.
  void WriteOrdProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop);
  void WriteFloatProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop);
  void WriteStrProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop);
  void WriteWideStrProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop);
  void WriteMethodProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop);
  // A component reference by name, a collection, or the properties of a nested object.
  void WriteObjectProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop);
  void WriteReferenceProp(TComponent* value, TPersistent* ancestor, const TPropInfo* prop);
  void WriteCollectionProp(TCollection* value, TPersistent* ancestor, const TPropInfo* prop);
  void WriteNestedProperties(TPersistent* value, TPersistent* ancestor, const TPropInfo* prop);
  void WriteNil(const TPropInfo* prop);
  // The name an event's handler is written with; empty for a method no root publishes.
  AnsiString PublishedMethodName(const TMethod& method);
  void WriteDefinedBinary(const TStreamProc& writeData);
  bool CollectionsEqual(TCollection* a, TCollection* b);
  template <int N>
  void WriteLE(std::uint64_t value);

  AnsiString FPropPath;  // "Font." while the properties of a nested object are written
  TComponent* FRootAncestor = nullptr;
  std::vector<TComponent*> FAncestorList;  // the ancestor's children, matched to ours by name
};

// Writes `instance` as a whole component stream (signature included).
void WriteComponent(TStream* stream, TComponent* instance);
// Likewise, only what differs from `ancestor`.
void WriteDescendent(TStream* stream, TComponent* instance, TComponent* ancestor);

}  // namespace tk
