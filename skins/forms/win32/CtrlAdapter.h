// TskCtrlAdapter: how a skinned form reaches the controls the skin library does not make itself. It walks
// the form's components and controls, and gives each control whose class name stands in one of the
// manager's ThirdParty lists the window handler of that list, through one adapter item per control: the
// item owns the control's skin data and its handler. Speed buttons get a graphic item, labels the skin's
// font colour, child forms a provider of their own, and the system's windows a program put on the form with
// CreateWindowEx the handler a system dialog's children get.
//   auto* adapter = new TskCtrlAdapter(provider);   // the provider owns it (CtrlAdapter)
//   adapter->AddAllItems(nullptr);                  // every control of the provider's form
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/base/ColorValues.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TControl;
class TCustomLabel;
class TWinControl;
class TsCommonData;
class TsSkinManager;
class TsSkinProvider;
class TskCtrlAdapter;
class TskMainWnd;
class TskSpeedButtonHandler;

// The control kind of an adapter item's skin data: the section "EDIT" unless one is named.
inline constexpr Longint kAdapterItemKind = 230;

// The first of the manager's ThirdParty lists, in index order, that holds `className` (case-sensitive);
// -1 for none, or without a manager.
int ThirdPartyListOf(TsSkinManager* manager, std::string_view className);

// One windowed control and the handler its class name chose.
class TskAdapterItem : public TPersistent {
  TK_CLASS(TskAdapterItem)

  explicit TskAdapterItem(TskCtrlAdapter* owner);
  ~TskAdapterItem() override;
  // Makes the handler of the first ThirdParty list naming the control's class; none when no list does,
  // or for a control without window or parent, or one that is served already.
  virtual void DoHook(TWinControl* control);
  // A handler that lives and still serves its window.
  bool HandlerAlive() const;

  TWinControl* Control = nullptr;  // borrowed
  TOwned<TsCommonData> SkinData;
  TskCtrlAdapter* OwnerAdapter = nullptr;  // borrowed: the adapter that owns the item
  TOwned<TskMainWnd> SkinHandler;          // nil when no handler serves the control
};

// One speed button: a graphic control, hooked through its WindowProc.
class TskGraphItem : public TPersistent {
  TK_CLASS(TskGraphItem)

  explicit TskGraphItem(TskCtrlAdapter* owner);
  ~TskGraphItem() override;
  virtual void DoHook(TControl* control);
  bool HandlerAlive() const;

  TControl* Control = nullptr;  // borrowed
  TOwned<TsCommonData> SkinData;
  TskCtrlAdapter* OwnerAdapter = nullptr;  // borrowed: the adapter that owns the item
  TOwned<TskSpeedButtonHandler> SkinHandler;
};

using TskAdapterItems = std::vector<TOwned<TskAdapterItem>>;
using TskGraphItems = std::vector<TOwned<TskGraphItem>>;

// A label the adapter gave the skin's font colour, with the look it had before, given back with the skin.
struct TskTakenLabel {
  TCustomLabel* Label = nullptr;  // borrowed
  TControlStyle Style;
  TColor FontColor = clNone;
  bool ParentFont = false;
  bool Transparent = false;
};

class TskCtrlAdapter : public TPersistent {
  TK_CLASS(TskCtrlAdapter)

  explicit TskCtrlAdapter(TsSkinProvider* provider);
  ~TskCtrlAdapter() override;

  // Whether `control` is one the adapter skins (the provider's OnSkinItem asked where it decides).
  virtual bool IsSkinnable(TControl* control);
  // Nil outside 0..Count()-1.
  virtual TskAdapterItem* GetItem(int index);
  virtual int EmptyQuery() { return 0; }
  virtual void AddGraphControl(TControl* control);
  void AddNewItem(TWinControl* control);
  virtual void AddNewItemWithSection(TWinControl* control, const AnsiString& section);
  // Frees the item; the last one takes its place.
  virtual void RemoveItem(int index);
  // Sends the message to the window of every item whose handler still serves it.
  virtual void BroadcastToItems(const TMessage& message);

  // Every control of `container` (nil: the provider's form) and of its windowed children, when the
  // manager's rules include the third-party controls.
  void AddAllItems(TWinControl* container);
  int Count() const { return static_cast<int>(AdapterItems.size()); }
  // Drops the items whose handler is gone or let its window go, in order.
  void CleanItems();
  void RemoveAllItems();
  // Drops the items of `control`, which is being destroyed.
  void ForgetControl(const TObject* control);

  AnsiString FallbackSection;
  TskAdapterItems AdapterItems;
  // The handlers of the system's windows a program made on the form with CreateWindowEx, which no toolkit
  // control stands for.
  std::vector<TOwned<TskMainWnd>> WindowHandlers;
  TskGraphItems GraphicItems;
  std::vector<TskTakenLabel> TakenLabels;
  TsSkinProvider* OwnerProvider = nullptr;  // borrowed: the form's provider, which owns the adapter

 private:
  // Asks the provider's OnSkinItem; false when it vetoes.
  bool MayAdd(TControl* control, AnsiString& section);
  void AddComponentOf(TWinControl* container, int index);
  void AddChildControlOf(TWinControl* container, int index);
  // Serves the child windows of `container` that are the system's and no toolkit control's.
  void AddSystemChildrenOf(TWinControl* container);
  void AddChildForm(TWinControl* control, const AnsiString& section);
  // The label shows its parent through (transparent, not merely without csOpaque: a label paints its own
  // colour unless transparent) in the skin's font colour, unless its Tag asks to keep its look.
  void TakeOverLabel(TControl* label);
  // The labels taken over get back the look they had.
  void GiveLabelsBack();
};

}  // namespace tk
