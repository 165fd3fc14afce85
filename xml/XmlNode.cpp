// TXmlNode: the tree, names and values, attributes and searches.
#include "xml/XmlNode.h"

#include <algorithm>
#include <utility>

#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/rtl/WideConvert.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNodePool.h"
#include "xml/XmlParser.h"
#include "xml/XmlStringStream.h"
#include "xml/XmlText.h"
#include "xml/XmlWriter.h"

namespace tk {

namespace {
// Keeps the tree of nodes, each owned by its parent, and edits, copies, searches and frees it. A
// parse may place its nodes in a pool that can be freed in one piece; changes that give a node
// memory of its own or move it out of the tree report through NoteChange, after which the nodes
// are freed one by one. Attributes are stored as "name=value" entries, plainly while listed_ is
// set or else in a string list made on demand. The document's InternalUtf8, or the form remembered
// when a node left its document, tells how the text bytes are read. Walks over whole subtrees use
// work lists instead of recursion.
const char* const SIllegalNodeName = "Illegal character in node name \"%s\"";
}  // namespace

TK_IMPLEMENT_CLASS(TXmlNode, TPersistent)
TK_IMPLEMENT_CLASS(TXmlNodeList, TList)

bool XmlSameName(const AnsiString& a, const AnsiString& b) { return a == b || AnsiCompareText(a, b) == 0; }

// ---- Construction

TXmlNode::TXmlNode(TXmlDocument* document) { Init(document); }

TXmlNode::TXmlNode(TXmlDocument* document, const AnsiString& name) {
  Init(document);
  SetName(name);
}

TXmlNode::TXmlNode(TXmlDocument* document, const AnsiString& name, const AnsiString& valueText) {
  Init(document);
  SetName(name);
  // Takes plain text and escapes it, so markup passed here ends up as literal characters.
  SetValueText(valueText);
}

TXmlNode::TXmlNode(TXmlDocument* document, TXmlNodeKind kind) {
  Init(document);
  kind_ = kind;
}

void TXmlNode::Init(TXmlDocument* document) { document_ = document; }

// The flag is asked first, since a node on the heap has no pool to be found by its address.
TXmlNodePool* TXmlNode::Pool() const { return FPooled ? TXmlNodePool::PoolOfNode(this) : nullptr; }

// The pool that a change to this node concerns: a pooled node's own, or, for the document's top
// container, which is itself on the heap, the pool of the parse that made its children. Other heap
// nodes have none.
TXmlNodePool* TXmlNode::TreePool() const {
  if (FPooled) return Pool();
  return document_ && document_->topNodes_.get() == this ? document_->FParsedPool.Get() : nullptr;
}

// FreeChildren may drop a parse's nodes in one piece just as long as their pool is unspoiled, so
// code that gives such a node heap memory or takes it elsewhere has to come through here. It is
// const because reading can do so too: Value and Attributes both may create an object the node
// then keeps.
void TXmlNode::NoteChange() const {
  if (TXmlNodePool* pool = TreePool()) pool->Spoil();
}

const AnsiString& TXmlNode::NoName() {
  // Static, so that the reference stays valid after the call.
  static const AnsiString empty;
  return empty;
}

// Gives the node a copy of its own. The view must not point into the node's present name, which is
// released before the copy is made. An empty name is kept as a null FName and allocates nothing.
void TXmlNode::PutName(std::string_view name) {
  ReleaseName();
  if (name.empty()) return;
  NoteChange();
  FName = new AnsiString(name);
  // Set after the allocation: if that throws, the node is left without a name and with nothing to
  // delete.
  FOwnsName = true;
}

// Borrows a string that must outlive its use by this node; ReleaseName will not delete it. Nothing
// is allocated, so the pool need not be told.
void TXmlNode::ShareName(const AnsiString* name) {
  ReleaseName();
  FName = name;
}

void TXmlNode::ReleaseName() {
  if (FOwnsName) delete FName;
  FName = nullptr;
  FOwnsName = false;
}

// Sixty-four bytes on 64-bit targets, where a node of a parse is most of what a load writes and of what
// a document keeps.
static_assert(sizeof(void*) != 8 || sizeof(TXmlNode) <= 64);

TXmlNode* TXmlNode::NewInPool(TXmlNodePool* pool, TXmlDocument* document) {
  // Without a pool the node is an ordinary heap node, and the rest of the code tells the two apart
  // by FPooled.
  if (!pool) return new TXmlNode(document);
  static_assert(alignof(TXmlNode) <= TXmlNodePool::Alignment &&
                sizeof(TXmlNode) <= TXmlNodePool::NodePageSize / 2);
  auto* node = ::new (pool->AllocateNode(sizeof(TXmlNode))) TXmlNode(document);
  // One reference per node keeps the pool's memory in place. It goes back through operator delete
  // or, for many nodes at once, through FreeChildren.
  pool->AddNodeReference();
  node->FPooled = true;
  return node;
}

// A destroying delete: the delete expression leaves the destructor to this function. The pool has
// to be found while the node still exists, since FPooled is gone after the destructor. A pooled
// node then gives back a reference and not its memory.
void TXmlNode::operator delete(TXmlNode* node, std::destroying_delete_t) {
  TXmlNodePool* pool = node->Pool();
  node->~TXmlNode();
  if (pool) {
    pool->Release();
  } else {
    ::operator delete(node);
  }
}

TXmlNode::~TXmlNode() {
  FreeChildren();
  ReleaseName();
}

// Kind, Tag, parent and document stay as they are; CopyTree sets the first two itself.
void TXmlNode::Clear() {
  ReleaseName();
  value_.clear();
  FreeAttributes();
  FreeChildren();
}

// ---- Copying

void TXmlNode::Assign(TPersistent* source) {
  if (Is<TXmlNode>(source)) {
    auto* node = static_cast<TXmlNode*>(source);
    // Without this the copy would start by clearing its own source.
    if (node == this) return;
    bool inside = false;
    // Climbs from the source to the top of its tree to see whether this node is one of its
    // ancestors.
    for (const TXmlNode* p = node->parent_; p && !inside; p = p->parent_) inside = p == this;
    if (!inside) {
      CopyTree(node);
      return;
    }
    // Clearing this node would free the source: copy it aside first.
    TXmlNode copy(document_);
    copy.CopyTree(node);
    CopyTree(&copy);
    return;
  }
  if (Is<TXmlDocument>(source)) {
    // A document stands for its top-level container, so its top-level nodes are what gets copied
    // as children.
    Assign(static_cast<TXmlDocument*>(source)->TopNodes());
    return;
  }
  TPersistent::Assign(source);
}

void TXmlNode::CopyTree(const TXmlNode* source) {
  // Iterative, so that the depth of a tree is no concern of the stack.
  std::vector<std::pair<TXmlNode*, const TXmlNode*>> work{{this, source}};
  while (!work.empty()) {
    auto [dest, src] = work.back();
    work.pop_back();
    dest->Clear();
    dest->NoteChange();
    dest->kind_ = src->kind_;
    dest->PutName(src->Name());
    dest->Tag = src->Tag;
    dest->value_.Assign(src->value_.View());
    if (src->AttributeList() || src->listed_) {
      // The destination's document decides the storage, not the source: entries go into a sorted
      // list here, and below even a source's string list is flattened to plain entries.
      if (dest->document_ && dest->document_->SortedAttributes) {
        dest->EnsureAttributes();
        for (int i = 0; i < src->AttributeCount(); ++i) dest->AttributeList()->Add(src->AttributeEntry(i));
      } else {
        dest->listed_ = true;
        for (int i = 0; i < src->AttributeCount(); ++i) dest->entries_.push_back(src->AttributeEntry(i));
      }
    }
    // The children are added at once, in order, and just their filling waits. For children a, b, c
    // the destination gets three nodes in that order, which are then filled from c back to a.
    for (TXmlNode* child : src->children_) work.emplace_back(dest->AddNewChild(AnsiString()), child);
  }
}

// ---- Children

TXmlNode* TXmlNode::GetChild(int index) const {
  // Nil for an index out of range lets FindChild pass on the -1 of a failed search unchecked.
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

void TXmlNode::SetSubtreeDocument(TXmlDocument* document, TXmlTextForm form) {
  document_ = document;
  // Matters just while there is no document, as TextForm asks the document first.
  FLeftForm = form;
  if (children_.empty()) return;  // a new node, as the parser adds them: no walk to set up
  std::vector<TXmlNode*> work{this};
  while (!work.empty()) {
    TXmlNode* node = work.back();
    work.pop_back();
    node->document_ = document;
    node->FLeftForm = form;
    work.insert(work.end(), node->children_.begin(), node->children_.end());
  }
}

// The document's option is read at each call, so a change of InternalUtf8 changes at once how
// existing text is taken. None means that nothing is known; the decoding and wide conversions then
// treat the text as ANSI.
TXmlTextForm TXmlNode::TextForm() const {
  if (!document_) return FLeftForm;
  return document_->InternalUtf8 ? TXmlTextForm::Utf8 : TXmlTextForm::Ansi;
}

void TXmlNode::ConvertSubtreeText(bool toUtf8) {
  const auto convert = [toUtf8](std::string_view text) {
    // ASCII text has the same bytes in both forms and needs no conversion.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<Byte>(c) < 0x80; });
    if (ascii) return AnsiString(text);
    return toUtf8 ? AnsiString(AnsiToUtf8Text(text)) : Utf8ToAnsiText(text);
  };
  std::vector<TXmlNode*> work{this};
  while (!work.empty()) {
    TXmlNode* node = work.back();
    work.pop_back();
    node->PutName(convert(node->Name()));
    node->value_.Assign(convert(node->value_.View()));
    std::vector<AnsiString> entries;
    // All entries are converted and held aside before the old ones are cleared, since they are
    // read from the same storage. Adding them anew also lets a sorted list place them by their
    // converted text.
    for (int i = 0; i < node->AttributeCount(); ++i) entries.push_back(convert(node->AttributeEntry(i)));
    if (TStringList* list = node->AttributeList()) {
      list->Clear();
      for (const AnsiString& entry : entries) list->Add(entry);
    } else if (node->listed_) {
      node->entries_.clear();
      for (const AnsiString& entry : entries) node->entries_.push_back(entry);
    }
    work.insert(work.end(), node->children_.begin(), node->children_.end());
  }
}

// Takes over the node and returns its index, or -1 for nil. The node must have left any former
// parent, as nothing here removes it from there and both would free it.
int TXmlNode::AddChild(TXmlNode* node) {
  if (!node) return -1;
  NoteChange();
  node->parent_ = this;
  // A node that left a document of the other form brings text this tree would misread.
  const TXmlTextForm form = TextForm(), nodeForm = node->TextForm();
  // Must come before the document is set, which replaces what the node's form is read from. With
  // code page 1252, a node from an ANSI document holding the byte E9 gets C3 A9 when added to a
  // UTF-8 one.
  if (form != TXmlTextForm::None && nodeForm != TXmlTextForm::None && form != nodeForm)
    node->ConvertSubtreeText(form == TXmlTextForm::Utf8);
  // Without a document the subtree remembers a form, this tree's if known and else the node's own,
  // so that adding it to a document later can still convert.
  const TXmlTextForm kept = form != TXmlTextForm::None ? form : nodeForm;
  node->SetSubtreeDocument(document_, document_ ? TXmlTextForm::None : kept);
  children_.push_back(node);
  return GetChildCount() - 1;
}

void TXmlNode::InsertChild(int index, TXmlNode* node) {
  // An index equal to the child count appends. For a refused index the node stays with the caller.
  if (!node || index < 0 || index > GetChildCount()) return;
  NoteChange();
  node->parent_ = this;
  children_.insert(static_cast<size_t>(index), node);
}

// AddChild without its checks, for nodes of the running parse: the node must not be nil and must
// have been made with this tree's document. The child list is given the pool as well, and the pool
// is not spoiled.
void TXmlNode::AddParsedChild(TXmlNode* node, TXmlNodePool* pool) {
  node->parent_ = this;
  children_.push_back(node, pool);
}

TXmlNode* TXmlNode::AddNewChild(const AnsiString& name) {
  auto* node = new TXmlNode(document_, name);
  AddChild(node);
  return node;
}

TXmlNode* TXmlNode::InsertNewChild(int index, const AnsiString& name) {
  // Checked before the node is made: InsertChild would refuse the index silently and leave the new
  // node without an owner.
  if (index < 0 || index > GetChildCount()) return nullptr;
  auto* node = new TXmlNode(document_, name);
  InsertChild(index, node);
  return node;
}

void TXmlNode::DeleteChild(int index) {
  if (index < 0 || index >= GetChildCount()) return;
  // Taken out of the list first, then destroyed with its subtree at the end of the scope.
  std::unique_ptr<TXmlNode> gone(children_.take(static_cast<size_t>(index)));
}

// Frees the node, where ExtractChild hands it over. Returns the index it had, or -1 if it is no
// child of this node.
int TXmlNode::RemoveChild(TXmlNode* node) {
  const int index = IndexOfChild(node);
  if (index >= 0) DeleteChild(index);
  return index;
}

TXmlNode* TXmlNode::ExtractChild(TXmlNode* node) {
  const int index = IndexOfChild(node);
  if (index < 0) return nullptr;
  // The node will live on outside the tree, so its pool must no longer be freed in one piece.
  node->NoteChange();
  children_.take(static_cast<size_t>(index));
  node->parent_ = nullptr;
  // The form is read as an argument, while the node still knows its document, and is kept for a
  // later AddChild. The caller now owns the node.
  node->SetSubtreeDocument(nullptr, node->TextForm());
  return node;
}

int TXmlNode::IndexOfChild(const TXmlNode* node) const {
  if (!node) return -1;
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i] == node) return static_cast<int>(i);
  }
  return -1;
}

void TXmlNode::FreeChildren() {
  if (children_.empty()) return;
  // A document's top-level nodes go whole with the pool of the parse that made them, unless spoiled.
  if (document_ && document_->topNodes_.get() == this) {
    // Takes the reference out of the document, so that the whole release is tried once for each
    // parse.
    TXmlNodePool* parsed = document_->FParsedPool.Release();
    if (parsed && parsed->FreeWholeOrRelease()) {
      // The nodes went with the pool: the pointers may just be forgotten, not followed.
      children_.clear();
      return;
    }
  }
  // Detaches the whole subtree level by level, so that no destructor recurses into deep trees.
  std::vector<std::unique_ptr<TXmlNode>> pending;
  pending.reserve(children_.size());
  for (TXmlNode* child : children_) pending.emplace_back(child);
  children_.clear();
  // The nodes of a pool give their references back together: a locked count for each node freed was
  // half the time of freeing a document of small elements.
  TXmlNodePool* pool = nullptr;
  size_t references = 0;
  // Gives back what the last pool is still owed, also when the loop is left by an exception. Until
  // then the counted references keep the memory of destroyed nodes in place.
  ScopeGuard giveBack([&] {
    if (references) pool->ReleaseNodeReferences(references);
  });
  while (!pending.empty()) {
    std::unique_ptr<TXmlNode> node = std::move(pending.back());
    pending.pop_back();
    // Room first: a pointer is either in the pending list or still in its parent's, never in both.
    const size_t needed = pending.size() + node->children_.size();
    // At least doubles the capacity, so that wide trees do not move the list at each node.
    if (needed > pending.capacity()) pending.reserve(std::max(needed, pending.capacity() * 2));
    for (TXmlNode* child : node->children_) pending.emplace_back(child);
    // The node's destructor then finds no children and does not go deeper.
    node->children_.clear();
    TXmlNodePool* own = node->Pool();
    // A heap node is deleted by its unique_ptr at the end of this round.
    if (!own) continue;
    // A tree can mix nodes of several pools. After three nodes of one pool and two of another,
    // three references go back at the switch and two at the end.
    if (own != pool) {
      if (references) pool->ReleaseNodeReferences(references);
      pool = own;
      references = 0;
    }
    // Released from the unique_ptr so that just the destructor runs: operator delete would give
    // the reference back by itself, and it would be counted twice.
    node.release()->~TXmlNode();
    ++references;
  }
}

// Frees this node, so the caller must not touch it afterwards. A node without a parent is left
// alone.
void TXmlNode::DeleteFromParent() {
  if (parent_) parent_->RemoveChild(this);
}

// ---- Names and values

void TXmlNode::SetName(const AnsiString& name) {
  // An unchanged name costs nothing: a borrowed string stays borrowed and the pool unspoiled.
  if (name == Name()) return;
  // Refuses blanks and no other characters; an empty name passes.
  if (std::any_of(name.begin(), name.end(), IsXmlBlank)) throw Exception(SIllegalNodeName, {name});
  PutName(name);
}

AnsiString TXmlNode::DecodeEntities(const AnsiString& text) const {
  // The form decides which bytes a reference becomes: number 233 is C3 A9 in UTF-8 and E9 in code
  // page 1252.
  return TextForm() == TXmlTextForm::Utf8 ? DecodeEntityRefsUtf8(text) : DecodeEntityRefsAnsi(text);
}

const AnsiString& TXmlNode::Value() const {
  // The string a value in the pool gets is the node's own.
  if (!value_.empty()) NoteChange();
  return value_.String();
}

// Stores the text as given, so it must be escaped already; SetValueText is the way in for plain
// text.
void TXmlNode::SetValue(const AnsiString& value) {
  NoteChange();
  value_.Assign(value);
}

AnsiString TXmlNode::GetValueText() const {
  // A copy for the decoder rather than Value(), whose string a parsed node would keep from then on.
  return DecodeEntities(AnsiString(value_.View()));
}
void TXmlNode::SetValueText(const AnsiString& text) {
  NoteChange();
  value_.Assign(EscapeXmlText(text));
}
WideString TXmlNode::GetValueWide() const { return InternalToWide(GetValueText()); }
void TXmlNode::SetValueWide(const WideString& text) { SetValueText(WideToInternal(text)); }

WideString TXmlNode::InternalToWide(const AnsiString& text) const {
  return TextForm() == TXmlTextForm::Utf8 ? Utf8ToWideText(text) : AnsiToWide(text);
}

AnsiString TXmlNode::WideToInternal(const WideString& text) const {
  return TextForm() == TXmlTextForm::Utf8 ? WideToUtf8Text(text) : WideToAnsi(text);
}

bool TXmlNode::IsEmpty() const { return value_.empty() && children_.empty() && AttributeCount() == 0; }
bool TXmlNode::IsBlank() const { return Name().empty() && IsEmpty(); }

int TXmlNode::GetLevel() const {
  // Starts at -1 for a node without a parent, such as the top container. Top-level nodes thus get
  // 0 and the root's children 1.
  int level = -1;
  for (const TXmlNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

// The topmost node is left out, being the nameless container in a document: an item in a list
// below the root gives "/root/list/item". In a detached tree the top node's name is missing
// likewise, except from its own path.
AnsiString TXmlNode::GetFullPath() const {
  AnsiString path = "/" + Name();
  // Every ancestor that has a parent itself stands at level 0 or deeper.
  for (const TXmlNode* p = parent_; p && p->parent_; p = p->parent_) path = "/" + p->Name() + path;
  return path;
}

bool TXmlNode::IsAborted() const { return document_ && document_->AbortParsing; }

// ---- Attributes

TStringList* TXmlNode::Attributes() const {
  // The first request turns plain entries into a string list, which the node keeps from then on. A
  // node that never had attributes gives nil.
  if (listed_) ListAttributes();
  return AttributeList();
}

void TXmlNode::ListAttributes() const {
  NoteChange();
  // Entries kept outside a list were added while the document did not sort them: the list does not.
  auto list = std::make_unique<TStringList>();
  list->SetCapacity(static_cast<int>(entries_.size()));
  for (size_t i = 0; i < entries_.size(); ++i) list->Add(AnsiString(entries_[i]));
  // The list is filled before it takes the entries' place, so a failure while filling leaves the
  // node as it was.
  entries_.SetList(std::move(list));
  listed_ = false;
}

void TXmlNode::EnsureAttributes() {
  if (AttributeList()) return;
  NoteChange();
  // Existing entries keep their order, even if the document has been set to sort since they were
  // added.
  if (listed_) {
    ListAttributes();
    return;
  }
  auto list = std::make_unique<TStringList>();
  if (document_ && document_->SortedAttributes) {
    // Attributes of one name may repeat (AddAttribute never looks), so the sorted list accepts duplicates.
    list->SetDuplicates(dupAccept);
    list->SetSorted(true);
  }
  entries_.SetList(std::move(list));
}

// The index is not checked here; callers keep it below AttributeCount.
AnsiString TXmlNode::AttributeEntry(int index) const {
  const TStringList* list = AttributeList();
  return list ? list->Strings(index) : AnsiString(entries_[static_cast<size_t>(index)]);
}

void TXmlNode::AppendAttribute(std::string_view entry) {
  // The sorting option counts when a node gets its first attribute. One that already has plain
  // entries goes on with them.
  if (!AttributeList() && !listed_ && document_ && document_->SortedAttributes) EnsureAttributes();
  if (TStringList* list = AttributeList()) {
    list->Add(AnsiString(entry));
  } else {
    listed_ = true;
    entries_.push_back(entry);
    // A parse's entries fit the room it took for them in the pool; others grow on the heap.
    if (entries_.OnHeap()) NoteChange();
  }
}

// Does not look for the name: a second call with it adds a second entry, and lookups by name find
// the first. SetAttributeValue replaces instead.
void TXmlNode::AddAttribute(const AnsiString& name, const AnsiString& value) {
  AppendAttribute(name + "=" + QuoteAttrValue(EscapeXmlText(value)));
}

// In a sorted list the entry may end at another index, so the old one must not be used afterwards.
void TXmlNode::ReplaceAttribute(int index, const AnsiString& entry) {
  NoteChange();
  TStringList* list = AttributeList();
  if (!list) {
    entries_.replace(static_cast<size_t>(index), entry);
  } else if (list->Sorted()) {
    // A sorted list refuses to replace in place: the entry moves to where its new text sorts.
    list->Delete(index);
    list->Add(entry);
  } else {
    list->SetStrings(index, entry);
  }
}

void TXmlNode::DeleteAttribute(int index) {
  NoteChange();
  if (TStringList* list = AttributeList()) {
    list->Delete(index);
  } else {
    entries_.erase(static_cast<size_t>(index));
  }
}

void TXmlNode::SetAttributeValue(const AnsiString& name, const AnsiString& value) {
  // The entry is built with the caller's spelling while the search ignores case: setting "ID"
  // where "id" stands leaves the attribute named "ID". SetAttributeValueAt keeps the stored name.
  const AnsiString entry = name + "=" + QuoteAttrValue(EscapeXmlText(value));
  const int index = AttributeIndexOf(name);
  if (index < 0) {
    AppendAttribute(entry);
  } else {
    ReplaceAttribute(index, entry);
  }
}

void TXmlNode::SetAttributeValueAt(int index, const AnsiString& value) {
  if (index < 0 || index >= AttributeCount()) return;
  ReplaceAttribute(index, AttributeName(index) + "=" + QuoteAttrValue(EscapeXmlText(value)));
}

AnsiString TXmlNode::GetAttributeValue(const AnsiString& name) const {
  const int index = AttributeIndexOf(name);
  // A missing attribute and an empty one look the same here; HasAttribute tells them apart.
  return index < 0 ? AnsiString() : AttributeValue(index);
}

bool TXmlNode::HasAttribute(const AnsiString& name) const { return AttributeIndexOf(name) >= 0; }

int TXmlNode::AttributeIndexOf(const AnsiString& name) const {
  for (int i = 0; i < AttributeCount(); ++i) {
    const AnsiString entry = AttributeEntry(i);
    const size_t sep = entry.find('=');
    // An entry without "=" has no name to compare and is passed over.
    if (sep != AnsiString::npos && XmlSameName(entry.substr(0, sep), name)) return i;
  }
  return -1;
}

int TXmlNode::AttributeCount() const {
  const TStringList* list = AttributeList();
  return list ? list->Count() : static_cast<int>(entries_.size());
}

AnsiString TXmlNode::AttributeName(int index) const {
  if (index < 0 || index >= AttributeCount()) return AnsiString();
  if (const TStringList* list = AttributeList()) return list->Names(index);
  const std::string_view entry = entries_[static_cast<size_t>(index)];
  const size_t sep = entry.find('=');
  return sep == std::string_view::npos ? AnsiString() : AnsiString(entry.substr(0, sep));
}

AnsiString TXmlNode::AttributePair(int index) const {
  if (index < 0 || index >= AttributeCount()) return AnsiString();
  return AttributeEntry(index);
}

AnsiString TXmlNode::AttributeValue(int index) const {
  if (index < 0 || index >= AttributeCount()) return AnsiString();
  const AnsiString entry = AttributeEntry(index);
  // Splits at the first "=", so a value may hold further ones.
  const size_t sep = entry.find('=');
  if (sep == AnsiString::npos) return AnsiString();
  // The quotes come off before decoding, since a decoded quote at either end could be taken for
  // the enclosing one.
  return DecodeEntities(UnquoteAttrValue(std::string_view(entry).substr(sep + 1)));
}

void TXmlNode::DeleteEmptyAttributes() {
  // Runs backwards because a deletion moves the later entries down by one. An entry without "="
  // also reads as empty and is deleted.
  for (int i = AttributeCount() - 1; i >= 0; --i) {
    if (AttributeValue(i).empty()) DeleteAttribute(i);
  }
}

void TXmlNode::FreeAttributes() {
  entries_.clear();
  listed_ = false;
}

// ---- Search

TXmlNode* TXmlNode::FindChild(const AnsiString& name) const { return GetChild(IndexOfChildName(name)); }

TXmlNode* TXmlNode::FindOrAddChild(const AnsiString& name) {
  TXmlNode* node = FindChild(name);
  return node ? node : AddNewChild(name);
}

int TXmlNode::IndexOfChildName(const AnsiString& name) const { return IndexOfChildNameFrom(name, 0); }

int TXmlNode::IndexOfChildNameFrom(const AnsiString& name, int start) const {
  // A negative start means 0, and one beyond the last child finds nothing. Passing the last result
  // plus one steps through children of the same name.
  for (int i = std::max(start, 0); i < GetChildCount(); ++i) {
    if (XmlSameName(children_[static_cast<size_t>(i)]->Name(), name)) return i;
  }
  return -1;
}

TXmlNode* TXmlNode::FindFirstOfKind(TXmlNodeKind kind) const {
  for (TXmlNode* child : children_) {
    if (child->kind_ == kind) return child;
  }
  return nullptr;
}

void TXmlNode::FindChildrenByName(const AnsiString& name, TXmlNodeList* list) const {
  if (!list) return;
  // Earlier contents are dropped. The list gets pointers to nodes that stay in the tree.
  list->Clear();
  for (TXmlNode* child : children_) {
    if (XmlSameName(child->Name(), name)) list->Add(child);
  }
}

TXmlNode* TXmlNode::FindNodeByAttribute(const AnsiString& elementName, const AnsiString& attributeName,
                                        bool recursive, const AnsiString& value) const {
  // Depth first, pre-order: a stack of the siblings still to visit, the next one on top.
  std::vector<TXmlNode*> work;
  auto pushChildren = [&work](const TXmlNode* node) {
    // Pushed from last to first, so that the first child is on top. With children a and b, and a1
    // below a, the order is a, a1, b; the starting node itself is not tested.
    for (size_t i = node->children_.size(); i-- > 0;) work.push_back(node->children_[i]);
  };
  pushChildren(this);
  while (!work.empty()) {
    TXmlNode* node = work.back();
    work.pop_back();
    // HasAttribute is needed because a missing attribute reads as empty and would match a search
    // for an empty value.
    if (XmlSameName(node->Name(), elementName) && node->HasAttribute(attributeName) &&
        XmlSameName(node->GetAttributeValue(attributeName), value))
      return node;
    if (recursive) pushChildren(node);
  }
  return nullptr;
}

TXmlNode* TXmlNode::FindDescendant(const AnsiString& name) const {
  std::vector<TXmlNode*> work;
  auto pushChildren = [&work](const TXmlNode* node) {
    for (size_t i = node->children_.size(); i-- > 0;) work.push_back(node->children_[i]);
  };
  pushChildren(this);
  while (!work.empty()) {
    TXmlNode* node = work.back();
    work.pop_back();
    if (node->MatchesName(name)) return node;
    pushChildren(node);
  }
  return nullptr;
}

// A name starting with "/" is compared with the whole path, so "/root/item" finds just an item
// directly below the root; any other name is compared with the node's own. Both ignore case.
bool TXmlNode::MatchesName(const AnsiString& name) const {
  return XmlSameName(!name.empty() && name[0] == '/' ? GetFullPath() : Name(), name);
}

// ---- Parsing and writing

void TXmlNode::ParseFromStream(TStream* stream) { XmlParseNode(this, stream); }

void TXmlNode::ParseFromString(const AnsiString& text) {
  TXmlStringStream stream(text);
  ParseFromStream(&stream);
}

void TXmlNode::SerializeToStream(TStream* stream) { XmlWriteNode(this, stream); }

AnsiString TXmlNode::SerializeToString() {
  TXmlStringStream stream;
  SerializeToStream(&stream);
  return stream.GetText();
}

AnsiString TXmlNode::GetAttributesText() const {
  AnsiString text;
  for (int i = 0; i < AttributeCount(); ++i) text += " " + AttributeEntry(i);
  // The slash of an empty element's tag is part of this text, after the last attribute.
  if (IsWrittenShort()) text += "/";
  return text;
}

AnsiString TXmlNode::GetIndent() const {
  AnsiString indent;
  if (document_ && document_->OutputLayout == olReadable) {
    // Level 0 and the container get no indent; with an IndentText of two spaces, a node at level 2
    // gets four.
    for (int i = GetLevel(); i > 0; --i) indent += document_->IndentText;
  }
  return indent;
}

AnsiString TXmlNode::GetLineBreak() const {
  if (!document_) return AnsiString();
  switch (document_->OutputLayout) {
    case olReadable:
      return "\r\n";
    case olCompact:
      return AnsiString();
    default:
      return "\n";
  }
}

bool TXmlNode::IsWrittenShort() const {
  // Attributes do not prevent the short form. The level keeps an empty root, at 0, written with
  // both tags, and a detached node, at -1, as well.
  return kind_ == nkElement && value_.empty() && children_.empty() &&
         !(document_ && document_->FullEmptyElements) && GetLevel() >= 1;
}

}  // namespace tk
