// TWriter: value encodings, the stored-and-different test per property kind, nested objects under
// dotted names, collections, component references, events by method name and component records.
#include "toolkit/classes/Writer.h"

#include <bit>
#include <cmath>
#include <limits>

#include "toolkit/base/Endian.h"
#include "toolkit/classes/Extended.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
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
  if (!(std::fabs(scaled) < 9.2e18)) throw EWriteError(SValueTooLarge);
  WriteValue(vaCurrency);
  WriteLE<8>(static_cast<std::uint64_t>(static_cast<Int64>(scaled)));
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
  for (size_t i = 0; i < value.size(); ++i) {
    bytes[2 * i] = static_cast<Byte>(value[i]);
    bytes[2 * i + 1] = static_cast<Byte>(value[i] >> 8);
  }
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

void TWriter::WriteSignature() { Write(FilerSignature, sizeof(FilerSignature)); }

void TWriter::WritePrefix(TFilerFlags flags, int childPos) {
  if (flags.Empty()) return;
  WriteLE<1>(0xF0 | flags.Bits());
  if (flags.Contains(ffChildPos)) WriteInteger(static_cast<Longint>(childPos));
}

void TWriter::WriteOrdValue(const TTypeInfo* type, Int64 value) {
  switch (type->Kind) {
    case tkInteger: {
      // Unsigned 32-bit values keep their bit pattern in a 32-bit integer.
      const auto v = static_cast<Longint>(static_cast<Cardinal>(value));
      AnsiString ident;
      if (TIntToIdent toIdent = FindIntToIdent(type); toIdent && toIdent(v, ident))
        WriteIdent(ident);
      else
        WriteInteger(v);
      break;
    }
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
      WriteValue(vaSet);
      for (int i = 0; i < 32; ++i)
        if (value & (Int64{1} << i)) WriteStr(GetEnumName(type->CompType, i));
      WriteStr("");
      break;
    default:
      WriteInteger(value);
      break;
  }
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
  const TTypeInfo* type = prop->PropType;
  // The ancestor's value counts only when the ancestor publishes the same property.
  TPersistent* ancestor = FAncestor && GetPropInfo(FAncestor, prop->Name) == prop ? FAncestor : nullptr;

  if (IsOrdinalKind(type->Kind)) {
    if (!prop->SetProc) return;
    const Int64 value = GetOrdProp(instance, prop);
    if (ancestor ? value == GetOrdProp(ancestor, prop) : prop->Default != NoDefault && value == prop->Default)
      return;
    WritePropName(prop->Name);
    WriteOrdValue(type, value);
    return;
  }

  switch (type->Kind) {
    case tkFloat: {
      if (!prop->SetProc) return;
      const double value = GetFloatProp(instance, prop);
      if (value == (ancestor ? GetFloatProp(ancestor, prop) : 0.0)) return;
      WritePropName(prop->Name);
      if (type->FloatType == ftSingle)
        WriteSingle(static_cast<float>(value));
      else
        WriteFloat(value);
      return;
    }
    case tkLString: {
      if (!prop->SetProc) return;
      const AnsiString value = GetStrProp(instance, prop);
      if (ancestor ? value == GetStrProp(ancestor, prop) : value.empty()) return;
      WritePropName(prop->Name);
      WriteString(value);
      return;
    }
    case tkWString: {
      if (!prop->SetProc) return;
      const WideString value = GetWideStrProp(instance, prop);
      if (ancestor ? value == GetWideStrProp(ancestor, prop) : value.empty()) return;
      WritePropName(prop->Name);
      WriteWideString(value);
      return;
    }
    case tkMethod: {
      if (!prop->SetProc) return;
      const TMethod value = GetMethodProp(instance, prop);
      const TMethod ancestorValue = ancestor ? GetMethodProp(ancestor, prop) : TMethod();
      const AnsiString ancestorName = FRootAncestor ? MethodName(FRootAncestor, ancestorValue) : AnsiString();
      if (!value.Assigned()) {
        if (ancestorValue.Assigned()) {
          WritePropName(prop->Name);
          WriteValue(vaNil);
        }
        return;
      }
      // Only methods the root publishes (or, inside an inline record, the inline component) can be named;
      // handlers set in code stay out of the stream.
      AnsiString name = FLookupRoot ? MethodName(FLookupRoot, value) : AnsiString();
      if (name.empty() && FRoot && FRoot != FLookupRoot) name = MethodName(FRoot, value);
      if (name.empty() || (ancestorValue.Assigned() && SameText(name, ancestorName))) return;
      WritePropName(prop->Name);
      WriteIdent(name);
      return;
    }
    case tkClass: {
      TObject* value = GetObjectProp(instance, prop);
      TObject* ancestorValue = ancestor ? GetObjectProp(ancestor, prop) : nullptr;
      if (!value) {
        if (ancestorValue && prop->SetProc) {
          WritePropName(prop->Name);
          WriteValue(vaNil);
        }
        return;
      }
      auto* component = Is<TComponent>(value) ? static_cast<TComponent*>(value) : nullptr;
      if (component && !component->ComponentStyle().Contains(csSubComponent)) {
        if (!prop->SetProc) return;
        const AnsiString name = ReferenceName(component, FLookupRoot);
        if (name.empty()) return;
        if (Is<TComponent>(ancestorValue) &&
            SameText(name, ReferenceName(static_cast<TComponent*>(ancestorValue), FRootAncestor)))
          return;
        WritePropName(prop->Name);
        WriteIdent(name);
      } else if (Is<TCollection>(value)) {
        auto* collection = static_cast<TCollection*>(value);
        if (Is<TCollection>(ancestorValue)
                ? CollectionsEqual(collection, static_cast<TCollection*>(ancestorValue))
                : collection->Count() == 0)
          return;
        WritePropName(prop->Name);
        WriteCollection(collection);
      } else if (Is<TPersistent>(value)) {
        // A nested object: its properties under "Name." against the ancestor's nested object.
        const AnsiString oldPath = FPropPath;
        TPersistent* const oldAncestor = FAncestor;
        FPropPath += AnsiString(prop->Name) + ".";
        FAncestor = Is<TPersistent>(ancestorValue) ? static_cast<TPersistent*>(ancestorValue) : nullptr;
        try {
          WriteProperties(static_cast<TPersistent*>(value));
        } catch (...) {
          FPropPath = oldPath;
          FAncestor = oldAncestor;
          throw;
        }
        FPropPath = oldPath;
        FAncestor = oldAncestor;
      }
      return;
    }
    default:
      return;
  }
}

void TWriter::WriteCollection(TCollection* collection) {
  const AnsiString oldPath = FPropPath;
  TPersistent* const oldAncestor = FAncestor;
  FPropPath.clear();
  FAncestor = nullptr;
  try {
    WriteValue(vaCollection);
    for (int i = 0; i < collection->Count(); ++i) {
      WriteListBegin();
      WriteProperties(collection->Items(i));
      WriteListEnd();
    }
    WriteListEnd();
  } catch (...) {
    FPropPath = oldPath;
    FAncestor = oldAncestor;
    throw;
  }
  FPropPath = oldPath;
  FAncestor = oldAncestor;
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
  TPersistent* const oldAncestor = FAncestor;
  FAncestor = ancestor;
  component->FComponentState.Include(csWriting);
  try {
    component->WriteState(this);
  } catch (...) {
    component->FComponentState.Exclude(csWriting);
    FAncestor = oldAncestor;
    throw;
  }
  component->FComponentState.Exclude(csWriting);
  FAncestor = oldAncestor;
}

void TWriter::WriteData(TComponent* instance) {
  auto* ancestor = Is<TComponent>(FAncestor) ? static_cast<TComponent*>(FAncestor) : nullptr;
  const bool isInline = instance->ComponentState().Contains(csInline);
  TFilerFlags flags;
  if (ancestor) flags.Include(ffInherited);
  if (isInline) flags.Include(ffInline);
  WritePrefix(flags, 0);
  WriteStr(instance->ClassName());
  WriteStr(instance->Name());

  // A component placed inline (a frame) makes its own components from a definition of its own when it is
  // made, and the reader makes it that way: its record keeps only what differs from that, so one of the
  // class is made to compare with unless an ancestor form has one already. Inside the record the inline
  // component is the root its components and references are named from.
  struct Restore {
    TWriter* w;
    TComponent* lookupRoot;
    TComponent* rootAncestor;
    TPersistent* ancestor;
    TComponent* made = nullptr;
    ~Restore() {
      w->FLookupRoot = lookupRoot;
      w->FRootAncestor = rootAncestor;
      w->FAncestor = ancestor;
      if (made) Free(made);
    }
  } restore{this, FLookupRoot, FRootAncestor, FAncestor};
  if (isInline) {
    if (!ancestor) {
      restore.made = static_cast<TComponentClass>(instance->ClassType())->Create(nullptr);
      ancestor = restore.made;
    }
    FLookupRoot = instance;
    FRootAncestor = ancestor;
    FAncestor = ancestor;
  }

  FPropPath.clear();
  WriteProperties(instance);
  WriteListEnd();
  if (!IgnoreChildren) {
    std::vector<TComponent*> oldList;
    oldList.swap(FAncestorList);
    try {
      if (ancestor)
        ancestor->GetChildren([this](TComponent* c) { FAncestorList.push_back(c); }, FRootAncestor);
      instance->GetChildren([this](TComponent* c) { WriteComponent(c); }, FLookupRoot);
    } catch (...) {
      FAncestorList.swap(oldList);
      throw;
    }
    FAncestorList.swap(oldList);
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
