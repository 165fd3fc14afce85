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

TClass FindDocumentControlClass(std::string_view className) {
  TClass cls = GetClass(className);
  if (!cls || !cls->InheritsFrom(&TComponent::ClassInfo)) return nullptr;
  for (TClass allowed : DocumentControlClasses())
    if (cls->InheritsFrom(allowed)) return cls;
  return nullptr;
}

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
  if (bytes.size() * 2 != hex.size()) {
    component = nullptr;
    return false;
  }
  return LoadComponentFromString(bytes, component, className);
}

}  // namespace tk
