// Component streams inside RPF records, read through the allow-list of document control classes.
#include "richtext/model/RPComponentStreams.h"

#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPHex.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Turns components into stream bytes or hex and back, with two ways of loading. One limits classes
// to the document control list and may create the component; the other fills an object the caller
// already made, after checking that the record names exactly that object's class. The hex forms
// decode first and then share the byte routines. Exceptions derived from Exception become a false
// result in the loaders, while ReadComponentInto lets them reach its caller.
AnsiString ComponentToString(TComponent* component) {
  TMemoryStream data;
  WriteComponent(&data, component);
  return {static_cast<const char*>(static_cast<const TMemoryStream&>(data).Memory()),
          static_cast<size_t>(data.Size())};
}

AnsiString ComponentToHex(TComponent* component) { return StringToHex(ComponentToString(component)); }

void WriteComponentBlock(TStream* stream, TComponent* component) {
  WriteRPFBinaryBlock(stream, ComponentToString(component));
}

// A name found by GetClass still has to pass two ancestry tests: TComponent first, then at least
// one allowed class, whose descendants are accepted too.
TClass FindDocumentControlClass(std::string_view className) {
  TClass cls = GetClass(className);
  if (!cls || !cls->InheritsFrom(&TComponent::ClassInfo)) return nullptr;
  for (TClass allowed : DocumentControlClasses())
    if (cls->InheritsFrom(allowed)) return cls;
  return nullptr;
}

// Here made holds only an object created by this call. A caller's own component is not freed on
// failure, but its pointer is set to nil, so the caller needs another reference to it.
bool LoadComponentFromString(std::string_view bytes, TComponent*& component, std::string_view className) {
  TComponent* made = nullptr;
  if (!className.empty()) {
    TClass cls = FindDocumentControlClass(className);
    if (!cls) {
      component = nullptr;
      return false;
    }
    try {
      made = static_cast<TComponentClass>(cls)->Create(nullptr);
    } catch (const Exception&) {
      component = nullptr;
      return false;
    }
    component = made;
  }
  ScopeGuard undo([&] {
    Free(made);
    component = nullptr;
  });
  try {
    TMemoryStream data;
    data.Write(bytes.data(), static_cast<Longint>(bytes.size()));
    data.SetPosition(0);
    TReader reader(&data);
    reader.AllowedClasses = DocumentControlClasses();
    TComponent* read = reader.ReadRootComponent(component);
    if (!component) made = read;
    component = read;
  } catch (const Exception&) {
    return false;
  }
  undo.Dismiss();
  return component != nullptr;
}

bool LoadComponentFromHex(std::string_view hex, TComponent*& component, std::string_view className) {
  const AnsiString bytes = HexToString(hex);
  // Two digits give one byte, so 5 digits yielding 2 bytes fail because 4 != 5, as does text where
  // decoding stopped early.
  if (bytes.size() * 2 != hex.size()) {
    component = nullptr;
    return false;
  }
  return LoadComponentFromString(bytes, component, className);
}

namespace {

// The class name of the component record at the reader's position, which stays where it was; a record of
// an inherited or inline component names none, since such a record reads into other components.
AnsiString PeekRecordClass(TReader& reader) {
  const Int64 start = reader.Position();
  TFilerFlags flags;
  int childPos = 0;
  reader.ReadPrefix(flags, childPos);
  // An empty name cannot equal a class name, so CheckRecordClass rejects flagged records.
  AnsiString className = flags.Empty() ? reader.ReadStr() : AnsiString();
  reader.SetPosition(start);
  return className;
}

void CheckRecordClass(TReader& reader, TComponent* component) {
  if (PeekRecordClass(reader) != component->ClassName()) TReader::ReadError(SInvalidImage);
}

}  // namespace

void ReadComponentInto(TReader* reader, TComponent* component) {
  CheckRecordClass(*reader, component);
  reader->ReadComponent(component);
}

bool LoadComponentInto(std::string_view bytes, TComponent* component) {
  try {
    TMemoryStream data;
    data.Write(bytes.data(), static_cast<Longint>(bytes.size()));
    data.SetPosition(0);
    TReader reader(&data);
    reader.AllowedClasses.clear();
    reader.ReadSignature();
    CheckRecordClass(reader, component);
    // The check consumed the signature, which ReadRootComponent reads itself, so reading restarts
    // at the beginning.
    reader.SetPosition(0);
    reader.ReadRootComponent(component);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool LoadComponentIntoFromHex(std::string_view hex, TComponent* component) {
  const AnsiString bytes = HexToString(hex);
  return bytes.size() * 2 == hex.size() && LoadComponentInto(bytes, component);
}

}  // namespace tk
