// Counts the program's C++ heap allocations: the global operator new is replaced by one that counts, so a
// benchmark can say how many allocations each request makes. The programs link the C++ library
// statically, so the library's own allocations (strings, containers) count too; OpenSSL's, made through
// the C runtime by its own libraries, do not. Include it in one source file of a benchmark program only:
// the replacement operators are defined here.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace netbench {

inline long gAllocations = 0;

// "12.0 allocations/request" for the allocations made since `before`.
inline std::string AllocationsPerRequest(long before, int requests) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f allocations/request", double(gAllocations - before) / requests);
  return text;
}

}  // namespace netbench

void* operator new(std::size_t size) {
  ++netbench::gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++netbench::gAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Kept out of line: inlined into a caller, GCC would see the built-in operator new's memory handed to free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
