// Resources of loaded modules: finding a resource by name and type, reaching its bytes, and loading the
// entries of string tables.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk::platform {

// A module (HMODULE, HINSTANCE), a found resource (HRSRC) and a loaded resource (HGLOBAL); 0 is none.
using HModule = std::uintptr_t;
using HResInfo = std::uintptr_t;
using HResData = std::uintptr_t;

// The standard resource types.
constexpr Word rtCursor = 1;
constexpr Word rtBitmap = 2;
constexpr Word rtIcon = 3;
constexpr Word rtMenu = 4;
constexpr Word rtDialog = 5;
constexpr Word rtString = 6;
constexpr Word rtFont = 8;
constexpr Word rtRCData = 10;
constexpr Word rtGroupCursor = 12;
constexpr Word rtGroupIcon = 14;
constexpr Word rtVersion = 16;
constexpr Word rtManifest = 24;

// A resource name or type: a string, or a 16-bit number. Strings compare without regard to ASCII case,
// and a string "#123" stands for the number 123, as the system treats them.
template <class String>
class TResNameOf {
 public:
  TResNameOf(Word id) : id_(id), isId_(true) {}
  TResNameOf(String name) : name_(std::move(name)) {}
  TResNameOf(const typename String::value_type* name) : name_(name) {}

  bool IsId() const { return isId_; }
  Word Id() const { return id_; }
  const String& Name() const { return name_; }

 private:
  String name_;
  Word id_ = 0;
  bool isId_ = false;
};
using TResName = TResNameOf<AnsiString>;
using TWideResName = TResNameOf<WideString>;

// The program's own executable.
HModule MainModule();
// Maps a file's resources without running its code (a library loaded as a data file); 0 on failure.
HModule LoadDataModule(const WideString& fileName);
void FreeDataModule(HModule module);

// 0 when the module has no such resource.
HResInfo FindResourceA(HModule module, const TResName& name, const TResName& type);
HResInfo FindResourceW(HModule module, const TWideResName& name, const TWideResName& type);
HResData LoadResource(HModule module, HResInfo info);
Cardinal SizeofResource(HModule module, HResInfo info);
// The resource's bytes, valid while the module stays loaded.
const void* LockResource(HResData data);

// An entry of the module's string tables (RT_STRING blocks of 16 entries); empty when there is none.
// The ANSI form converts to the ANSI code page as WideToMultiByte does: a character the code page lacks
// becomes "?".
AnsiString LoadStringA(HModule module, Word id);
WideString LoadStringW(HModule module, Word id);

#ifndef _WIN32
// The host has no executable resources: tests register what the code under test reads. String tables
// are RT_STRING blocks as the resource compiler lays them out.
void RegisterResource(HModule module, const TWideResName& type, const TWideResName& name,
                      std::vector<Byte> data);
void UnregisterResource(HModule module, const TWideResName& type, const TWideResName& name);
#endif

}  // namespace tk::platform
