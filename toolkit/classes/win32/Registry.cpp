// TRegistry over the advapi32 registry calls.
#include "toolkit/classes/win32/Registry.h"

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/classes/StringsFill.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

namespace {

// Wraps one registry handle at a time and turns typed reads and writes into calls on it. A path is
// split into a starting handle and a remainder by IsRelative, BaseKey and SubKey; a successful
// open then swaps the handle and its recorded path together in ChangeKey. Typed readers and
// writers meet in GetData and PutData, which raise when no key is open, while the query methods
// answer false, -1 or rdUnknown instead. FAccess is shared state: OpenKey and GetKey use it, and
// OpenKeyReadOnly replaces it for later opens.
const char* const SRegCreateFailed = "Failed to create key %s";
const char* const SRegGetDataFailed = "Failed to get data for '%s'";
const char* const SRegSetDataFailed = "Failed to set data for '%s'";
const char* const SInvalidRegType = "Invalid data type for '%s'";

// The rights that reading a key needs, and the fallbacks for keys that grant less.
constexpr REGSAM kReadAccess[] = {KEY_READ, STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                                  KEY_QUERY_VALUE};

TRegDataType DataTypeOf(DWORD type) {
  switch (type) {
    case REG_SZ:
      return rdString;
    case REG_EXPAND_SZ:
      return rdExpandString;
    case REG_DWORD:
      return rdInteger;
    case REG_BINARY:
      return rdBinary;
    // Types outside the four above, REG_MULTI_SZ or REG_QWORD for example, are reported as
    // rdUnknown; GetData can still fetch their bytes.
    default:
      return rdUnknown;
  }
}

// A key path as the registry calls take it: without the "\" that marks it as starting at the root.
AnsiString SubKey(const AnsiString& key) { return !key.empty() && key[0] == '\\' ? key.substr(1) : key; }

// The names the enumeration `next(index, buffer, length)` yields, each at most `maxLength` characters.
template <class Next>
void Enumerate(DWORD maxLength, TStrings* strings, Next next) {
  // The extra character is room for the terminating NUL, which the reported maximum leaves out.
  // With a maximum of 0 the buffer still has one character.
  std::vector<char> buffer(maxLength + 1);
  RefillStrings(strings, [&] {
    for (DWORD i = 0;;) {
      // The length goes in as the buffer size and comes back as the name length without the NUL,
      // so it must be set again before each call. Left at 3 after a name such as "abc", it would
      // make the next call believe that the buffer holds only 3 characters.
      DWORD length = static_cast<DWORD>(buffer.size());
      const LONG result = next(i, buffer.data(), &length);
      if (result == ERROR_MORE_DATA) {  // a longer name was added meanwhile
        buffer.resize(buffer.size() * 2);
        // The index is not advanced, so the same name is asked for again with the larger buffer. A
        // 9-character buffer becomes 18, then 36, until the name fits.
        continue;
      }
      if (result != ERROR_SUCCESS) break;
      strings->Add(AnsiString(buffer.data(), length));
      ++i;
    }
  });
}

}  // namespace

TK_IMPLEMENT_CLASS(TRegistry, TObject)

TRegistry::TRegistry() : FAccess(KEY_ALL_ACCESS) {}

TRegistry::TRegistry(REGSAM access) : FAccess(access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY value) {
  if (value == FRootKey) return;
  FRootKey = value;
  CloseKey();
}

// With "Software\App" open, "Window" starts at the current key and "\Window" at the root key. A
// relative path also starts at the root key while nothing is open.
HKEY TRegistry::BaseKey(bool relative) const { return FCurrentKey && relative ? FCurrentKey : FRootKey; }

// Takes ownership of `value`, which CloseKey releases later. The old key is closed first because
// CloseKey also clears the handle and the path that are set here.
void TRegistry::ChangeKey(HKEY value, const AnsiString& path) {
  CloseKey();
  FCurrentKey = value;
  FCurrentPath = path;
}

// Does nothing when no key is open, so it can be called repeatedly. The flush must come before
// RegCloseKey, since it needs the handle still open.
void TRegistry::CloseKey() {
  if (!FCurrentKey) return;
  if (!FLazyWrite) RegFlushKey(FCurrentKey);
  RegCloseKey(FCurrentKey);
  FCurrentKey = nullptr;
  FCurrentPath.clear();
}

// The path of a key opened relative to the current one continues the current path.
bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
  const bool relative = IsRelative(key);
  const AnsiString sub = SubKey(key);
  HKEY opened = nullptr;
  LONG result;
  // An empty remainder, from "" or "\", names the base key itself, so there is nothing to create
  // and it is opened even with `canCreate`.
  if (!canCreate || sub.empty()) {
    result = RegOpenKeyExA(BaseKey(relative), sub.c_str(), 0, FAccess, &opened);
  } else {
    DWORD disposition;
    result = RegCreateKeyExA(BaseKey(relative), sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, FAccess,
                             nullptr, &opened, &disposition);
  }
  if (result != ERROR_SUCCESS) return false;
  // Worked out before ChangeKey, which closes the old key and clears its path. With "Software\App"
  // current, opening "Window" records "Software\App\Window", while "\Window" records just
  // "Window".
  const bool continues = FCurrentKey && relative && !FCurrentPath.empty();
  ChangeKey(opened, continues ? FCurrentPath + "\\" + sub : sub);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& key) {
  const bool relative = IsRelative(key);
  const AnsiString sub = SubKey(key);
  // The rights are tried from widest to narrowest, and the first set that the key grants wins.
  // When all three are refused, the current key and FAccess stay as they were.
  for (REGSAM access : kReadAccess) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(BaseKey(relative), sub.c_str(), 0, access, &opened) != ERROR_SUCCESS) continue;
    FAccess = access;
    const bool continues = FCurrentKey && relative && !FCurrentPath.empty();
    ChangeKey(opened, continues ? FCurrentPath + "\\" + sub : sub);
    return true;
  }
  return false;
}

// The caller owns the returned handle and must close it with RegCloseKey, as KeyExists does.
HKEY TRegistry::GetKey(const AnsiString& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(BaseKey(IsRelative(key)), SubKey(key).c_str(), 0, FAccess, &opened) != ERROR_SUCCESS)
    return nullptr;
  return opened;
}

// Asks for KEY_ALL_ACCESS whatever FAccess holds. A key that already exists is simply opened and
// closed again, which also counts as success, so the result is true whenever the call returns.
bool TRegistry::CreateKey(const AnsiString& key) {
  HKEY created = nullptr;
  DWORD disposition;
  if (RegCreateKeyExA(BaseKey(IsRelative(key)), SubKey(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &created, &disposition) != ERROR_SUCCESS)
    throw ERegistryException(SRegCreateFailed, {key});
  RegCloseKey(created);
  return true;
}

// An empty path would name the base key itself: that is never deleted through a path.
bool TRegistry::DeleteKey(const AnsiString& key) {
  const AnsiString sub = SubKey(key);
  if (sub.empty()) return false;
  return RegDeleteTreeA(BaseKey(IsRelative(key)), sub.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::KeyExists(const AnsiString& key) {
  const REGSAM saved = FAccess;
  // GetKey opens with FAccess, so the read rights are lent to it for this one call and the
  // caller's rights are put back straight after. Rights that the key refuses give false, just as a
  // missing key does.
  FAccess = kReadAccess[1];
  HKEY opened = GetKey(key);
  FAccess = saved;
  if (!opened) return false;
  RegCloseKey(opened);
  return true;
}

bool TRegistry::HasSubKeys() {
  DWORD subKeys = 0;
  return FCurrentKey &&
         RegQueryInfoKeyA(FCurrentKey, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
         subKeys > 0;
}

void TRegistry::GetKeyNames(TStrings* strings) {
  DWORD maxLength = 0;
  if (FCurrentKey)
    RegQueryInfoKeyA(FCurrentKey, nullptr, nullptr, nullptr, nullptr, &maxLength, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
  // The lambda repeats the test for an open key because Enumerate runs it in any case; without a
  // key it ends the enumeration at index 0 and no name is added.
  Enumerate(maxLength, strings, [&](DWORD i, char* buffer, DWORD* length) -> LONG {
    if (!FCurrentKey) return ERROR_NO_MORE_ITEMS;
    return RegEnumKeyExA(FCurrentKey, i, buffer, length, nullptr, nullptr, nullptr, nullptr);
  });
}

void TRegistry::GetValueNames(TStrings* strings) {
  DWORD maxLength = 0;
  if (FCurrentKey)
    RegQueryInfoKeyA(FCurrentKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxLength,
                     nullptr, nullptr, nullptr);
  Enumerate(maxLength, strings, [&](DWORD i, char* buffer, DWORD* length) -> LONG {
    if (!FCurrentKey) return ERROR_NO_MORE_ITEMS;
    return RegEnumValueA(FCurrentKey, i, buffer, length, nullptr, nullptr, nullptr, nullptr);
  });
}

bool TRegistry::GetDataInfo(const AnsiString& name, TRegDataInfo& info) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  info = {};
  if (!FCurrentKey ||
      RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return false;
  info.RegData = DataTypeOf(type);
  info.DataSize = static_cast<int>(size);
  return true;
}

bool TRegistry::ValueExists(const AnsiString& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info);
}

bool TRegistry::DeleteValue(const AnsiString& name) {
  return FCurrentKey && RegDeleteValueA(FCurrentKey, name.c_str()) == ERROR_SUCCESS;
}

TRegDataType TRegistry::GetDataType(const AnsiString& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.RegData : rdUnknown;
}

int TRegistry::GetDataSize(const AnsiString& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.DataSize : -1;
}

// The size is asked for first; a value that grew in between is read again with the larger size.
void TRegistry::GetData(const AnsiString& name, std::string& data, DWORD& type) {
  DWORD size = 0;
  // Without an open key the result starts as an error, so the loop is skipped and the exception
  // below is raised.
  LONG result = FCurrentKey ? RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, &type, nullptr, &size)
                            : ERROR_INVALID_HANDLE;
  while (result == ERROR_SUCCESS) {
    data.resize(size);
    result = RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                              &size);
    if (result == ERROR_SUCCESS) {
      // The second call sets `size` to the bytes really delivered, so a value that shrank in
      // between leaves no stale tail.
      data.resize(size);
      return;
    }
    // ERROR_MORE_DATA has already put the needed size into `size`. If 4 bytes were expected and
    // the value is now 10, the next round resizes to 10 and reads again; other errors leave the
    // loop and raise.
    if (result == ERROR_MORE_DATA) result = ERROR_SUCCESS;
  }
  throw ERegistryException(SRegGetDataFailed, {name});
}

void TRegistry::PutData(const AnsiString& name, const void* data, DWORD size, DWORD type) {
  if (!FCurrentKey || RegSetValueExA(FCurrentKey, name.c_str(), 0, type, static_cast<const BYTE*>(data),
                                     size) != ERROR_SUCCESS)
    throw ERegistryException(SRegSetDataFailed, {name});
}

AnsiString TRegistry::ReadString(const AnsiString& name) {
  // A missing value gives -1 and an empty one 0, and both return "" before the type is looked at.
  // This test keeps GetData from raising for a missing value.
  if (GetDataSize(name) <= 0) return AnsiString();
  std::string data;
  DWORD type;
  GetData(name, data, type);
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryException(SInvalidRegType, {name});
  // Registry strings may be stored with or without a terminating NUL. The text is cut at the first
  // one; when there is none, find returns npos and substr keeps everything.
  return data.substr(0, data.find('\0'));
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
  // The size includes the terminating NUL, as the registry expects for string types: "abc" is
  // stored as 4 bytes.
  PutData(name, value.c_str(), static_cast<DWORD>(value.size() + 1), REG_SZ);
}

void TRegistry::WriteExpandString(const AnsiString& name, const AnsiString& value) {
  PutData(name, value.c_str(), static_cast<DWORD>(value.size() + 1), REG_EXPAND_SZ);
}

int TRegistry::ReadInteger(const AnsiString& name) {
  std::string data;
  DWORD type;
  GetData(name, data, type);
  // The size is checked as well as the type, because the registry does not force REG_DWORD data to
  // be 4 bytes long and the copy below reads exactly that many.
  if (type != REG_DWORD || data.size() != sizeof(DWORD)) throw ERegistryException(SInvalidRegType, {name});
  DWORD value;
  std::memcpy(&value, data.data(), sizeof value);
  return static_cast<int>(value);
}

void TRegistry::WriteInteger(const AnsiString& name, int value) {
  // The bits are kept unchanged, so -1 is stored as 0xFFFFFFFF and ReadInteger casts it back to
  // -1.
  const DWORD data = static_cast<DWORD>(value);
  PutData(name, &data, sizeof data, REG_DWORD);
}

bool TRegistry::ReadBool(const AnsiString& name) { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(const AnsiString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

}  // namespace tk
