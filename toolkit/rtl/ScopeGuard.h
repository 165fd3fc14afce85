// Runs a clean-up when the scope ends, however it ends; Dismiss cancels it once the work has succeeded.
#pragma once

#include <exception>
#include <utility>

namespace tk {

// A clean-up that fails on the way out of a scope left normally raises like any other statement (an
// EndUpdate whose change event fails reports that failure). While a failure is already unwinding the
// scope, that first failure is the one reported and the clean-up's own is dropped.
template <class F>
class ScopeGuard {
 public:
  explicit ScopeGuard(F cleanup) : cleanup_(std::move(cleanup)) {}
  ~ScopeGuard() noexcept(false) {
    if (!active_) return;
    if (std::uncaught_exceptions() == unwinding_) {
      cleanup_();
      return;
    }
    try {
      cleanup_();
    } catch (...) {
    }
  }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

  void Dismiss() { active_ = false; }

 private:
  F cleanup_;
  int unwinding_ = std::uncaught_exceptions();
  bool active_ = true;
};

// Sets a variable for the length of a scope and puts the old value back at its end.
template <class T>
class TemporaryChange {
 public:
  TemporaryChange(T& var, T value) : var_(var), old_(std::exchange(var, std::move(value))) {}
  ~TemporaryChange() { var_ = std::move(old_); }
  TemporaryChange(const TemporaryChange&) = delete;
  TemporaryChange& operator=(const TemporaryChange&) = delete;

 private:
  T& var_;
  T old_;
};

}  // namespace tk
