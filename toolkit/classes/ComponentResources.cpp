// Reading definitions from resources, level by level, with Loaded deferred to the end.
#include "toolkit/classes/ComponentResources.h"

#include "toolkit/classes/Reader.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/SyncObjs.h"

namespace tk {

// Builds a component from one resource per class: the recursion climbs to the oldest ancestor and
// reads on the way back down, inside a single name-space lock and loading scope.
bool ReadComponentRes(HModule module, const AnsiString& resName, TComponent* instance) {
  if (!platform::FindResourceA(module, resName, rtRCData)) return false;
  TResourceStream stream(module, resName, rtRCData);
  ReadComponent(&stream, instance);
  return true;
}

namespace {
bool ReadLevels(TComponent* instance, TClass cls, TClass rootAncestor, HModule module) {
  // The null test ends the climb even when `rootAncestor` is not among the ancestors.
  if (!cls || cls == rootAncestor || cls == &TComponent::ClassInfo) return false;
  const bool ancestors = ReadLevels(instance, cls->Parent, rootAncestor, module);
  // The read stands left of `||` so that it runs even when an ancestor's definition was found;
  // swapped, short-circuiting would skip the descendant's.
  return ReadComponentRes(module, AnsiString(cls->Name), instance) || ancestors;
}
}  // namespace

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor, HModule module) {
  TWriteLock nameSpace(GlobalNameSpace());
  TGlobalLoading loading;
  const bool found = ReadLevels(instance, instance->ClassType(), rootAncestor, module);
  // Reached only when every level was read; an exception leaves through the destructors, `loading`
  // before the lock.
  loading.Finish();
  return found;
}

void InitComponentFromResources(TComponent* instance, TClass rootAncestor, HModule module) {
  if (!InitInheritedComponent(instance, rootAncestor, module))
    throw EResNotFound(SResNotFound, {instance->ClassName()});
}

}  // namespace tk
