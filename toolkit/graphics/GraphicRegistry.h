// The registry of picture formats: file extensions and clipboard formats mapped to graphic classes. Lookups
// search from the newest registration backwards, so a later registration of an extension wins and
// unregistering its class brings the older one back.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/graphics/Graphic.h"

namespace tk {

struct TGraphicFileFormat {
  AnsiString Extension;  // lower case, without the dot
  AnsiString Description;
  TGraphicClass GraphicClass;
};

// Registers `cls` for files with extension `ext` (a leading dot and the case are ignored).
void RegisterFileFormat(std::string_view ext, std::string_view description, TGraphicClass cls);
// Registers `cls` for a clipboard format.
void RegisterClipboardFormat(Word format, TGraphicClass cls);
// Removes every file and clipboard registration of `cls`.
void UnregisterGraphicClass(TGraphicClass cls);

// The class registered last for the extension (leading dot and case ignored), or nil.
TGraphicClass FindGraphicClassByExtension(std::string_view ext);
// The class registered last for the clipboard format, or nil.
TGraphicClass FindGraphicClassByClipboardFormat(Word format);
// The registered graphic class of that name (ASCII case ignored), or nil: stored documents name classes,
// and only registered graphic classes may be made from them.
TGraphicClass FindGraphicClassByName(std::string_view name);
// The file registrations in the order they were made.
std::vector<TGraphicFileFormat> GraphicFileFormats();

}  // namespace tk
