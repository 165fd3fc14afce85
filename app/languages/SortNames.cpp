// The system's locale comparison of names, for record_collation.py: reads UTF-8 lines from a file and
// writes them back in the order CompareStringEx gives for a locale (an empty name is the invariant one).
//   SortNames <locale name> <file>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::wstring Widen(const std::string& s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string Narrow(const std::wstring& w) {
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::wstring locale = Widen(argv[1]);
  std::ifstream in(argv[2], std::ios::binary);
  std::vector<std::wstring> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.push_back(Widen(line));
  bool failed = false;
  std::stable_sort(names.begin(), names.end(), [&](const std::wstring& a, const std::wstring& b) {
    const int r = CompareStringEx(locale.c_str(), 0, a.c_str(), -1, b.c_str(), -1, nullptr, nullptr, 0);
    failed |= r == 0;
    return r == CSTR_LESS_THAN;
  });
  if (failed) return 1;
  for (const std::wstring& name : names) std::printf("%s\n", Narrow(name).c_str());
  return 0;
}
