// Component definitions stored as RCDATA resources named after their classes, and the construction of a
// component (a form) from the definitions of its class and of each ancestor class, ancestor first.
#pragma once

#include "toolkit/classes/Component.h"
#include "toolkit/rtl/ResourceModule.h"

namespace tk {

// Reads the component stream stored as RCDATA `resName` in `module` into `instance`; false when the module
// has no such resource.
bool ReadComponentRes(HModule module, const AnsiString& resName, TComponent* instance);

// Reads into `instance` the definitions (RCDATA named after each class) of its class and of every ancestor
// class up to, but not including, `rootAncestor` and TComponent: the ancestors' first, each descendant's
// definition applied over them (its inherited records update the components read before by name). Loaded
// runs for every component once, after the last definition; the whole read holds GlobalNameSpace for
// writing. True when at least one definition was found.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor, HModule module = HInstance());

// InitInheritedComponent, raising EResNotFound "Resource %s not found" with the instance's class name when
// no definition exists.
void InitComponentFromResources(TComponent* instance, TClass rootAncestor, HModule module = HInstance());

}  // namespace tk
