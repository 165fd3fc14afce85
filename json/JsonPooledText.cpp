// Making and freeing pooled texts: one record carved from the pool, or for long texts from the heap.
#include "json/JsonPooledText.h"

#include <algorithm>
#include <new>

#include "json/JsonPool.h"

namespace tk {

namespace {

// Every empty text: made by each new string value, so not carved again and again.
TJsonPooledText emptyText{0, 0};

std::size_t BytesOf(std::size_t units) { return sizeof(TJsonPooledText) + units * sizeof(WideChar); }

}  // namespace

TJsonPooledText* TJsonPooledText::Make(std::u16string_view text) {
  if (text.empty()) return &emptyText;
  if (text.size() > (std::size_t(1) << 30)) throw std::bad_alloc();
  const std::size_t bytes = BytesOf(text.size());
  void* memory =
      bytes <= TJsonPool::kMaxPooled ? TJsonPool::Allocate(bytes) : TJsonPool::AllocateLarge(bytes);
  auto* t = new (memory) TJsonPooledText{Cardinal(text.size()), 1};
  std::copy(text.begin(), text.end(), reinterpret_cast<WideChar*>(t + 1));
  return t;
}

void TJsonPooledText::Free(TJsonPooledText* text) noexcept {
  if (text == &emptyText) return;
  // A sole holder frees without a locked instruction: nobody can take a share of a text without holding
  // it, so the count cannot grow meanwhile.
  if (text->Holders.load(std::memory_order_acquire) != 1 &&
      text->Holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
    return;
  const std::size_t bytes = BytesOf(text->Length);
  if (bytes <= TJsonPool::kMaxPooled)
    TJsonPool::Release(text, bytes);
  else
    TJsonPool::ReleaseLarge(text);
}

}  // namespace tk
