// The picture-format registry and the graphics unit's start-up, which registers the built-in formats.
#include "toolkit/graphics/GraphicRegistry.h"

#include <algorithm>
#include <mutex>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

namespace {

// Keeps two lists that lead to graphic classes, one by file extension and one by clipboard format.
// The unit registration carries the function that fills in the built-in formats and the one that
// empties both lists. Registering appends and lookups scan from the back, so the latest entry for
// a key wins, and removing its class uncovers the earlier one. The public functions share one
// lock, and none calls another while holding it.
struct ClipboardEntry {
  Word Format;
  TGraphicClass GraphicClass;
};

struct Registry {
  std::mutex Lock;
  std::vector<TGraphicFileFormat> Files;
  std::vector<ClipboardEntry> Clipboard;
};

// Built on the first call, so a registration made from another file's static initialiser finds the
// lists ready.
Registry& registry() {
  static Registry r;
  return r;
}

// Drops at most one leading dot and lowers the case, so ".JPG" and "jpg" both give the key "jpg";
// an empty extension stays empty.
AnsiString NormalExtension(std::string_view ext) {
  if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
  return LowerCase(ext);
}

// Takes no lock itself: each call below locks the non-recursive mutex, so holding it here could
// deadlock.
void RegisterBuiltInFormats() {
  RegisterFileFormat("bmp", "Bitmaps", &TBitmap::ClassInfo);
  RegisterClipboardFormat(CF_BITMAP, &TBitmap::ClassInfo);
  RegisterClipboardFormat(CF_DIB, &TBitmap::ClassInfo);
  RegisterFileFormat("ico", "Icons", &TIcon::ClassInfo);
  RegisterFileFormat("emf", "Enhanced Metafiles", &TMetafile::ClassInfo);
  RegisterFileFormat("wmf", "Metafiles", &TMetafile::ClassInfo);
  RegisterClipboardFormat(CF_ENHMETAFILE, &TMetafile::ClassInfo);
  RegisterClipboardFormat(CF_METAFILEPICT, &TMetafile::ClassInfo);
  RegisterFileFormat("jpg", "JPEG Image File", &TJPEGImage::ClassInfo);
  RegisterFileFormat("jpeg", "JPEG Image File", &TJPEGImage::ClassInfo);
}

void ClearRegistry() {
  auto& r = registry();
  std::lock_guard guard(r.Lock);
  r.Files.clear();
  r.Clipboard.clear();
}

const TUnitRegistration kGraphicsUnit({TUnitId::Graphics, &RegisterBuiltInFormats, &ClearRegistry});

}  // namespace

void RegisterFileFormat(std::string_view ext, std::string_view description, TGraphicClass cls) {
  auto& r = registry();
  std::lock_guard guard(r.Lock);
  r.Files.push_back({NormalExtension(ext), AnsiString(description), cls});
}

void RegisterClipboardFormat(Word format, TGraphicClass cls) {
  auto& r = registry();
  std::lock_guard guard(r.Lock);
  r.Clipboard.push_back({format, cls});
}

void UnregisterGraphicClass(TGraphicClass cls) {
  auto& r = registry();
  std::lock_guard guard(r.Lock);
  std::erase_if(r.Files, [cls](const TGraphicFileFormat& f) { return f.GraphicClass == cls; });
  std::erase_if(r.Clipboard, [cls](const ClipboardEntry& c) { return c.GraphicClass == cls; });
}

TGraphicClass FindGraphicClassByExtension(std::string_view ext) {
  const AnsiString wanted = NormalExtension(ext);
  auto& r = registry();
  std::lock_guard guard(r.Lock);
  for (auto it = r.Files.rbegin(); it != r.Files.rend(); ++it) {
    if (it->Extension == wanted) return it->GraphicClass;
  }
  return nullptr;
}

TGraphicClass FindGraphicClassByClipboardFormat(Word format) {
  auto& r = registry();
  std::lock_guard guard(r.Lock);
  for (auto it = r.Clipboard.rbegin(); it != r.Clipboard.rend(); ++it) {
    if (it->Format == format) return it->GraphicClass;
  }
  return nullptr;
}

TGraphicClass FindGraphicClassByName(std::string_view name) {
  auto& r = registry();
  std::lock_guard guard(r.Lock);
  for (auto it = r.Files.rbegin(); it != r.Files.rend(); ++it) {
    if (SameText(it->GraphicClass->Name, name)) return it->GraphicClass;
  }
  // Catches classes registered only for a clipboard format, which have no file entry.
  for (auto it = r.Clipboard.rbegin(); it != r.Clipboard.rend(); ++it) {
    if (SameText(it->GraphicClass->Name, name)) return it->GraphicClass;
  }
  return nullptr;
}

std::vector<TGraphicFileFormat> GraphicFileFormats() {
  auto& r = registry();
  std::lock_guard guard(r.Lock);
  // The copy is made while the guard still holds the lock, so the caller can walk it while other
  // threads register formats.
  return r.Files;
}

}  // namespace tk
