// The test programs' page heap (tests/support/PageHeap.cpp) as a test run meets it: a program that reads
// a freed form ends, failing its run, and its output carries the read and the stack that made it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "toolkit/controls/Form.h"

namespace tk {
namespace {

constexpr const char* kReadFreedVariable = "ZELMO_PAGE_HEAP_READ_FREED";

// Run only as the child of the test below: reads a form it freed.
TEST(PageHeapChild, ReadsAFreedForm) {
  if (!std::getenv(kReadFreedVariable)) GTEST_SKIP() << "run by PageHeap.AReadOfAFreedFormFailsTheRun";
  auto* form = Create<TForm>(nullptr, CreateNew);
  form->SetBounds(10, 20, 300, 200);
  TForm* volatile freed = form;
  Free(form);
  const int width = freed->Width();
  ADD_FAILURE() << "the program read a freed form (width " << width << ") and went on";
}

// The output and exit code of this program run with `filter`, the page heap on and the child's variable
// set.
std::string RunChild(const char* filter, DWORD& exitCode) {
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=" +
                         std::wstring(filter, filter + std::char_traits<char>::length(filter));
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = writeEnd;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  wchar_t saved[8] = {};
  const bool wasSet = GetEnvironmentVariableW(L"ZELMO_PAGE_HEAP", saved, 8) > 0;
  SetEnvironmentVariableW(L"ZELMO_PAGE_HEAP", L"1");
  SetEnvironmentVariableA(kReadFreedVariable, "1");
  PROCESS_INFORMATION info{};
  const bool started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
  SetEnvironmentVariableA(kReadFreedVariable, nullptr);
  SetEnvironmentVariableW(L"ZELMO_PAGE_HEAP", wasSet ? saved : nullptr);
  CloseHandle(writeEnd);
  std::string output;
  char buffer[4096];
  DWORD got = 0;
  while (started && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
    output.append(buffer, got);
  CloseHandle(readEnd);
  if (!started) return {};
  WaitForSingleObject(info.hProcess, 60000);
  GetExitCodeProcess(info.hProcess, &exitCode);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  return output;
}

TEST(PageHeap, AReadOfAFreedFormFailsTheRunWithItsStack) {
  DWORD exitCode = 0;
  const std::string output = RunChild("PageHeapChild.ReadsAFreedForm", exitCode);
  EXPECT_NE(exitCode, 0u) << output;
  EXPECT_NE(output.find("page heap: read of freed memory"), std::string::npos) << output;
  // The stack, down from the read to the program's start.
  EXPECT_NE(output.find("#0 0x"), std::string::npos) << output;
  EXPECT_NE(output.find("toolkit_tests.exe+0x"), std::string::npos) << output;
  EXPECT_EQ(output.find("and went on"), std::string::npos) << output;
}

}  // namespace
}  // namespace tk
