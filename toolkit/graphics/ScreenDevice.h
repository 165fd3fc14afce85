// Facts about the screen device the graphics layer adapts to: its resolution and whether it works
// through a palette.
#pragma once

namespace tk {

// The screen's vertical resolution (LOGPIXELSY), read once.
int ScreenLogPixels();

// True on a screen of at most 8 bits per pixel (BITSPIXEL x PLANES < 9), where images go through a
// palette. Tests force the answer, since the test display has 24 bits.
bool PaletteDisplay();
// Forces PaletteDisplay to `value`; ResetPaletteDisplay returns to asking the screen.
void SetPaletteDisplay(bool value);
void ResetPaletteDisplay();

}  // namespace tk
