// TWriter: value encodings, the stored-and-different test per property kind, nested objects under
// dotted names, collections, component references, events by method name and component records.
#include "toolkit/classes/Writer.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>

#include "toolkit/base/Endian.h"
#include "toolkit/classes/Extended.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {
const char* const SNameTooLong = "Name too long for a component stream: %s";
const char* const SValueTooLarge = "Value too large for a component stream";

// The name a reference to `c` is written with, seen from `lookupRoot`: its name among the root's
// components, the root's own name, or "Owner.Name" for a component of another root; empty when it
// cannot be named.
AnsiString ReferenceName(TComponent* c, TComponent* lookupRoot) {
  if (!c || c->Name().empty()) return {};
  if (c->Owner() == lookupRoot || c == lookupRoot) return c->Name();
  if (c->Owner() && !c->Owner()->Name().empty()) return c->Owner()->Name() + "." + c->Name();
  return {};
}

// Whether a property can stay out of the stream because a reader ends with the same value without it:
// the ancestor's value where the ancestor has the property (`ancestorValue` reads it), else the value the
// property starts with (`initial`; none for a property that declares no default). `same` compares two
// values as the stream shows them.
template <class T, class AncestorValue, class Same = std::equal_to<>>
bool IsDefaultValue(const T& value, TPersistent* ancestor, AncestorValue ancestorValue,
                    const std::type_identity_t<std::optional<T>>& initial, Same same = {}) {
  if (ancestor) return same(value, ancestorValue(ancestor));
  return initial && same(value, *initial);
}

// The object as a T; nil when it is nil or of another class.
template <class T>
T* AsOrNil(TObject* obj) {
  return Is<T>(obj) ? static_cast<T*>(obj) : nullptr;
}

// Names of methods and components compare as identifiers do, ASCII case ignored.
bool SameName(const AnsiString& a, const AnsiString& b) { return SameText(a, b); }

}  // namespace

TK_IMPLEMENT_CLASS(TWriter, TFiler)

// ---- values

void TWriter::Write(const void* buffer, Longint count) { FStream->WriteBuffer(buffer, count); }

template <int N>
void TWriter::WriteLE(std::uint64_t value) {
  Byte b[N];
  StoreLE<N>(b, value);
  Write(b, N);
}

void TWriter::WriteValue(TValueType value) { WriteLE<1>(value); }

void TWriter::WriteInteger(Longint value) {
  if (value >= -128 && value <= 127) {
    WriteValue(vaInt8);
    WriteLE<1>(static_cast<std::uint64_t>(value));
  } else if (value >= -32768 && value <= 32767) {
    WriteValue(vaInt16);
    WriteLE<2>(static_cast<std::uint64_t>(value));
  } else {
    WriteValue(vaInt32);
    WriteLE<4>(static_cast<std::uint64_t>(value));
  }
}

void TWriter::WriteInteger(Int64 value) {
  if (value >= std::numeric_limits<Longint>::min() && value <= std::numeric_limits<Longint>::max()) {
    WriteInteger(static_cast<Longint>(value));
    return;
  }
  WriteValue(vaInt64);
  WriteLE<8>(static_cast<std::uint64_t>(value));
}

void TWriter::WriteFloat(double value) {
  Byte b[ExtendedSize];
  DoubleToExtended(value, b);
  WriteValue(vaExtended);
  Write(b, ExtendedSize);
}

void TWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  WriteLE<4>(std::bit_cast<std::uint32_t>(value));
}

void TWriter::WriteDouble(double value) {
  WriteValue(vaDouble);
  WriteLE<8>(std::bit_cast<std::uint64_t>(value));
}

void TWriter::WriteCurrency(double value) {
  const double scaled = std::round(value * 10000.0);
  // -2^63 and everything below 2^63 fit the 64-bit count.
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
    throw EWriteError(SValueTooLarge);
  WriteCurrencyScaled(static_cast<Int64>(scaled));
}

void TWriter::WriteCurrencyScaled(Int64 scaled) {
  WriteValue(vaCurrency);
  WriteLE<8>(static_cast<std::uint64_t>(scaled));
}

void TWriter::WriteDate(TDateTime value) {
  WriteValue(vaDate);
  WriteLE<8>(std::bit_cast<std::uint64_t>(value));
}

void TWriter::WriteIdent(std::string_view ident) {
  if (SameText(ident, "False"))
    WriteValue(vaFalse);
  else if (SameText(ident, "True"))
    WriteValue(vaTrue);
  else if (SameText(ident, "nil"))
    WriteValue(vaNil);
  else if (SameText(ident, "Null"))
    WriteValue(vaNull);
  else {
    WriteValue(vaIdent);
    WriteStr(ident);
  }
}

void TWriter::WriteString(std::string_view value) {
  if (value.size() <= 255) {
    WriteValue(vaString);
    WriteLE<1>(value.size());
  } else {
    if (value.size() > static_cast<size_t>(std::numeric_limits<Longint>::max()))
      throw EWriteError(SValueTooLarge);
    WriteValue(vaLString);
    WriteLE<4>(value.size());
  }
  Write(value.data(), static_cast<Longint>(value.size()));
}

void TWriter::WriteWideString(std::u16string_view value) {
  if (value.size() > static_cast<size_t>(std::numeric_limits<Longint>::max() / 2))
    throw EWriteError(SValueTooLarge);
  WriteValue(vaWString);
  WriteLE<4>(value.size());
  std::vector<Byte> bytes(value.size() * 2);
  for (size_t i = 0; i < value.size(); ++i) StoreU16LE(&bytes[2 * i], value[i]);
  Write(bytes.data(), static_cast<Longint>(bytes.size()));
}

void TWriter::WriteUTF8String(std::string_view value) {
  if (value.size() > static_cast<size_t>(std::numeric_limits<Longint>::max()))
    throw EWriteError(SValueTooLarge);
  WriteValue(vaUTF8String);
  WriteLE<4>(value.size());
  Write(value.data(), static_cast<Longint>(value.size()));
}

void TWriter::WriteStr(std::string_view value) {
  if (value.size() > 255) throw EWriteError(SNameTooLong, {value});
  WriteLE<1>(value.size());
  Write(value.data(), static_cast<Longint>(value.size()));
}

void TWriter::WriteClassName(std::string_view name) {
  if (name.size() >= kFilerPrefixMark) throw EWriteError(SNameTooLong, {name});
  WriteStr(name);
}

void TWriter::WriteSignature() { Write(FilerSignature, sizeof(FilerSignature)); }

void TWriter::WritePrefix(TFilerFlags flags, int childPos) {
  if (flags.Empty()) return;
  WriteLE<1>(kFilerPrefixMark | flags.Bits());
  if (flags.Contains(ffChildPos)) WriteInteger(static_cast<Longint>(childPos));
}

void TWriter::WriteOrdValue(const TTypeInfo* type, Int64 value) {
  switch (type->Kind) {
    case tkInteger:
      WriteIntegerValue(type, value);
      break;
    case tkChar:
      WriteChar(static_cast<char>(value));
      break;
    case tkWChar:
      WriteWideChar(static_cast<WideChar>(value));
      break;
    case tkEnumeration:
      WriteIdent(GetEnumName(type, value));
      break;
    case tkSet:
      WriteSet(type, value);
      break;
    default:
      WriteInteger(value);
      break;
  }
}

void TWriter::WriteIntegerValue(const TTypeInfo* type, Int64 value) {
  // Unsigned 32-bit values keep their bit pattern in a 32-bit integer.
  const auto v = static_cast<Longint>(static_cast<Cardinal>(value));
  AnsiString ident;
  if (TIntToIdent toIdent = FindIntToIdent(type); toIdent && toIdent(v, ident))
    WriteIdent(ident);
  else
    WriteInteger(v);
}

void TWriter::WriteSet(const TTypeInfo* setType, Int64 value) {
  WriteValue(vaSet);
  for (int i = 0; i < 32; ++i)
    if (value & (Int64{1} << i)) WriteStr(GetEnumName(setType->CompType, i));
  WriteStr("");
}

// ---- properties

void TWriter::WritePropName(std::string_view name) { WriteStr(FPropPath + AnsiString(name)); }

void TWriter::DefineProperty(const AnsiString& name, const TReaderProc&, const TWriterProc& writeData,
                             bool hasData) {
  if (!hasData || !writeData) return;
  WritePropName(name);
  writeData(this);
}

void TWriter::DefineBinaryProperty(const AnsiString& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData) {
  if (!hasData || !writeData) return;
  WritePropName(name);
  WriteDefinedBinary(writeData);
}

void TWriter::WriteDefinedBinary(const TStreamProc& writeData) {
  TMemoryStream data;
  writeData(&data);
  WriteBinary(
      std::span<const Byte>(static_cast<const Byte*>(data.Memory()), static_cast<size_t>(data.Size())));
}

void TWriter::WriteBinary(std::span<const Byte> data) {
  if (data.size() > static_cast<size_t>(std::numeric_limits<Longint>::max()))
    throw EWriteError(SValueTooLarge);
  WriteValue(vaBinary);
  WriteLE<4>(data.size());
  Write(data.data(), static_cast<Longint>(data.size()));
}

void TWriter::WriteProperties(TPersistent* instance) {
  for (const TPropInfo* prop : GetPropList(instance->ClassType()))
    if (IsStoredProp(instance, prop)) WriteProperty(instance, prop);
  instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* instance, const TPropInfo* prop) {
  const TTypeKind kind = prop->PropType->Kind;
  // Only an object's own properties, or its items, can be written without a setter to read them back.
  if (!prop->SetProc && kind != tkClass) return;
  // The ancestor's value counts only when the ancestor publishes the same property.
  TPersistent* ancestor = FAncestor && GetPropInfo(FAncestor, prop->Name) == prop ? FAncestor : nullptr;
  if (IsOrdinalKind(kind)) return WriteOrdProp(instance, ancestor, prop);
  switch (kind) {
    case tkFloat:
      return WriteFloatProp(instance, ancestor, prop);
    case tkLString:
      return WriteStrProp(instance, ancestor, prop);
    case tkWString:
      return WriteWideStrProp(instance, ancestor, prop);
    case tkMethod:
      return WriteMethodProp(instance, ancestor, prop);
    case tkClass:
      return WriteObjectProp(instance, ancestor, prop);
    default:
      return;
  }
}

void TWriter::WriteOrdProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop) {
  const Int64 value = GetOrdProp(instance, prop);
  const auto declared = prop->Default != NoDefault ? std::optional<Int64>(prop->Default) : std::nullopt;
  const auto ancestorValue = [&](TPersistent* a) { return GetOrdProp(a, prop); };
  if (IsDefaultValue(value, ancestor, ancestorValue, declared)) return;
  WritePropName(prop->Name);
  WriteOrdValue(prop->PropType, value);
}

void TWriter::WriteFloatProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop) {
  const double value = GetFloatProp(instance, prop);
  const auto ancestorValue = [&](TPersistent* a) { return GetFloatProp(a, prop); };
  if (IsDefaultValue(value, ancestor, ancestorValue, 0.0)) return;
  WritePropName(prop->Name);
  if (prop->PropType->FloatType == ftSingle)
    WriteSingle(static_cast<float>(value));
  else
    WriteFloat(value);
}

void TWriter::WriteStrProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop) {
  const AnsiString value = GetStrProp(instance, prop);
  const auto ancestorValue = [&](TPersistent* a) { return GetStrProp(a, prop); };
  if (IsDefaultValue(value, ancestor, ancestorValue, AnsiString())) return;
  WritePropName(prop->Name);
  WriteString(value);
}

void TWriter::WriteWideStrProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop) {
  const WideString value = GetWideStrProp(instance, prop);
  const auto ancestorValue = [&](TPersistent* a) { return GetWideStrProp(a, prop); };
  if (IsDefaultValue(value, ancestor, ancestorValue, WideString())) return;
  WritePropName(prop->Name);
  WriteWideString(value);
}

void TWriter::WriteMethodProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop) {
  const TMethod value = GetMethodProp(instance, prop);
  if (!value.Assigned()) {
    const auto ancestorAssigned = [&](TPersistent* a) { return GetMethodProp(a, prop).Assigned(); };
    if (!IsDefaultValue(false, ancestor, ancestorAssigned, false)) WriteNil(prop);
    return;
  }
  // Only methods the root publishes (or, inside an inline record, the inline component) can be named;
  // handlers set in code stay out of the stream.
  const AnsiString name = PublishedMethodName(value);
  if (name.empty()) return;
  // The ancestor's handler is named from the ancestor's root.
  const auto ancestorName = [&](TPersistent* a) {
    const TMethod m = GetMethodProp(a, prop);
    return m.Assigned() && FRootAncestor ? MethodName(FRootAncestor, m) : AnsiString();
  };
  if (IsDefaultValue(name, ancestor, ancestorName, std::nullopt, SameName)) return;
  WritePropName(prop->Name);
  WriteIdent(name);
}

AnsiString TWriter::PublishedMethodName(const TMethod& method) {
  for (TComponent* root : MethodRoots())
    if (AnsiString name = root ? MethodName(root, method) : AnsiString(); !name.empty()) return name;
  return {};
}

void TWriter::WriteObjectProp(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop) {
  TObject* value = GetObjectProp(instance, prop);
  auto* component = AsOrNil<TComponent>(value);
  if (!value) {
    const auto ancestorValue = [&](TPersistent* a) { return GetObjectProp(a, prop); };
    if (prop->SetProc && !IsDefaultValue<TObject*>(nullptr, ancestor, ancestorValue, nullptr)) WriteNil(prop);
  } else if (component && !component->ComponentStyle().Contains(csSubComponent)) {
    if (prop->SetProc) WriteReferenceProp(component, ancestor, prop);
  } else if (auto* collection = AsOrNil<TCollection>(value)) {
    WriteCollectionProp(collection, ancestor, prop);
  } else if (auto* nested = AsOrNil<TPersistent>(value)) {
    WriteNestedProperties(nested, ancestor, prop);
  }
}

void TWriter::WriteReferenceProp(TComponent* value, TPersistent* ancestor, const TPropInfo* prop) {
  const AnsiString name = ReferenceName(value, FLookupRoot);
  if (name.empty()) return;
  // The ancestor's reference is named from the ancestor's root.
  const auto ancestorName = [&](TPersistent* a) {
    return ReferenceName(AsOrNil<TComponent>(GetObjectProp(a, prop)), FRootAncestor);
  };
  if (IsDefaultValue(name, ancestor, ancestorName, std::nullopt, SameName)) return;
  WritePropName(prop->Name);
  WriteIdent(name);
}

void TWriter::WriteCollectionProp(TCollection* value, TPersistent* ancestor, const TPropInfo* prop) {
  // Nil stands for an empty collection: the one a property without ancestor starts with.
  const auto ancestorValue = [&](TPersistent* a) { return AsOrNil<TCollection>(GetObjectProp(a, prop)); };
  const auto same = [&](TCollection* c, TCollection* other) {
    return other ? CollectionsEqual(c, other) : c->Count() == 0;
  };
  if (IsDefaultValue(value, ancestor, ancestorValue, nullptr, same)) return;
  WritePropName(prop->Name);
  WriteCollection(value);
}

void TWriter::WriteNestedProperties(TPersistent* value, TPersistent* ancestor, const TPropInfo* prop) {
  // A nested object: its properties under "Name." against the ancestor's nested object.
  TPersistent* const nestedAncestor =
      ancestor ? AsOrNil<TPersistent>(GetObjectProp(ancestor, prop)) : nullptr;
  const TemporaryChange<AnsiString> path(FPropPath, FPropPath + AnsiString(prop->Name) + ".");
  const TemporaryChange<TPersistent*> ancestorChange(FAncestor, nestedAncestor);
  WriteProperties(value);
}

void TWriter::WriteNil(const TPropInfo* prop) {
  WritePropName(prop->Name);
  WriteValue(vaNil);
}

void TWriter::WriteCollection(TCollection* collection) {
  TemporaryChange path(FPropPath, AnsiString());
  TemporaryChange<TPersistent*> ancestor(FAncestor, nullptr);
  WriteValue(vaCollection);
  for (int i = 0; i < collection->Count(); ++i) {
    WriteListBegin();
    WriteProperties(collection->Items(i));
    WriteListEnd();
  }
  WriteListEnd();
}

// Equal when both write the same bytes, each seen from its own root.
bool TWriter::CollectionsEqual(TCollection* a, TCollection* b) {
  if (a->ClassType() != b->ClassType() || a->Count() != b->Count()) return false;
  auto bytes = [&](TCollection* c, TComponent* lookupRoot) {
    TMemoryStream data;
    TWriter writer(&data);
    writer.FRoot = FRoot;
    writer.FLookupRoot = lookupRoot;
    writer.WriteCollection(c);
    const auto* p = static_cast<const Byte*>(static_cast<const TMemoryStream&>(data).Memory());
    return std::vector<Byte>(p, p + data.Size());
  };
  return bytes(a, FLookupRoot) == bytes(b, FRootAncestor ? FRootAncestor : FLookupRoot);
}

// ---- components

void TWriter::WriteDescendent(TComponent* root, TComponent* ancestor) {
  FRootAncestor = ancestor;
  SetRoot(root);
  WriteSignature();
  WriteComponentAs(root, ancestor);
}

void TWriter::WriteComponent(TComponent* component) {
  TComponent* ancestor = nullptr;
  for (TComponent* c : FAncestorList)
    if (SameText(c->Name(), component->Name()) && !component->Name().empty()) ancestor = c;
  WriteComponentAs(component, ancestor);
}

void TWriter::WriteComponentAs(TComponent* component, TComponent* ancestor) {
  TemporaryChange<TPersistent*> withAncestor(FAncestor, ancestor);
  component->FComponentState.Include(csWriting);
  ScopeGuard written([&] { component->FComponentState.Exclude(csWriting); });
  component->WriteState(this);
}

void TWriter::WriteData(TComponent* instance) {
  auto* ancestor = Is<TComponent>(FAncestor) ? static_cast<TComponent*>(FAncestor) : nullptr;
  const bool isInline = instance->ComponentState().Contains(csInline);
  TFilerFlags flags;
  if (ancestor) flags.Include(ffInherited);
  if (isInline) flags.Include(ffInline);
  WritePrefix(flags, 0);
  WriteClassName(instance->ClassName());
  WriteStr(instance->Name());

  // A component placed inline (a frame) makes its own components from a definition of its own when it is
  // made, and the reader makes it that way: its record keeps only what differs from that, so one of the
  // class is made to compare with unless an ancestor form has one already. Inside the record the inline
  // component is the root its components and references are named from.
  TOwned<TComponent> made;
  ScopeGuard restore([this, lookupRoot = FLookupRoot, rootAncestor = FRootAncestor, outer = FAncestor] {
    FLookupRoot = lookupRoot;
    FRootAncestor = rootAncestor;
    FAncestor = outer;
  });
  if (isInline) {
    if (!ancestor) {
      made = Own(static_cast<TComponentClass>(instance->ClassType())->Create(nullptr));
      ancestor = made.get();
    }
    FLookupRoot = instance;
    FRootAncestor = ancestor;
    FAncestor = ancestor;
  }

  FPropPath.clear();
  WriteProperties(instance);
  WriteListEnd();
  if (!IgnoreChildren) {
    TemporaryChange ancestors(FAncestorList, std::vector<TComponent*>());
    if (ancestor) ancestor->GetChildren([this](TComponent* c) { FAncestorList.push_back(c); }, FRootAncestor);
    instance->GetChildren([this](TComponent* c) { WriteComponent(c); }, FLookupRoot);
  }
  WriteListEnd();
}

void WriteComponent(TStream* stream, TComponent* instance) {
  TWriter writer(stream);
  writer.WriteRootComponent(instance);
}

void WriteDescendent(TStream* stream, TComponent* instance, TComponent* ancestor) {
  TWriter writer(stream);
  writer.WriteDescendent(instance, ancestor);
}

}  // namespace tk
