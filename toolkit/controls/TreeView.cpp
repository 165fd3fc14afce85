// The tree view and its nodes.
#include "toolkit/controls/TreeView.h"

#include <algorithm>
#include <functional>

#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// ---- TTreeNode

TK_IMPLEMENT_CLASS(TTreeNode, TPersistent)

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}

// FChildren owns the child nodes, so a whole subtree goes with its top node. The window's items
// are not touched here; TTreeNodes removes those first.
TTreeNode::~TTreeNode() = default;

// The returned vector is the one that owns this node, so erasing the node's entry from it destroys
// the node.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const {
  return FParent ? FParent->FChildren : FOwner->FRoots;
}

TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) throw EListError(SListIndexError, {index});
  return FChildren[static_cast<size_t>(index)].get();
}

// A linear search, as a node doesn't store its place and so needs no renumbering when a sibling
// goes.
int TTreeNode::Index() const {
  auto& siblings = Siblings();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

// Counts the ancestors, so a top node is at level 0 and its child at 1.
int TTreeNode::Level() const {
  int level = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++level;
  return level;
}

// Without a window only the field changes, and InsertWindowItem picks it up when a window is made.
void TTreeNode::SetText(const AnsiString& value) {
  if (value == FText) return;
  FText = value;
  FOwner->Owner()->UpdateWindowItem(this);
}

void TTreeNode::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  FOwner->Owner()->UpdateWindowItem(this);
}

void TTreeNode::SetSelectedIndex(int value) {
  if (value == FSelectedIndex) return;
  FSelectedIndex = value;
  FOwner->Owner()->UpdateWindowItem(this);
}

// The user can open and close nodes in the window without FExpanded hearing of it, so the window
// is asked while the node has an item there.
bool TTreeNode::Expanded() const {
  TCustomTreeView* view = FOwner->Owner();
  if (!view->HandleAllocated() || !FItemId) return FExpanded;
  return (SendMessageW(view->Handle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(FItemId), TVIS_EXPANDED) &
          TVIS_EXPANDED) != 0;
}

void TTreeNode::SetExpanded(bool value) {
  // Stored even when a window exists; without one it is what InitializeWindow later applies.
  FExpanded = value;
  TCustomTreeView* view = FOwner->Owner();
  if (view->HandleAllocated() && FItemId)
    SendMessageW(view->Handle(), TVM_EXPAND, value ? TVE_EXPAND : TVE_COLLAPSE,
                 reinterpret_cast<LPARAM>(FItemId));
}

bool TTreeNode::Selected() const { return FOwner->Owner()->Selected() == this; }

// Unselecting a node that isn't the selected one leaves the selection of another node alone.
void TTreeNode::SetSelected(bool value) {
  TCustomTreeView* view = FOwner->Owner();
  if (value)
    view->SetSelected(this);
  else if (Selected())
    view->SetSelected(nullptr);
}

void TTreeNode::Delete() { FOwner->Delete(this); }

// ---- TTreeNodes

TK_IMPLEMENT_CLASS(TTreeNodes, TPersistent)

TTreeNodes::~TTreeNodes() = default;

int TTreeNodes::Count() const {
  std::function<int(const std::vector<std::unique_ptr<TTreeNode>>&)> count = [&](const auto& nodes) {
    int n = 0;
    for (const auto& node : nodes) n += 1 + count(node->FChildren);
    return n;
  };
  return count(FRoots);
}

// Counts down through the nodes, each parent before its children. With A holding B and C, followed
// by D, Item(2) passes A (2 to 1) and B (1 to 0) and returns C. Each call walks from the start, so
// a loop over all indexes takes quadratic time.
TTreeNode* TTreeNodes::Item(int index) const {
  int remaining = index;
  std::function<TTreeNode*(const std::vector<std::unique_ptr<TTreeNode>>&)> find = [&](const auto& nodes) {
    for (const auto& node : nodes) {
      if (remaining-- == 0) return node.get();
      if (TTreeNode* found = find(node->FChildren)) return found;
    }
    return static_cast<TTreeNode*>(nullptr);
  };
  TTreeNode* node = index >= 0 ? find(FRoots) : nullptr;
  if (!node) throw EListError(SListIndexError, {index});
  return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const AnsiString& text) {
  return AddChild(sibling ? sibling->FParent : nullptr, text);
}

// A given parent must belong to this collection. Growing the list moves only the owning pointers,
// so node addresses held by callers and by window items stay valid.
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const AnsiString& text) {
  auto& list = parent ? parent->FChildren : FRoots;
  list.push_back(std::make_unique<TTreeNode>(this, parent));
  TTreeNode* node = list.back().get();
  // Set directly, since the node has no window item to update yet; the insertion below sends the
  // text.
  node->FText = text;
  FOwner->InsertWindowItem(node);
  return node;
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node) return;
  TCustomTreeView* view = FOwner;
  if (view->FSavedSelection == node) view->FSavedSelection = nullptr;
  // The window's item, with the items below it, goes while the node still exists, because
  // notifications sent during the deletion can carry the node's address.
  if (view->HandleAllocated() && node->FItemId)
    SendMessageW(view->Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node->FItemId));
  auto& siblings = node->Siblings();
  // This frees the node and its subtree, so `node` must not be used afterwards.
  siblings.erase(
      std::remove_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == node; }),
      siblings.end());
}

void TTreeNodes::Clear() {
  // As in Delete, the window's items go before the nodes that they point to.
  if (FOwner->HandleAllocated())
    SendMessageW(FOwner->Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  FOwner->FSavedSelection = nullptr;
  FRoots.clear();
}

namespace {
using TNodeList = std::vector<std::unique_ptr<TTreeNode>>;

// Compares one level only; the child counts are checked here, and the children themselves by the
// recursion in Equals.
bool SameNodes(const TNodeList& a, const TNodeList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i]->Text() != b[i]->Text() || a[i]->ImageIndex() != b[i]->ImageIndex() ||
        a[i]->SelectedIndex() != b[i]->SelectedIndex() || a[i]->Count() != b[i]->Count())
      return false;
  return true;
}
}  // namespace

// Stops at the first level that differs. Data and the expanded state are not compared. `other`
// must not be null.
bool TTreeNodes::Equals(const TTreeNodes* other) const {
  std::function<bool(const TNodeList&, const TNodeList&)> same = [&](const TNodeList& a, const TNodeList& b) {
    if (!SameNodes(a, b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!same(a[i]->FChildren, b[i]->FChildren)) return false;
    return true;
  };
  return same(FRoots, other->FRoots);
}

void TTreeNodes::DefineProperties(TFiler* filer) {
  // Without an ancestor, only a tree with nodes is written. With one, any difference counts, so a
  // tree emptied against a filled ancestor is written as an empty list, and reading that clears
  // the nodes again.
  bool hasData = !FRoots.empty();
  if (TPersistent* ancestor = filer->Ancestor(); Is<TTreeNodes>(ancestor))
    hasData = !Equals(static_cast<TTreeNodes*>(ancestor));
  filer->DefineProperty("Data", TReaderProc(this, &TTreeNodes::ReadData),
                        TWriterProc(this, &TTreeNodes::WriteData), hasData);
}

void TTreeNodes::ReadData(TReader* reader) {
  // The list read replaces the nodes already present instead of adding to them.
  Clear();
  reader->ReadListBegin();
  while (!reader->EndOfList()) ReadNode(reader, nullptr, 1);
  reader->ReadListEnd();
}

void TTreeNodes::ReadNode(TReader* reader, TTreeNode* parent, int depth) {
  // Levels nest like the reader's own values, and are bounded the same way.
  if (depth > reader->MaxDepth) TReader::ReadError(SNestingTooDeep);
  // For ('Root' 0 1 ('Child' 2 2)) this reads the text and the two indexes, finds the list not yet
  // ended and calls itself at depth 2 for 'Child'. The node is added before its children are read,
  // as they need it for their parent.
  reader->ReadListBegin();
  TTreeNode* node = AddChild(parent, reader->ReadString());
  node->SetImageIndex(reader->ReadInteger());
  node->SetSelectedIndex(reader->ReadInteger());
  while (!reader->EndOfList()) ReadNode(reader, node, depth + 1);
  reader->ReadListEnd();
}

// The order of the values must stay the one ReadNode expects: text, image index, selected index,
// then the children's lists.
void TTreeNodes::WriteData(TWriter* writer) {
  std::function<void(const TTreeNode&)> write = [&](const TTreeNode& node) {
    writer->WriteListBegin();
    writer->WriteString(node.FText);
    writer->WriteInteger(node.FImageIndex);
    writer->WriteInteger(node.FSelectedIndex);
    for (const auto& child : node.FChildren) write(*child);
    writer->WriteListEnd();
  };
  writer->WriteListBegin();
  for (const auto& root : FRoots) write(*root);
  writer->WriteListEnd();
}

// ---- TCustomTreeView

TK_IMPLEMENT_CLASS(TCustomTreeView, TWinControl)
TK_IMPLEMENT_CLASS(TTreeView, TCustomTreeView)
TK_PROPERTIES(TCustomTreeView, TK_PROPERTY(HideSelection, HideSelection, SetHideSelection, TK_DEFAULT(true)),
              TK_PROPERTY(Images, Images, SetImages), TK_READONLY_PROPERTY(Items, Items),
              TK_PROPERTY(ReadOnly, ReadOnly, SetReadOnly, TK_DEFAULT(false)),
              TK_PROPERTY(ShowButtons, ShowButtons, SetShowButtons, TK_DEFAULT(true)),
              TK_PROPERTY(ShowLines, ShowLines, SetShowLines, TK_DEFAULT(true)),
              TK_PROPERTY(ShowRoot, ShowRoot, SetShowRoot, TK_DEFAULT(true)),
              TK_PROPERTY(OnChange, OnChange, OnChange), TK_PROPERTY(OnChanging, OnChanging, OnChanging))
TK_MESSAGES(TCustomTreeView, TK_MESSAGE(CN_NOTIFY, CNNotify))

TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TWinControl(owner), FItems(std::make_unique<TTreeNodes>(this)) {
  FControlStyle.Exclude(csAcceptsControls);
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomTreeView::~TCustomTreeView() {
  // The nodes go before the window's notifications could reach them.
  FItems.reset();
}

void TCustomTreeView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"SysTreeView32");
  if (FShowButtons) params.Style |= TVS_HASBUTTONS;
  if (FShowLines) params.Style |= TVS_HASLINES;
  if (FShowRoot) params.Style |= TVS_LINESATROOT;
  // This style and the next are the reverse of their properties: a read-only tree gets no label
  // editing, and a hidden selection means not asking to show it always.
  if (!FReadOnly) params.Style |= TVS_EDITLABELS;
  if (!FHideSelection) params.Style |= TVS_SHOWSELALWAYS;
  params.ExStyle |= WS_EX_CLIENTEDGE;
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Rebuilds the window's items from the nodes. A parent goes in before its children, which need its
// FItemId, and is expanded only after them, since the system doesn't expand an item that has no
// children.
void TCustomTreeView::InitializeWindow() {
  if (FImages)
    SendMessageW(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(FImages->Handle()));
  std::function<void(std::vector<std::unique_ptr<TTreeNode>>&)> insert = [&](auto& nodes) {
    for (auto& node : nodes) {
      InsertWindowItem(node.get());
      insert(node->FChildren);
      if (node->FExpanded) node->SetExpanded(true);
    }
  };
  insert(FItems->FRoots);
  if (FSavedSelection) SetSelected(FSavedSelection);
  // From here on the window holds the selection, and Selected asks it.
  FSavedSelection = nullptr;
}

// Must run while the window still exists, since both the selection and the expanded states are
// read from it.
void TCustomTreeView::SaveWindowState() {
  FSavedSelection = Selected();
  std::function<void(std::vector<std::unique_ptr<TTreeNode>>&)> save = [&](auto& nodes) {
    for (auto& node : nodes) {
      node->FExpanded = node->Expanded();
      save(node->FChildren);
    }
  };
  save(FItems->FRoots);
}

// The item handles mean nothing once their window is gone. Clearing them makes Expanded and
// SetExpanded fall back on FExpanded until InitializeWindow inserts the items anew.
void TCustomTreeView::DestroyWindowHandle() {
  TWinControl::DestroyWindowHandle();
  std::function<void(std::vector<std::unique_ptr<TTreeNode>>&)> forget = [&](auto& nodes) {
    for (auto& node : nodes) {
      node->FItemId = nullptr;
      forget(node->FChildren);
    }
  };
  if (FItems) forget(FItems->FRoots);
}

void TCustomTreeView::InsertWindowItem(TTreeNode* node) {
  if (!FHandle) return;
  // The converted text has to live until SendMessageW returns; the control makes its own copy.
  WideString text = AnsiToWide(node->Text());
  TVINSERTSTRUCTW insert{};
  insert.hParent = node->FParent ? node->FParent->FItemId : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = reinterpret_cast<LPWSTR>(text.data());
  // Ties the item to its node: NodeOf and CNNotify get the node back from this value.
  insert.item.lParam = reinterpret_cast<LPARAM>(node);
  insert.item.iImage = node->ImageIndex();
  // A negative selected index falls back on the normal image: with image 2 and selected -1, the
  // item shows 2 in both states.
  insert.item.iSelectedImage = node->SelectedIndex() >= 0 ? node->SelectedIndex() : node->ImageIndex();
  node->FItemId = reinterpret_cast<HTREEITEM>(
      SendMessageW(FHandle, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Sends the text and both images together, so changing ImageIndex also changes the selected image
// where that falls back on it.
void TCustomTreeView::UpdateWindowItem(TTreeNode* node) {
  if (!FHandle || !node->FItemId) return;
  WideString text = AnsiToWide(node->Text());
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = node->FItemId;
  item.pszText = reinterpret_cast<LPWSTR>(text.data());
  item.iImage = node->ImageIndex();
  item.iSelectedImage = node->SelectedIndex() >= 0 ? node->SelectedIndex() : node->ImageIndex();
  SendMessageW(FHandle, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// A null item, no window or a failed query all give null.
TTreeNode* TCustomTreeView::NodeOf(HTREEITEM item) const {
  if (!item || !FHandle) return nullptr;
  TVITEMW info{};
  info.mask = TVIF_PARAM;
  info.hItem = item;
  if (!SendMessageW(FHandle, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info))) return nullptr;
  return reinterpret_cast<TTreeNode*>(info.lParam);
}

TTreeNode* TCustomTreeView::Selected() {
  if (!FHandle) return FSavedSelection;
  return NodeOf(reinterpret_cast<HTREEITEM>(SendMessageW(FHandle, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

// Without a window the choice waits in FSavedSelection for InitializeWindow. With one, null clears
// the selection, and the resulting notifications reach OnChanging and OnChange through CNNotify.
void TCustomTreeView::SetSelected(TTreeNode* node) {
  if (!FHandle) {
    FSavedSelection = node;
    return;
  }
  SendMessageW(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node ? node->FItemId : nullptr));
}

void TCustomTreeView::SetImages(TCustomImageList* value) {
  if (value == FImages) return;
  FImages = value;
  // A null list takes the images off the window. Without a window, InitializeWindow sets the list
  // later.
  if (FHandle)
    SendMessageW(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(value ? value->Handle() : nullptr));
}

// CreateParams turns this flag into a window style, so a change asks for a new window; the four
// setters below work the same way.
void TCustomTreeView::SetShowButtons(bool value) {
  if (value == FShowButtons) return;
  FShowButtons = value;
  RecreateWnd();
}

void TCustomTreeView::SetShowLines(bool value) {
  if (value == FShowLines) return;
  FShowLines = value;
  RecreateWnd();
}

void TCustomTreeView::SetShowRoot(bool value) {
  if (value == FShowRoot) return;
  FShowRoot = value;
  RecreateWnd();
}

void TCustomTreeView::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  RecreateWnd();
}

void TCustomTreeView::SetHideSelection(bool value) {
  if (value == FHideSelection) return;
  FHideSelection = value;
  RecreateWnd();
}

// With no handler the change is allowed, as `allow` starts out true.
bool TCustomTreeView::CanChange(TTreeNode* node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
  if (OnChange) OnChange(this, node);
}

void TCustomTreeView::CNNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  switch (header->code) {
    // The wide and ANSI forms are handled alike, since their structures differ only in the type of
    // the text pointer, which isn't read here.
    case TVN_SELCHANGINGW:
    case TVN_SELCHANGINGA: {
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(message.LParam);
      // A nonzero result tells the system to keep the old selection. The node is null when the
      // selection is being cleared, so handlers must expect that.
      message.Result = CanChange(reinterpret_cast<TTreeNode*>(change->itemNew.lParam)) ? 0 : 1;
      break;
    }
    case TVN_SELCHANGEDW:
    case TVN_SELCHANGEDA: {
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(message.LParam);
      Change(reinterpret_cast<TTreeNode*>(change->itemNew.lParam));
      break;
    }
    case NM_CLICK:
      Click();
      break;
    case NM_DBLCLK:
      DblClick();
      break;
    default:
      break;
  }
}

}  // namespace tk
