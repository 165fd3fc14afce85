// Counts the program's C++ heap allocations: the global operator new is replaced by one that counts, so a
// benchmark can say how many allocations each request makes. The programs link the C++ library
// statically, so the library's own allocations (strings, containers) count too; OpenSSL's, made through
// the C runtime by its own libraries, do not. Include it in one source file of a benchmark program only:
// the replacement operators are defined here.
//
// With ZELMO_BENCH_ALLOCATION_SITES set in the environment, a benchmark may also record where a run's
// allocations come from: the return addresses of each allocation's callers, grouped, printed as addresses
// of the program's image for `x86_64-w64-mingw32-addr2line -f -C -i -e PROGRAM` (a build with line tables,
// such as the win64 test build, names the lines).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

namespace detail {

constexpr int kSiteDepth = 10;
constexpr int kMostSites = 1024;

// One call path that allocated, by its callers' return addresses (unused frames null), and how often.
struct TAllocationSite {
  void* frames[kSiteDepth];
  long count;
};

inline bool gRecordingSites = false;
inline TAllocationSite gSites[kMostSites];
inline int gSiteCount = 0;
inline long gUnrecorded = 0;

// Called from operator new, so it allocates nothing itself: a fixed table searched in order.
[[gnu::noinline]] inline void RecordAllocationSite() {
  TAllocationSite site{};
  // Skipped: this function and operator new.
  RtlCaptureStackBackTrace(2, kSiteDepth, site.frames, nullptr);
  for (int i = 0; i < gSiteCount; ++i)
    if (std::equal(site.frames, site.frames + kSiteDepth, gSites[i].frames)) {
      ++gSites[i].count;
      return;
    }
  if (gSiteCount == kMostSites) {
    ++gUnrecorded;
    return;
  }
  site.count = 1;
  gSites[gSiteCount++] = site;
}

// An address inside the program as the image's own (preferred) address, which the tools that read the
// file know; one elsewhere as it stands.
inline unsigned long long ImageAddress(void* address) {
  const auto a = reinterpret_cast<unsigned long long>(address);
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const auto b = reinterpret_cast<unsigned long long>(base);
  if (a < b || a >= b + nt->OptionalHeader.SizeOfImage) return a;
  return a - b + nt->OptionalHeader.ImageBase;
}

}  // namespace detail

inline bool AllocationSitesWanted() { return std::getenv("ZELMO_BENCH_ALLOCATION_SITES") != nullptr; }

// Runs `f`, which makes `requests` requests, recording its allocations' call paths, and prints each path
// with its allocations per request, the most frequent first.
inline void PrintAllocationSites(int requests, const std::function<void()>& f) {
  detail::gSiteCount = 0;
  detail::gUnrecorded = 0;
  detail::gRecordingSites = true;
  f();
  detail::gRecordingSites = false;
  std::sort(
      detail::gSites, detail::gSites + detail::gSiteCount,
      [](const detail::TAllocationSite& a, const detail::TAllocationSite& b) { return a.count > b.count; });
  std::printf("Allocation sites of %d requests (allocations/request, then the callers' addresses)\n",
              requests);
  for (int i = 0; i < detail::gSiteCount; ++i) {
    const detail::TAllocationSite& site = detail::gSites[i];
    std::printf("%6.2f", double(site.count) / requests);
    for (void* frame : site.frames)
      if (frame) std::printf(" 0x%llx", detail::ImageAddress(frame));
    std::printf("\n");
  }
  if (detail::gUnrecorded) std::printf("%ld allocations past the table's end\n", detail::gUnrecorded);
}

}  // namespace netbench

void* operator new(std::size_t size) {
  ++netbench::gAllocations;
  if (netbench::detail::gRecordingSites) netbench::detail::RecordAllocationSite();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++netbench::gAllocations;
  if (netbench::detail::gRecordingSites) netbench::detail::RecordAllocationSite();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Kept out of line: inlined into a caller, GCC would see the built-in operator new's memory handed to free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
