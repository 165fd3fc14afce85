// The skin library's program-wide switches: off unless the program turns them on before painting.
#pragma once

namespace tk {

// Graphic (windowless) controls paint themselves apart from their parent, so a parent painting its
// background leaves them inside its clipping region.
extern bool GraphicControlsPaintedApart;
// Images taken from a system image list (icons) are rendered opaque: for icons that carry no alpha.
extern bool OpaqueIcons;

}  // namespace tk
