// The page heap's report of a fault in its address space: the faulting address, the code's address and
// the stack, then the program ends. The test runner names the program's frames by function and source
// line (tools/name-frames.py): the compiler's debugging information is read by the host's addr2line,
// which a Windows program under Wine cannot hand its output on from.
// It runs first among the process's exception handlers, before a handler that would swallow the fault
// (the system's around a timer's callback does).
#include <windows.h>
// After windows.h, which it needs.
#include <dbghelp.h>

#include <cstdio>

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

// "#3 0x140012345 toolkit_tests.exe+0x12345", and the system's name of the function where it has one.
void SayFrame(int index, DWORD64 address) {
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
}

// Walks the stack from the fault's context by the unwind tables every x86-64 function has.
void SayStack(const CONTEXT& fault) {
#if defined(__x86_64__) || defined(_M_X64)
  CONTEXT context = fault;
  for (int i = 0; i < kMostFrames && context.Rip; ++i) {
    SayFrame(i, context.Rip);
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
  SayFrame(0, fault.Eip);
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
  SayStack(*info->ContextRecord);
  // The runner's names of the program's frames follow this line.
  Say("page heap: the program's frames:\n");
  TerminateProcess(GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallPageHeapReport() { AddVectoredExceptionHandler(1, &ReportFault); }

}  // namespace testsupport
