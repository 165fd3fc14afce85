// Shell folders as the skinned shell dialogs walk them: TskShellFolder, a folder object with its item
// identifier lists relative to its parent and from the desktop, and the helpers that make, measure, join
// and free those lists in the shell's allocator.
#pragma once

#include <memory>
#include <type_traits>

#include "toolkit/controls/ComObject.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Strings.h"
// After the Windows headers it needs.
#include <shlobj.h>

namespace tk {

// `size` zero-filled bytes of the shell's allocator; nullptr when it has none to give.
LPITEMIDLIST AllocIdList(int size);
// The item after `p`'s first: `p` advanced by its first size field.
LPITEMIDLIST NextItemId(LPCITEMIDLIST p);
// The list's bytes with its 2-byte terminator; 0 for nullptr.
int IdListSize(LPCITEMIDLIST p);
// A new list with `p`'s bytes.
LPITEMIDLIST CopyIdList(LPCITEMIDLIST p);
// A new list: `first` without its terminator (nothing for nullptr), then all of `second`.
LPITEMIDLIST JoinIdLists(LPCITEMIDLIST first, LPCITEMIDLIST second);
void FreeIdList(LPITEMIDLIST p);
struct TFreeIdList {
  void operator()(LPITEMIDLIST p) const { FreeIdList(p); }
};
// A list of the shell's allocator, freed with its owner.
using TOwnedIdList = std::unique_ptr<std::remove_pointer_t<LPITEMIDLIST>, TFreeIdList>;
// The desktop's list, freed by the caller; EOleSysError when the shell has none.
LPITEMIDLIST GetDesktopIdList();

class TskShellFolder : public TObject {
 public:
  // `idList` (relative to `parent`, or to the desktop for nullptr) is copied; without a parent the folder
  // hangs below the desktop folder object.
  TskShellFolder(TskShellFolder* parent, IShellFolder* shellFolder, LPCITEMIDLIST idList);

  LPITEMIDLIST RelativeIdList() const { return FRelativeIdList.get(); }
  LPITEMIDLIST AbsoluteIdList() const { return FAbsoluteIdList.get(); }
  TskShellFolder* Parent() const { return FParent; }  // borrowed
  IShellFolder* ShellFolder() const { return FShellFolder.Get(); }
  // How many folders lie between this one's parent and the desktop: 0 below the desktop.
  int Level() const { return FLevel; }
  TStringList* Names() const { return FNames.get(); }

 private:
  TOwnedIdList FRelativeIdList;
  TOwnedIdList FAbsoluteIdList;
  TskShellFolder* FParent = nullptr;  // borrowed: the folder this one was read from
  TComPtr<IShellFolder> FShellFolder;
  int FLevel = 0;
  TOwned<TStringList> FNames;
};

}  // namespace tk
