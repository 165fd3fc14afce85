// TControlRef: a control held across user code (an event handler, a drag's steps) that the control's
// destruction clears, so that the holder asks it again after every call out instead of reading a freed
// control.
//
//   TControlPtr<TWinControl> site(target);
//   site->DockOver(...);          // may free the site
//   if (!site) return;            // it went: nothing of it is read
#pragma once

namespace tk {

class TControl;

class TControlRef {
 public:
  explicit TControlRef(TControl* control = nullptr);
  ~TControlRef();
  TControlRef(const TControlRef&) = delete;
  TControlRef& operator=(const TControlRef&) = delete;

  TControl* Get() const { return FControl; }
  void Reset(TControl* control = nullptr) { FControl = control; }
  explicit operator bool() const { return FControl != nullptr; }

  // `control` is being destroyed: every reference to it becomes nil. The control's destruction calls it
  // (through DragManager::ControlDestroyed), on the main thread.
  static void ControlDestroyed(TControl* control);

 private:
  TControl* FControl;
  // The live references, linked through themselves: few live at a time, only while a dock runs.
  TControlRef* FPrev = nullptr;
  TControlRef* FNext = nullptr;
};

// The same, of a control class.
template <class T>
class TControlPtr : public TControlRef {
 public:
  explicit TControlPtr(T* control = nullptr) : TControlRef(control) {}
  T* Get() const { return static_cast<T*>(TControlRef::Get()); }
  void Reset(T* control = nullptr) { TControlRef::Reset(control); }
  T* operator->() const { return Get(); }
};

}  // namespace tk
