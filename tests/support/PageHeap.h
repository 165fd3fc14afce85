// The Windows test programs' page heap (PageHeap.cpp): every C++ allocation on pages of its own, freed
// pages never reused, so that a read of freed memory faults with its stack. On with ZELMO_PAGE_HEAP=1.
#pragma once

namespace testsupport {

// True for an address inside the page heap's reserved address space: a live block, a freed one, or a
// guard page between them.
bool PageHeapOwns(const void* address);

struct TPageHeapCounts {
  bool On;
  long Served;    // blocks the page heap has given out
  long Overflow;  // blocks the C runtime gave out while the page heap had too many live blocks
  long Live;
};
TPageHeapCounts PageHeapCounts();

// Reports a fault in the page heap's address space, with its stack, and ends the program
// (PageHeapReport.cpp); installed when the page heap is turned on.
void InstallPageHeapReport();

}  // namespace testsupport
