// The registration of the control classes by name, so that definitions can make them.
#pragma once

namespace tk {

// Registers the forms and the standard controls; the forms unit calls it when it starts.
void RegisterStandardControls();

}  // namespace tk
