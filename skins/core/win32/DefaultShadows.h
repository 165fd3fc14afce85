// The shadow templates of skins that bring none: the program's PNG resources "skSHDA" (active windows)
// and "skSHDI" (inactive ones), 33 x 33 pixels with alpha. Start-up only finds the two resources, so that
// a program without them fails to start rather than at its first skin; each is decoded when first asked
// for, since few skins need it and decoding both cost a large part of the skins' start-up.
//   if (DefaultActiveShadow && DefaultInactiveShadow) template->Assign(DefaultActiveShadow.get());
#pragma once

#include <cstddef>

#include "codecs/png/win32/PNGGraphic.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// One template, read like a pointer to its picture.
class TDefaultShadow {
 public:
  explicit TDefaultShadow(const char* resourceName) : FResourceName(resourceName) {}
  TDefaultShadow(const TDefaultShadow&) = delete;
  TDefaultShadow& operator=(const TDefaultShadow&) = delete;

  // The picture, decoded on the first call after start-up; nullptr before start-up and after shut-down.
  TPNGGraphic* get() const;
  TPNGGraphic* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  // The picture has been decoded since start-up.
  bool Decoded() const { return FPicture != nullptr; }

  // Start-up: the resource is there (EResNotFound when it is not); nothing is decoded yet.
  void Find();
  // Shut-down: the picture freed, and nothing decoded any more until found again.
  void Free();

 private:
  const char* FResourceName;  // a literal
  bool FFound = false;
  mutable TOwned<TPNGGraphic> FPicture;
};

extern TDefaultShadow DefaultActiveShadow;
extern TDefaultShadow DefaultInactiveShadow;

// Start-up; a missing resource raises EResNotFound and leaves neither found.
void LoadDefaultShadows();
void FreeDefaultShadows();

}  // namespace tk
