// The busy animation on the result pane's header while a request runs: an animated GIF from the
// program's resource library.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

class TImage;

// Shows the GIF resource `name` (looked up in upper case, type "GIF") of the resource library beside the
// executable on `image`, animated. Raises the toolkit's resource error when the library or the resource
// is missing.
void StartBusyAnimation(TImage* image, const AnsiString& name);
// Removes the picture; its animation stops with it.
void StopBusyAnimation(TImage* image);

}  // namespace tk
