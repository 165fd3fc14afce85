// Counts the Windows Sockets calls a benchmark makes: the imports of ws2_32.dll in the program and in the
// modules it names (OpenSSL's libraries, which call the socket themselves) are redirected to counting
// wrappers. Benchmarks only: it patches import tables and never undoes it.
#pragma once

#include <windows.h>
#include <winsock2.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace netbench {

enum class TSocketCall {
  Recv,
  Send,
  Select,
  WsaRecv,
  WsaSend,
  WsaPoll,
  IoctlSocket,
  GetSockOpt,
  SetSockOpt,
  Count
};

inline std::array<long, size_t(TSocketCall::Count)> gSocketCalls{};

namespace detail {

template <TSocketCall call, auto* original>
struct TCounted;

// One wrapper per counted function: it counts, then calls the function the import table held.
template <TSocketCall call, typename R, typename... A, R(WSAAPI** original)(A...)>
struct TCounted<call, original> {
  static R WSAAPI Call(A... args) {
    ++gSocketCalls[size_t(call)];
    return (**original)(args...);
  }
};

template <typename F>
struct TSlot {
  static inline F original = nullptr;
};

struct TCountedImport {
  const char* name;
  void** original;
  void* wrapper;
  void** programSlot;  // the program's own import slot of the function
};

// The builds delay-load ws2_32.dll, and GNU ld lists delay-loaded imports in no directory of the image:
// the program's own slots are found by their symbols, the __imp_ names its calls go through.
extern "C" void *__imp_recv, *__imp_send, *__imp_select, *__imp_WSARecv, *__imp_WSASend, *__imp_WSAPoll,
    *__imp_ioctlsocket, *__imp_getsockopt, *__imp_setsockopt;

#define NETBENCH_COUNTED(call, function)                                                   \
  TCountedImport {                                                                         \
#function, reinterpret_cast < void**>(&TSlot <decltype(&function)>::original),         \
        reinterpret_cast < void*>                                                          \
            (&TCounted <TSocketCall::call, &TSlot <decltype(&function)>::original>::Call), \
        &__imp_##function                                                                  \
  }

inline const std::array<TCountedImport, size_t(TSocketCall::Count)>& CountedImports() {
  static const std::array<TCountedImport, size_t(TSocketCall::Count)> imports = {
      NETBENCH_COUNTED(Recv, recv),
      NETBENCH_COUNTED(Send, send),
      NETBENCH_COUNTED(Select, select),
      NETBENCH_COUNTED(WsaRecv, WSARecv),
      NETBENCH_COUNTED(WsaSend, WSASend),
      NETBENCH_COUNTED(WsaPoll, WSAPoll),
      NETBENCH_COUNTED(IoctlSocket, ioctlsocket),
      NETBENCH_COUNTED(GetSockOpt, getsockopt),
      NETBENCH_COUNTED(SetSockOpt, setsockopt)};
  return imports;
}
#undef NETBENCH_COUNTED

// Points an import slot of the counted function at its wrapper, which calls `function` (the first one
// given for it). Import slots are read-only once the loader has filled them.
inline void RedirectSlot(const TCountedImport& counted, void** slot, void* function) {
  if (*slot == counted.wrapper) return;
  if (!*counted.original) *counted.original = function;
  DWORD old;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
  *slot = counted.wrapper;
  VirtualProtect(slot, sizeof *slot, old, &old);
}

// Redirects the module's ws2_32.dll imports that are counted; false when the module is not loaded.
inline bool PatchModule(HMODULE module) {
  if (!module) return false;
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (dir.VirtualAddress == 0) return true;
  for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name;
       ++desc) {
    if (_stricmp(reinterpret_cast<const char*>(base + desc->Name), "ws2_32.dll") != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const char* name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
      for (const TCountedImport& counted : CountedImports()) {
        if (std::strcmp(name, counted.name) != 0) continue;
        void** slot = reinterpret_cast<void**>(&slots->u1.Function);
        RedirectSlot(counted, slot, *slot);
        break;
      }
    }
  }
  return true;
}

// Redirects the program's own delay-loaded slots. Until a function's first call its slot holds the
// loader's stub, and that call binds the slot to the function, dropping the wrapper: the wrapper calls the
// library's function itself.
inline void PatchProgramSlots() {
  const HMODULE library = LoadLibraryA("ws2_32.dll");
  for (const TCountedImport& counted : CountedImports())
    RedirectSlot(counted, counted.programSlot,
                 reinterpret_cast<void*>(GetProcAddress(library, counted.name)));
}

}  // namespace detail

// Counts the program's own calls and those of the named modules that are loaded now.
inline void CountSocketCalls(std::initializer_list<const char*> modules = {}) {
  detail::PatchProgramSlots();
  for (const char* m : modules) detail::PatchModule(GetModuleHandleA(m));
}

inline long SocketCallTotal() {
  long total = 0;
  for (long n : gSocketCalls) total += n;
  return total;
}

// "5.0 socket calls/request (recv 2.0, send 1.0, select 2.0)" for the calls made since `before`.
inline std::string SocketCallsPerRequest(const std::array<long, size_t(TSocketCall::Count)>& before,
                                         int requests) {
  static const char* const names[] = {"recv",    "send",        "select",     "WSARecv",   "WSASend",
                                      "WSAPoll", "ioctlsocket", "getsockopt", "setsockopt"};
  long total = 0;
  std::string parts;
  char text[64];
  for (size_t i = 0; i < gSocketCalls.size(); ++i) {
    const long n = gSocketCalls[i] - before[i];
    if (n == 0) continue;
    total += n;
    std::snprintf(text, sizeof text, "%s%s %.1f", parts.empty() ? "" : ", ", names[i], double(n) / requests);
    parts += text;
  }
  std::snprintf(text, sizeof text, "%.1f socket calls/request (", double(total) / requests);
  return text + parts + ")";
}

}  // namespace netbench
