// Shell folders as the skinned shell dialogs walk them: TskShellFolder, a folder object with its item
// identifier lists relative to its parent and from the desktop, and the helpers that make, measure, join
// and free those lists in the shell's allocator.
#pragma once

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
// The desktop's list, freed by the caller; EOleSysError when the shell has none.
LPITEMIDLIST GetDesktopIdList();

class TskShellFolder : public TObject {
 public:
  // `idList` (relative to `parent`, or to the desktop for nullptr) is copied; without a parent the folder
  // hangs below the desktop folder object.
  TskShellFolder(TskShellFolder* parent, IShellFolder* shellFolder, LPCITEMIDLIST idList);
  ~TskShellFolder() override;

  LPITEMIDLIST RelativeIdList() const { return FRelativeIdList; }
  LPITEMIDLIST AbsoluteIdList() const { return FAbsoluteIdList; }
  TskShellFolder* Parent() const { return FParent; }  // borrowed
  IShellFolder* ShellFolder() const { return FShellFolder.Get(); }
  // How many folders lie between this one's parent and the desktop: 0 below the desktop.
  int Level() const { return FLevel; }
  TStringList* Names() const { return FNames.get(); }

 private:
  LPITEMIDLIST FRelativeIdList = nullptr;
  LPITEMIDLIST FAbsoluteIdList = nullptr;
  TskShellFolder* FParent = nullptr;
  TComPtr<IShellFolder> FShellFolder;
  int FLevel = 0;
  TOwned<TStringList> FNames;
};

}  // namespace tk
