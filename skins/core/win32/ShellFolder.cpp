// Shell folders and their item identifier lists.
#include "skins/core/win32/ShellFolder.h"

#include <cstring>

#include "skins/core/win32/ShellObjects.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Builds, measures and joins item identifier lists, chains of items that each begin with their own
// byte size and end at a zero size, and keeps them in folder objects. Copying is a join with
// nothing in front, so each new list comes from one zero-filling allocator and is freed through
// FreeIdList.
LPITEMIDLIST AllocIdList(int size) {
  void* p = CoTaskMemAlloc(static_cast<SIZE_T>(size));
  if (p) std::memset(p, 0, static_cast<size_t>(size));
  return static_cast<LPITEMIDLIST>(p);
}

LPITEMIDLIST NextItemId(LPCITEMIDLIST p) {
  auto* bytes = reinterpret_cast<const Byte*>(p);
  return reinterpret_cast<LPITEMIDLIST>(const_cast<Byte*>(bytes + p->mkid.cb));
}

int IdListSize(LPCITEMIDLIST p) {
  if (!p) return 0;
  // Starts at the terminator's 2 bytes: items of 20 and 30 bytes give 52.
  int size = sizeof(p->mkid.cb);
  for (; p->mkid.cb; p = NextItemId(p)) size += p->mkid.cb;
  return size;
}

LPITEMIDLIST CopyIdList(LPCITEMIDLIST p) { return JoinIdLists(nullptr, p); }

LPITEMIDLIST JoinIdLists(LPCITEMIDLIST first, LPCITEMIDLIST second) {
  // Without first's terminator a reader would stop before second: 52 and 22 bytes join into 50 +
  // 22 = 72.
  const int firstSize = first ? IdListSize(first) - int(sizeof(first->mkid.cb)) : 0;
  const int secondSize = IdListSize(second);
  LPITEMIDLIST joined = AllocIdList(firstSize + secondSize);
  if (!joined) return nullptr;
  auto* bytes = reinterpret_cast<Byte*>(joined);
  if (firstSize) std::memcpy(bytes, first, static_cast<size_t>(firstSize));
  if (secondSize) std::memcpy(bytes + firstSize, second, static_cast<size_t>(secondSize));
  return joined;
}

void FreeIdList(LPITEMIDLIST p) { CoTaskMemFree(p); }

LPITEMIDLIST GetDesktopIdList() {
  LPITEMIDLIST list = nullptr;
  OleCheck(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list));
  return list;
}

TskShellFolder::TskShellFolder(TskShellFolder* parent, IShellFolder* shellFolder, LPCITEMIDLIST idList)
    : FShellFolder(shellFolder), FNames(Own(Create<TStringList>())) {
  LPITEMIDLIST desktop = parent ? nullptr : GetDesktopIdList();
  ScopeGuard freeDesktop([&] { FreeIdList(desktop); });
  FRelativeIdList.reset(CopyIdList(idList));
  FAbsoluteIdList.reset(JoinIdLists(parent ? parent->FAbsoluteIdList.get() : desktop, idList));
  // DesktopFolder would call itself here, since the desktop folder is built by this constructor
  // too; that one gets no parent.
  FParent = parent ? parent : DesktopFolderIfMade();
  // Counting starts at the grandparent, so a folder directly below the desktop stays at 0 and its
  // child gets 1.
  for (TskShellFolder* above = parent ? parent->FParent : nullptr; above; above = above->FParent) ++FLevel;
}

}  // namespace tk
