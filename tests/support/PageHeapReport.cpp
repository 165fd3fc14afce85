// The page heap's report of a fault in its address space: the faulting address, the code's address and
// the stack, the program's frames named by function and source line, then the program ends.
// It runs first among the process's exception handlers, before a handler that would swallow the fault
// (the system's around a timer's callback does).
#include <windows.h>
// After windows.h, which it needs.
#include <dbghelp.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "tests/support/PageHeap.h"

namespace testsupport {

namespace {

constexpr int kMostFrames = 48;

void Write(const char* text, int length) {
  DWORD written = 0;
  if (length > 0) WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, DWORD(length), &written, nullptr);
}

template <class... Args>
void Say(const char* format, Args... args) {
  char line[1024];
  const int length = std::snprintf(line, sizeof line, format, args...);
  Write(line, length < int(sizeof line) ? length : int(sizeof line) - 1);
}

// The program's own frames, by the image's preferred addresses, for addr2line.
struct TProgramFrames {
  DWORD64 Addresses[kMostFrames];
  int Count = 0;
};

// "#3 0x140012345 toolkit_tests.exe+0x12345", and the system's name of the function where it has one.
void SayFrame(int index, DWORD64 address, TProgramFrames& program) {
  HMODULE module = nullptr;
  char path[MAX_PATH] = "?";
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(address), &module))
    GetModuleFileNameA(module, path, sizeof path);
  const char* name = path;
  for (const char* c = path; *c; ++c)
    if (*c == '\\' || *c == '/') name = c + 1;
  const DWORD64 offset = address - reinterpret_cast<DWORD64>(module);
  alignas(SYMBOL_INFO) char symbolBytes[sizeof(SYMBOL_INFO) + 512] = {};
  auto* symbol = reinterpret_cast<SYMBOL_INFO*>(symbolBytes);
  symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
  symbol->MaxNameLen = 511;
  DWORD64 displacement = 0;
  const bool named = SymFromAddr(GetCurrentProcess(), address, &displacement, symbol);
  Say("  #%d 0x%llx %s+0x%llx %s\n", index, static_cast<unsigned long long>(address), name,
      static_cast<unsigned long long>(offset), named ? symbol->Name : "");
  if (module == GetModuleHandleW(nullptr) && module) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const char*>(module) + dos->e_lfanew);
    program.Addresses[program.Count++] = nt->OptionalHeader.ImageBase + offset;
  }
}

// The program's frames named by their functions and source lines: its debugging information is the
// compiler's, which the host's addr2line reads (the system's symbol reader does not).
void SayProgramFrames(const TProgramFrames& program) {
  wchar_t path[MAX_PATH];
  if (program.Count == 0 || !GetModuleFileNameW(nullptr, path, MAX_PATH) || path[1] != L':') return;
  std::wstring unixPath = path + 2;  // Z: is the host's root
  for (wchar_t& c : unixPath)
    if (c == L'\\') c = L'/';
  std::wstring command =
      L"Z:\\usr\\bin\\x86_64-w64-mingw32-addr2line -a -f -C -i -p -e \"" + unixPath + L"\"";
  for (int i = 0; i < program.Count; ++i) {
    wchar_t address[24];
    std::swprintf(address, 24, L" 0x%llx", static_cast<unsigned long long>(program.Addresses[i]));
    command += address;
  }
  // Its output goes through a file: a Unix program started by a Windows one reaches a pipe of Windows
  // handles (a parent test reading this one's output) no other way.
  wchar_t folder[MAX_PATH], file[MAX_PATH];
  if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"phr", 0, file)) return;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileW(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = out;
  PROCESS_INFORMATION info{};
  Say("page heap: the program's frames:\n");
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &info)) {
    Say("page heap: addr2line did not start; name the frames with x86_64-w64-mingw32-addr2line -f -C -i "
        "-e\n");
    CloseHandle(out);
    return;
  }
  WaitForSingleObject(info.hProcess, 30000);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  SetFilePointer(out, 0, nullptr, FILE_BEGIN);
  char text[4096];
  DWORD got = 0;
  while (ReadFile(out, text, sizeof text, &got, nullptr) && got > 0) Write(text, int(got));
  CloseHandle(out);
}

// Walks the stack from the fault's context by the unwind tables every x86-64 function has.
void SayStack(const CONTEXT& fault, TProgramFrames& program) {
#if defined(__x86_64__) || defined(_M_X64)
  CONTEXT context = fault;
  for (int i = 0; i < kMostFrames && context.Rip; ++i) {
    SayFrame(i, context.Rip, program);
    DWORD64 imageBase = 0;
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
    if (function) {
      void* handlerData = nullptr;
      DWORD64 establisher = 0;
      RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData,
                       &establisher, nullptr);
    } else {  // a leaf function: the return address is on top of the stack
      context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
      context.Rsp += 8;
    }
  }
#else
  SayFrame(0, fault.Eip, program);
#endif
}

LONG CALLBACK ReportFault(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record.NumberParameters < 2)
    return EXCEPTION_CONTINUE_SEARCH;
  const auto address = reinterpret_cast<const void*>(record.ExceptionInformation[1]);
  if (!PageHeapOwns(address)) return EXCEPTION_CONTINUE_SEARCH;
  const char* access = record.ExceptionInformation[0] == 1 ? "write to" : "read of";
  Say("page heap: %s freed memory, or past a block's end, at %p, by the code at %p; the stack:\n", access,
      address, record.ExceptionAddress);
  SymSetOptions(SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES | SYMOPT_UNDNAME);
  SymInitialize(GetCurrentProcess(), nullptr, TRUE);
  TProgramFrames program;
  SayStack(*info->ContextRecord, program);
  SayProgramFrames(program);
  TerminateProcess(GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallPageHeapReport() { AddVectoredExceptionHandler(1, &ReportFault); }

}  // namespace testsupport
