// Win32 implementation of module resources: FindResourceA/W, LoadResource, LoadStringA/W.
#include "toolkit/platform/Resources.h"

#include "toolkit/platform/TextServices.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk::platform {

namespace {

using win32::ToModule;

LPCSTR Arg(const TResName& n) { return n.IsId() ? MAKEINTRESOURCEA(n.Id()) : n.Name().c_str(); }
LPCWSTR Arg(const TWideResName& n) {
  return n.IsId() ? MAKEINTRESOURCEW(n.Id()) : reinterpret_cast<LPCWSTR>(n.Name().c_str());
}

}  // namespace

HModule MainModule() { return reinterpret_cast<HModule>(::GetModuleHandleW(nullptr)); }

HModule LoadDataModule(const WideString& fileName) {
  return reinterpret_cast<HModule>(
      ::LoadLibraryExW(reinterpret_cast<LPCWSTR>(fileName.c_str()), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

void FreeDataModule(HModule module) {
  if (module) ::FreeLibrary(ToModule(module));
}

HResInfo FindResourceA(HModule module, const TResName& name, const TResName& type) {
  return reinterpret_cast<HResInfo>(::FindResourceA(ToModule(module), Arg(name), Arg(type)));
}

HResInfo FindResourceW(HModule module, const TWideResName& name, const TWideResName& type) {
  return reinterpret_cast<HResInfo>(::FindResourceW(ToModule(module), Arg(name), Arg(type)));
}

HResData LoadResource(HModule module, HResInfo info) {
  return reinterpret_cast<HResData>(::LoadResource(ToModule(module), reinterpret_cast<HRSRC>(info)));
}

Cardinal SizeofResource(HModule module, HResInfo info) {
  return ::SizeofResource(ToModule(module), reinterpret_cast<HRSRC>(info));
}

const void* LockResource(HResData data) { return ::LockResource(reinterpret_cast<HGLOBAL>(data)); }

// Converted here rather than by LoadStringA, whose best-fit look-alikes ("e" for "é") would hide what the
// ANSI code page lacks: the text converts as every other in the toolkit, to "?".
AnsiString LoadStringA(HModule module, Word id) { return WideToMultiByte(LoadStringW(module, id)); }

WideString LoadStringW(HModule module, Word id) {
  // With a zero length LoadStringW hands out the entry in place, without a copy or a limit.
  const WCHAR* text = nullptr;
  const int n = ::LoadStringW(ToModule(module), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (n <= 0 || !text) return {};
  return WideString(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(n));
}

}  // namespace tk::platform
