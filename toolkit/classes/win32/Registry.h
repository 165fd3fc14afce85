// TRegistry: keys and values of the system registry, opened below a root key.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TStrings;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;
};

// One open key at a time (CurrentKey, with CurrentPath below RootKey). Key paths starting with "\" are
// taken from the root key, others from the current key (or from the root key when none is open). Value
// operations work on the current key; failures raise ERegistryException with the classic texts: "Failed
// to create key %s", "Failed to get data for '%s'", "Failed to set data for '%s'", "Invalid data type
// for '%s'".
class TRegistry : public TObject {
  TK_CLASS(TRegistry)

  // Root HKEY_CURRENT_USER; keys are opened with `access` (KEY_ALL_ACCESS by default).
  TRegistry();
  explicit TRegistry(REGSAM access);
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  // Closes the current key.
  ~TRegistry() override;

  HKEY RootKey() const { return FRootKey; }
  // Closes the current key when the root changes.
  void SetRootKey(HKEY value);
  HKEY CurrentKey() const { return FCurrentKey; }
  const AnsiString& CurrentPath() const { return FCurrentPath; }
  REGSAM Access() const { return FAccess; }
  void SetAccess(REGSAM value) { FAccess = value; }
  // When false, closing a key first writes it to disk (RegFlushKey).
  bool LazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool value) { FLazyWrite = value; }

  // Makes `key` the current key; with `canCreate` it is created when missing. False when it cannot be
  // opened (the current key then stays as it was).
  bool OpenKey(const AnsiString& key, bool canCreate);
  // Opens with read rights only, and keeps those rights as Access.
  bool OpenKeyReadOnly(const AnsiString& key);
  void CloseKey();
  // Creates `key` (and what is missing on its path) without opening it; a failure raises.
  bool CreateKey(const AnsiString& key);
  // Deletes `key` with everything below it.
  bool DeleteKey(const AnsiString& key);
  bool KeyExists(const AnsiString& key);
  bool HasSubKeys();
  void GetKeyNames(TStrings* strings);
  void GetValueNames(TStrings* strings);

  bool ValueExists(const AnsiString& name);
  bool DeleteValue(const AnsiString& name);
  bool GetDataInfo(const AnsiString& name, TRegDataInfo& info);
  TRegDataType GetDataType(const AnsiString& name);
  // The size of the value's data in bytes; -1 when there is no such value.
  int GetDataSize(const AnsiString& name);

  // REG_SZ (REG_EXPAND_SZ for the expand form). A missing value reads as "".
  AnsiString ReadString(const AnsiString& name);
  void WriteString(const AnsiString& name, const AnsiString& value);
  void WriteExpandString(const AnsiString& name, const AnsiString& value);
  // REG_DWORD. A missing value raises.
  int ReadInteger(const AnsiString& name);
  void WriteInteger(const AnsiString& name, int value);
  // Integers: true for non-zero; written as 1 or 0.
  bool ReadBool(const AnsiString& name);
  void WriteBool(const AnsiString& name, bool value);

 private:
  // The key a path starts from, and the path without its leading "\".
  HKEY BaseKey(bool relative) const;
  static bool IsRelative(const AnsiString& key) { return key.empty() || key[0] != '\\'; }
  // Opens `key` with the current access rights without changing the current key; 0 on failure.
  HKEY GetKey(const AnsiString& key);
  void ChangeKey(HKEY value, const AnsiString& path);
  // The value's bytes (the whole data, however long) and type.
  void GetData(const AnsiString& name, std::string& data, DWORD& type);
  void PutData(const AnsiString& name, const void* data, DWORD size, DWORD type);

  HKEY FRootKey = HKEY_CURRENT_USER;
  HKEY FCurrentKey = nullptr;
  AnsiString FCurrentPath;
  REGSAM FAccess;
  bool FLazyWrite = true;
};

}  // namespace tk
