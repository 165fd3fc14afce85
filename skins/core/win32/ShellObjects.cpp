// The shell's objects the skinned shell dialogs share, made on first use.
#include "skins/core/win32/ShellObjects.h"

#include <shellapi.h>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

CRITICAL_SECTION ShellLock;

namespace {

TOwned<TsAlphaImageList> smallImages;
bool smallImagesAsked = false;
TOwned<TskShellFolder> desktopFolder;

}  // namespace

TsAlphaImageList* ShellSmallImages() {
  if (!smallImagesAsked) {
    smallImagesAsked = true;
    SHFILEINFOW info{};
    const auto system = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (system) {
      smallImages = Own(Create<TsAlphaImageList>(nullptr));
      // The list the alpha list made for itself goes with the new handle; only then is it shared.
      smallImages->SetHandle(system);
      smallImages->SetShareImages(true);
      smallImages->EndItemsUpdate(true);
      ImageList_SetBkColor(system, CLR_NONE);
    }
  }
  return smallImages.get();
}

TskShellFolder* DesktopFolder() {
  if (!desktopFolder) {
    UseMainThreadOle();
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list)) || !list) return nullptr;
    ScopeGuard freeList([&] { FreeIdList(list); });
    TComPtr<IShellFolder> desktop;
    OleCheck(SHGetDesktopFolder(desktop.Receive()));
    desktopFolder = Own(Create<TskShellFolder>(nullptr, desktop.Get(), list));
  }
  return desktopFolder.get();
}

TskShellFolder* DesktopFolderIfMade() { return desktopFolder.get(); }

void StartShellObjects() { InitializeCriticalSection(&ShellLock); }

void StopShellObjects() {
  desktopFolder.reset();
  DeleteCriticalSection(&ShellLock);
  smallImages.reset();
  smallImagesAsked = false;
}

}  // namespace tk
