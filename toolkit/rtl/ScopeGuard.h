// Runs a clean-up when the scope ends, however it ends; Dismiss cancels it once the work has succeeded.
#pragma once

#include <utility>

namespace tk {

template <class F>
class ScopeGuard {
 public:
  explicit ScopeGuard(F cleanup) : cleanup_(std::move(cleanup)) {}
  ~ScopeGuard() {
    if (active_) cleanup_();
  }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

  void Dismiss() { active_ = false; }

 private:
  F cleanup_;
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
