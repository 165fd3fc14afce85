// Texts kept in the pool: a string value's text and a member's name, each one record of its length, its
// holders and its UTF-16 units, and TJsonName, the member name that holds one.
#pragma once

#include <atomic>
#include <string_view>
#include <utility>

#include "toolkit/base/Types.h"

namespace tk {

// The units follow the record. Small texts are carved from the pool, longer ones from the heap.
struct TJsonPooledText {
  Cardinal Length;
  // One for a string value's text; a member name's is held by every member of that name in a parsed
  // document, which may be freed on several threads.
  std::atomic<Cardinal> Holders;

  std::u16string_view View() const { return {reinterpret_cast<const WideChar*>(this + 1), Length}; }
  // A text of one holder; raises std::bad_alloc.
  static TJsonPooledText* Make(std::u16string_view text);
  // One more holder of a text that only the running parse can reach (its name table made it, and the
  // values holding it go to other threads once the parse has returned them): a plain increment, where a
  // locked one had taken a third of the time of looking a name up.
  TJsonPooledText* ShareInParse() noexcept {
    Holders.store(Holders.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return this;
  }
  // Drops one holder, and the text with the last.
  static void Free(TJsonPooledText* text) noexcept;
};

// A member's name: one pointer to its text, where a string object would take 32 bytes and, past seven
// units, a heap block of its own besides. Reads as a std::u16string_view (and converts to a WideString).
class TJsonName {
 public:
  TJsonName() = default;
  // Raises std::bad_alloc.
  explicit TJsonName(std::u16string_view text)
      : FText(text.empty() ? nullptr : TJsonPooledText::Make(text)) {}
  TJsonName(const TJsonName& other) : TJsonName(other.View()) {}
  TJsonName(TJsonName&& other) noexcept : FText(std::exchange(other.FText, nullptr)) {}
  TJsonName& operator=(const TJsonName&) = delete;
  TJsonName& operator=(TJsonName&& other) noexcept {
    std::swap(FText, other.FText);
    return *this;
  }
  ~TJsonName() {
    if (FText) TJsonPooledText::Free(FText);
  }
  // The name of `text` (or the empty name for nil), taking over one holder of it that the caller had.
  static TJsonName Holding(TJsonPooledText* text) noexcept {
    TJsonName name;
    name.FText = text;
    return name;
  }

  std::u16string_view View() const { return FText ? FText->View() : std::u16string_view(); }
  operator std::u16string_view() const { return View(); }
  operator WideString() const { return WideString(View()); }
  const WideChar* begin() const { return View().data(); }
  const WideChar* end() const { return begin() + View().size(); }
  size_t size() const { return View().size(); }
  bool empty() const { return !FText || FText->Length == 0; }

  friend bool operator==(const TJsonName& a, std::u16string_view b) { return a.View() == b; }

 private:
  TJsonPooledText* FText = nullptr;
};

}  // namespace tk
