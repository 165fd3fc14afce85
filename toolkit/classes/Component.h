// TComponent: the named, owned building block of forms and documents, with its ownership tree,
// loading states, free notifications and streaming hooks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/classes/MethodTable.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/Set.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TBasicAction;
class TReader;
class TWriter;

TK_ENUM(TComponentStateFlag, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
        csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance)
using TComponentState = TSet<TComponentStateFlag>;
TK_ENUM(TComponentStyleFlag, csInheritable, csCheckPropAvail, csSubComponent, csTransient)
using TComponentStyle = TSet<TComponentStyleFlag>;
enum TOperation { opInsert, opRemove };

class TComponent;
// Receives the children a component streams (GetChildren).
using TGetChildProc = std::function<void(TComponent* child)>;

extern const char* const SDuplicateName;  // "A component named %s already exists"
extern const char* const SInvalidName;    // "'%s' is not a valid component name"

// A component belongs to its owner, which frees it; owned components are freed, last first, when their
// owner is destroyed. Make one with `new TX(owner)` or through a class reference (Create(owner)); with
// no owner the caller frees it with tk::Free.
//
// C++ note: the owner learns of a new component (Notification opInsert) from TComponent's constructor,
// before the descendant's constructor has run; an exception leaving a descendant's constructor (EAbort
// among them) takes the component out of its owner again.
class TComponent : public TPersistent {
 public:
  using MetaClass = TMetaClass<TComponent, TComponent*>;
  TK_CLASS(TComponent)
  TK_PUBLISHED_PROPERTIES

  explicit TComponent(TComponent* owner);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  // Sets csDestroying, tells the components registered for free notification, frees the owned
  // components and leaves the owner.
  ~TComponent() override;
  void BeforeDestruction() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // EListError "List index out of bounds (%d)" outside 0..ComponentCount-1.
  TComponent* Components(int index) const;
  // The position among the owner's components; -1 without owner.
  int ComponentIndex() const;
  void SetComponentIndex(int value);

  const AnsiString& Name() const { return FName; }
  // Empty, or an identifier unique (ASCII case ignored) among the owner's components: EComponentError
  // "'%s' is not a valid component name" or "A component named %s already exists".
  virtual void SetName(const AnsiString& value);
  Longint Tag() const { return FTag; }
  void SetTag(Longint value) { FTag = value; }
  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  // The position of a non-visual component on its form at design time (low word left, high word top),
  // streamed as "Left" and "Top".
  Longint DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(Longint value) { FDesignInfo = value; }

  // The owned component named `name` (ASCII case ignored); nil for none or an empty name.
  TComponent* FindComponent(std::string_view name) const;
  // Takes `component` from its current owner into this one; the name must be free here.
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees every owned component, last first.
  void DestroyComponents();
  // Marks the component and its owned components as being destroyed (csDestroying).
  void Destroying();

  // Registers `component` to receive Notification(this, opRemove) when this one is destroyed, and
  // this one for `component`'s destruction.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);
  // Told of a component inserted into or removed from the owner tree, and of the destruction of a
  // component registered with FreeNotification. The default forgets the free notification of a removed
  // component and passes the news on to the owned components; overrides clear their references.
  virtual void Notification(TComponent* component, TOperation operation);

  // Whether a component still exists after a call that may free it: a message dispatched or passed on,
  // a user's event. Take one before the call and ask it after; nothing of the component may be read once
  // it says false.
  //   const TAlive alive(this);
  //   Dispatch(message);
  //   if (!alive) return;
  class TAlive {
   public:
    explicit TAlive(const TComponent* component);
    explicit operator bool() const { return *FFlag; }

   private:
    std::shared_ptr<const bool> FFlag;
  };

  // Runs `action` on this component when the action handles it; true when it ran.
  virtual bool ExecuteAction(TBasicAction* action);
  virtual bool UpdateAction(TBasicAction* action);

  // A component kept and streamed by its owner as part of it (a nested object property).
  void SetSubComponent(bool value);

  TPersistent* GetOwner() override { return FOwner; }
  // The component's name.
  AnsiString GetNamePath() override { return FName; }
  // "Left" and "Top": DesignInfo, written when it differs from the ancestor's.
  void DefineProperties(TFiler* filer) override;

  // Streaming hooks. The children a component writes (none by default), the owner and parent the
  // reader gives the children it reads, and the parent relation of components with parents (controls).
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root) {}
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* value) {}
  virtual void SetChildOrder(TComponent* child, int order) {}
  // Reads the component's properties and children (TReader::ReadData); controls set their parent first.
  virtual void ReadState(TReader* reader);
  virtual void WriteState(TWriter* writer);
  // Runs once after the whole definition this component came from was read, its references resolved;
  // clears csLoading. Descendants call the inherited Loaded first.
  virtual void Loaded();

  void SetDesigning(bool value, bool setChildren = true);
  void SetInline(bool value);
  void SetAncestor(bool value);

 protected:
  // Raises the name errors above when `newName` cannot replace `currentName` of `component` here.
  virtual void ValidateRename(TComponent* component, const AnsiString& currentName,
                              const AnsiString& newName);
  virtual void ValidateInsert(TComponent* component) {}
  virtual void ValidateContainer(TComponent* component) {}
  virtual void ChangeName(const AnsiString& newName) { FName = newName; }

 private:
  friend class TReader;
  friend class TWriter;
  // With true, the next component constructed on this thread starts in csLoading and csReading (the
  // reader creates components this way, so that their constructors see the state).
  static void ConstructNextForReading(bool value = true);
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void ReadLeft(TReader* reader);
  void ReadTop(TReader* reader);
  void WriteLeft(TWriter* writer);
  void WriteTop(TWriter* writer);

  TComponent* FOwner = nullptr;
  AnsiString FName;
  Longint FTag = 0;
  Longint FDesignInfo = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState;
  TComponentStyle FComponentStyle{csInheritable};
  // Shared with every TAlive taken of this component, cleared by its destruction; made at the first.
  mutable std::shared_ptr<bool> FAlive;
};
using TComponentClass = const TComponent::MetaClass*;

// Finds a top-level component (a form) by name for references across definitions ("frmMain.pmHelp").
using TFindGlobalComponent = TComponent* (*)(const AnsiString& name);
void RegisterFindGlobalComponent(TFindGlobalComponent proc);
void UnregisterFindGlobalComponent(TFindGlobalComponent proc);
// The first answer of the registered finders; nil when none knows the name.
TComponent* FindGlobalComponent(const AnsiString& name);

}  // namespace tk
