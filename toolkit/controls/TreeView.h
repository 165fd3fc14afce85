// TCustomTreeView and TTreeView: the system's tree view ("SysTreeView32") showing a tree of nodes kept
// by the control (so a new window shows them again), with images and selection events.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

class TCustomTreeView;
class TTreeNodes;

class TTreeNode : public TPersistent {
  TK_CLASS(TTreeNode)

  TTreeNode(TTreeNodes* owner, TTreeNode* parent);
  ~TTreeNode() override;

  TTreeNodes* Owner() const { return FOwner; }
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int index) const;
  // The node's position among its parent's children (or the top nodes).
  int Index() const;
  int Level() const;
  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int value);
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }
  bool Expanded() const;
  void SetExpanded(bool value);
  bool Selected() const;
  void SetSelected(bool value);
  bool HasChildren() const { return !FChildren.empty(); }
  // The window's item; nil while there is no window.
  HTREEITEM ItemId() const { return FItemId; }
  // Takes the node (and its children) out of the tree and frees it.
  void Delete();

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;

  TTreeNodes* FOwner;  // borrowed
  TTreeNode* FParent;  // borrowed: it owns this node
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  AnsiString FText;
  int FImageIndex = -1;
  int FSelectedIndex = -1;
  void* FData = nullptr;
  bool FExpanded = false;  // kept while there is no window
  HTREEITEM FItemId = nullptr;
};

// In definitions the nodes are the defined property "Data": a list with a list per top node of its text,
// image index, selected image index and its children's lists in turn
// ("Items.Data = (('Root' 0 1 ('Child' 2 2)))").
class TTreeNodes : public TPersistent {
  TK_CLASS(TTreeNodes)

  explicit TTreeNodes(TCustomTreeView* owner) : FOwner(owner) {}
  ~TTreeNodes() override;

  TCustomTreeView* Owner() const { return FOwner; }
  // Every node, depth first.
  int Count() const;
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
  // A new last node beside `sibling` (a top node without one).
  TTreeNode* Add(TTreeNode* sibling, const AnsiString& text);
  // A new last child of `parent` (a top node without one).
  TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text);
  void Delete(TTreeNode* node);
  void Clear();
  // The same texts and images in the same shape.
  bool Equals(const TTreeNodes* other) const;
  void DefineProperties(TFiler* filer) override;

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  void ReadData(TReader* reader);
  void WriteData(TWriter* writer);
  void ReadNode(TReader* reader, TTreeNode* parent, int depth);
  TCustomTreeView* FOwner;  // borrowed: the tree view owns its nodes
  std::vector<std::unique_ptr<TTreeNode>> FRoots;
};

using TTVChangedEvent = TMethodPtr<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = TMethodPtr<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;

class TCustomTreeView : public TWinControl {
  TK_CLASS(TCustomTreeView)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomTreeView(TComponent* owner);
  ~TCustomTreeView() override;

  TTreeNodes* Items() const { return FItems.get(); }
  // Borrowed (it must outlive the control).
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool value);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool value);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  TTreeNode* Selected();
  void SetSelected(TTreeNode* node);
  // The node whose window item is `item`; nil for none.
  TTreeNode* NodeOf(HTREEITEM item) const;

  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;

 protected:
  friend class TTreeNode;
  friend class TTreeNodes;
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  void SaveWindowState() override;
  void DestroyWindowHandle() override;
  void InsertWindowItem(TTreeNode* node);
  void UpdateWindowItem(TTreeNode* node);
  virtual bool CanChange(TTreeNode* node);
  virtual void Change(TTreeNode* node);
  void CNNotify(TMessage& message);

 private:
  std::unique_ptr<TTreeNodes> FItems;
  TCustomImageList* FImages = nullptr;
  bool FShowButtons = true;
  bool FShowLines = true;
  bool FShowRoot = true;
  bool FReadOnly = false;
  bool FHideSelection = true;
  TTreeNode* FSavedSelection = nullptr;
};

class TTreeView : public TCustomTreeView {
  TK_CLASS(TTreeView)

  explicit TTreeView(TComponent* owner) : TCustomTreeView(owner) {}
};

}  // namespace tk
