// TXmlNode: one node of an XML document's tree (an element with its name, value, attributes and
// children, or a comment, declaration, DOCTYPE and the like), and TXmlNodeList, what searches fill.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/Persistent.h"
#include "xml/XmlAttributeEntries.h"
#include "xml/XmlNodeChildren.h"
#include "xml/XmlStoredValue.h"
#include "xml/XmlTypes.h"

namespace tk {

class TBrush;
class TFont;
class TPen;
class TStream;
class TStringList;
class TXmlDocument;
class TXmlNodeList;
class TXmlNodePool;

// 0x00BBGGRR or a system colour; the same alias as the graphics layer's, declared here so that this
// header stays free of it.
using TColor = Longint;

// Names and values are 8-bit text in the document's internal form (UTF-8 when its InternalUtf8 is on,
// else the ANSI code page). Values and attribute values are stored as written in a document: escaped,
// attribute values with their quotes; readers decode, writers escape. A node without document uses fixed
// defaults for every document option, but one extracted from a document keeps reading its text in that
// document's form, and converts it when it joins a document of the other form. Child operations given nil
// or a bad index return nil or -1 or do nothing; they never raise.
class TXmlNode : public TPersistent {
 public:
  using MetaClass = TMetaClass<TXmlNode, TXmlDocument*>;
  TK_CLASS(TXmlNode)

  // An empty element; `document` may be nil.
  explicit TXmlNode(TXmlDocument* document);
  TXmlNode(TXmlDocument* document, const AnsiString& name);
  TXmlNode(TXmlDocument* document, const AnsiString& name, const AnsiString& valueText);
  TXmlNode(TXmlDocument* document, TXmlNodeKind kind);
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;
  ~TXmlNode() override;

  // A node made by a parse lives in its document's pool (see XmlNodePool.h), any other on the heap;
  // `delete` frees either.
  static void* operator new(size_t size) { return ::operator new(size); }
  static void operator delete(void* memory) { ::operator delete(memory); }
  static void operator delete(TXmlNode* node, std::destroying_delete_t);

  // From a node: a deep copy of kind, name, Tag, value, attributes and children. From a document: a copy
  // of its top-level container. The copy's nodes belong to this node's document.
  void Assign(TPersistent* source) override;

  // ---- Children
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  TXmlNode* GetChild(int index) const;
  // Takes ownership; the node and its subtree join this node's document. Returns the index, -1 for nil.
  int AddChild(TXmlNode* node);
  // Takes ownership at an index in 0..count; the node's document stays as it is.
  void InsertChild(int index, TXmlNode* node);
  TXmlNode* AddNewChild(const AnsiString& name);
  TXmlNode* InsertNewChild(int index, const AnsiString& name);
  void DeleteChild(int index);
  int RemoveChild(TXmlNode* node);
  // Gives up ownership of a child, which leaves with its subtree: without parent or document, so that
  // nothing of it reaches back into a tree that may be freed first. Nil when it is not a child.
  TXmlNode* ExtractChild(TXmlNode* node);
  int IndexOfChild(const TXmlNode* node) const;
  void FreeChildren();
  // The parent frees this node; nothing happens without a parent.
  void DeleteFromParent();
  // Empties name, value, attributes and children; kind, document, parent and Tag stay.
  virtual void Clear();

  // ---- Names and values
  const AnsiString& Name() const { return FName ? *FName : NoName(); }
  // Raises Exception "Illegal character in node name "%s"" for a tab, line break or blank.
  void SetName(const AnsiString& name);
  // The stored (escaped) value. A parsed node makes the string on the first call and keeps it until the
  // value changes.
  const AnsiString& Value() const;
  void SetValue(const AnsiString& value);
  // The value decoded, and stored escaped.
  AnsiString GetValueText() const;
  void SetValueText(const AnsiString& text);
  WideString GetValueWide() const;
  void SetValueWide(const WideString& text);
  // Internal text and UTF-16 by the document's InternalUtf8.
  WideString InternalToWide(const AnsiString& text) const;
  AnsiString WideToInternal(const WideString& text) const;
  virtual AnsiString DecodeEntities(const AnsiString& text) const;

  TXmlNodeKind Kind() const { return kind_; }
  void SetKind(TXmlNodeKind kind) { kind_ = kind; }
  TXmlDocument* Document() const { return document_; }
  TXmlNode* Parent() const { return parent_; }
  Longint Tag = 0;

  // No value, children or attributes; IsBlank adds: no name.
  virtual bool IsEmpty() const;
  virtual bool IsBlank() const;
  // -1 without parent, else one more than the parent.
  int GetLevel() const;
  // "/" and the name, below the parent's path from level 1 on.
  AnsiString GetFullPath() const;
  // The document's AbortParsing.
  bool IsAborted() const;

  // ---- Attributes (names compare without regard to case in the user's locale)
  // The list of "name=value" entries, nil until the first attribute. The node keeps its entries more
  // cheaply until the list is first asked for, so this first call changes the node: not from two threads.
  TStringList* Attributes() const;
  void EnsureAttributes();
  // Appends an entry without looking for one of the same name.
  void AddAttribute(const AnsiString& name, const AnsiString& value);
  void SetAttributeValue(const AnsiString& name, const AnsiString& value);
  void SetAttributeValueAt(int index, const AnsiString& value);
  AnsiString GetAttributeValue(const AnsiString& name) const;
  virtual bool HasAttribute(const AnsiString& name) const;
  int AttributeIndexOf(const AnsiString& name) const;
  int AttributeCount() const;
  AnsiString AttributeName(int index) const;
  AnsiString AttributePair(int index) const;
  AnsiString AttributeValue(int index) const;
  void DeleteEmptyAttributes();
  virtual void FreeAttributes();

  // ---- Search (names compare as attribute names do)
  virtual TXmlNode* FindChild(const AnsiString& name) const;
  virtual TXmlNode* FindOrAddChild(const AnsiString& name);
  virtual int IndexOfChildName(const AnsiString& name) const;
  virtual int IndexOfChildNameFrom(const AnsiString& name, int start) const;
  TXmlNode* FindFirstOfKind(TXmlNodeKind kind) const;
  void FindChildrenByName(const AnsiString& name, TXmlNodeList* list) const;
  // The first child named `elementName` whose attribute `attributeName` has `value` (ignoring case);
  // with `recursive`, a child's subtree is searched right after the child (depth first).
  TXmlNode* FindNodeByAttribute(const AnsiString& elementName, const AnsiString& attributeName,
                                bool recursive, const AnsiString& value) const;
  // Depth first below this node: the first node MatchesName accepts.
  TXmlNode* FindDescendant(const AnsiString& name) const;
  // A name beginning with "/" is compared with the full path, any other with the name.
  bool MatchesName(const AnsiString& name) const;

  // ---- Typed values. The readers return the default when the attribute or child is missing or does not
  // convert; the writers skip a value equal to its default when the document's WriteDefaultValues is off.
  bool ReadAttributeBool(const AnsiString& name, bool def) const;
  TDateTime ReadAttributeDateTime(const AnsiString& name, TDateTime def) const;
  int ReadAttributeInteger(const AnsiString& name, int def) const;
  Int64 ReadAttributeInt64(const AnsiString& name, Int64 def) const;
  AnsiString ReadAttributeString(const AnsiString& name, const AnsiString& def) const;
  bool ReadChildBool(const AnsiString& name, bool def) const;
  TDateTime ReadChildDateTime(const AnsiString& name, TDateTime def) const;
  double ReadChildFloat(const AnsiString& name, double def) const;
  Int64 ReadChildInt64(const AnsiString& name, Int64 def) const;
  int ReadChildInteger(const AnsiString& name, int def) const;
  AnsiString ReadChildString(const AnsiString& name, const AnsiString& def) const;
  WideString ReadChildWideString(const AnsiString& name, const WideString& def) const;
  // The bool, number and float readers take the stored value as it is (not decoded).
  bool GetValueAsBool(bool def) const;
  TDateTime GetValueAsDateTime(TDateTime def) const;
  double GetValueAsFloat(double def) const;
  Int64 GetValueAsInt64(Int64 def) const;
  int GetValueAsInteger(int def) const;
  void WriteAttributeBool(const AnsiString& name, bool value, bool def = false);
  void WriteAttributeDateTime(const AnsiString& name, TDateTime value, TDateTime def = 0);
  void WriteAttributeInteger(const AnsiString& name, int value, int def = 0);
  void WriteAttributeInt64(const AnsiString& name, Int64 value, Int64 def = 0);
  void WriteAttributeFloat(const AnsiString& name, double value, double def = 0);
  void WriteAttributeString(const AnsiString& name, const AnsiString& value, const AnsiString& def = "");
  void WriteChildBool(const AnsiString& name, bool value, bool def = false);
  void WriteChildDateTime(const AnsiString& name, TDateTime value, TDateTime def = 0);
  void WriteChildFloat(const AnsiString& name, double value, double def = 0);
  // "$" and the value in upper-case hexadecimal, at least `digits` digits.
  void WriteChildHex(const AnsiString& name, Int64 value, int digits, Int64 def = 0);
  void WriteChildInt64(const AnsiString& name, Int64 value, Int64 def = 0);
  void WriteChildInteger(const AnsiString& name, int value, int def = 0);
  void WriteChildString(const AnsiString& name, const AnsiString& value, const AnsiString& def = "");
  void WriteChildWideString(const AnsiString& name, const WideString& value, const WideString& def = u"");

  // Colours, fonts, pens and brushes: defined in the Windows builds only, where the graphics layer is.
  // A colour is stored as its RGB value (system colours resolved now) in 8 hexadecimal digits, so a
  // value that resolves to black is skipped with WriteDefaultValues off. Reading a colour that is not a
  // number raises EConvertError. A font, pen or brush is a child element holding one child per part;
  // the readers set every part, to its default when the element or the part is missing.
  TColor ReadChildColor(const AnsiString& name, TColor def) const;
  void WriteChildColor(const AnsiString& name, TColor value, TColor def = 0);
  void ReadChildFont(const AnsiString& name, TFont* font) const;
  void WriteChildFont(const AnsiString& name, const TFont* font);
  void ReadChildPen(const AnsiString& name, TPen* pen) const;
  void WriteChildPen(const AnsiString& name, const TPen* pen);
  void ReadChildBrush(const AnsiString& name, TBrush* brush) const;
  void WriteChildBrush(const AnsiString& name, const TBrush* brush);

  // Binary data as the value, in the document's BinaryCoding (hexadecimal without document), broken
  // into lines of 76 characters in the readable and line-feed layouts. Reading ignores blanks; too little
  // data, or a length no encoding can have, raises EFilerError.
  virtual void WriteBinaryData(const void* buffer, int count);
  virtual void ReadBinaryData(void* buffer, int count) const;
  virtual int GetBinaryDataSize() const;

  // ---- Parsing and writing
  // Parses one node and its subtree from the stream's position.
  virtual void ParseFromStream(TStream* stream);
  void ParseFromString(const AnsiString& text);
  virtual void SerializeToStream(TStream* stream);
  AnsiString SerializeToString();
  // The attribute part of a start tag: a blank before each entry, then "/" for the short form.
  virtual AnsiString GetAttributesText() const;
  AnsiString GetIndent() const;
  AnsiString GetLineBreak() const;
  bool IsWrittenShort() const;

 private:
  friend class TXmlDocument;
  friend class TXmlParser;
  friend class TXmlWriter;

  void Init(TXmlDocument* document);
  // Before or after a change that gives this node memory outside its pool, takes it out of its tree or
  // puts a node from elsewhere into its tree: the pool of its tree is no longer freed whole with its
  // document (XmlNodePool.h).
  void NoteChange() const;
  // That pool: the node's own, or for a document's top-level container the pool of the document's parse.
  TXmlNodePool* TreePool() const;
  // The pool the node lives in, nil for a node on the heap.
  TXmlNodePool* Pool() const;
  static const AnsiString& NoName();
  // The name without the blank check: a copy of its own, or one the pool keeps (which outlives the node).
  void PutName(std::string_view name);
  void ShareName(const AnsiString* name);
  void ReleaseName();
  // A node in `pool`, or on the heap without one.
  static TXmlNode* NewInPool(TXmlNodePool* pool, TXmlDocument* document);
  // AddChild for a node just made by a parse in this node's document, with the child list from `pool`.
  void AddParsedChild(TXmlNode* node, TXmlNodePool* pool);
  // Sets the document of this node and of every node below it, and for nodes without document the form
  // their text is in.
  void SetSubtreeDocument(TXmlDocument* document, TXmlTextForm form = TXmlTextForm::None);
  // The form of the names and values: the document's, or the one the node left.
  TXmlTextForm TextForm() const;
  // Converts the names, values and attributes of the subtree from one internal form to the other.
  void ConvertSubtreeText(bool toUtf8);
  // Copies `source`, which lies outside this node's subtree.
  void CopyTree(const TXmlNode* source);
  // The list that keeps the attributes, once there is one (see entries_).
  TStringList* AttributeList() const { return entries_.List(); }
  // The attribute entries, wherever they are kept (see entries_).
  AnsiString AttributeEntry(int index) const;
  void AppendAttribute(std::string_view entry);
  // Replaces the entry at `index`, keeping a sorted list in order.
  void ReplaceAttribute(int index, const AnsiString& entry);
  void DeleteAttribute(int index);
  // Moves the entries into the list, which from then on keeps them.
  void ListAttributes() const;
  bool WritesDefaults() const;
  void PutAttribute(const AnsiString& name, const AnsiString& text);
  TXmlBinaryCoding BinaryCoding() const;

  // The byte-sized fields first, beside Tag, then one pointer each: a document is mostly nodes, and their
  // size most of its memory. The child list, the attribute entries and the value each keep what they
  // hold in a block of their own, so that a node without them pays a pointer for each.
  TXmlNodeKind kind_ = nkElement;
  // entries_ stands for a list (possibly emptied since); see AttributeList.
  mutable bool listed_ = false;
  // Without document: the internal form of the document the node was extracted from, if any.
  TXmlTextForm FLeftForm = TXmlTextForm::None;
  bool FOwnsName : 1 = false;  // FName is the node's own, not one its parse's pool shares
  // The node lives in a parse's pool (PoolOfNode finds it) and holds a reference to it.
  bool FPooled : 1 = false;
  // The rest of the flags' byte, set too, so that making a node writes the byte whole: a byte of which
  // some bits are left as they were is read first, and a parse's new node lies in memory the processor
  // has not loaded, which made every node wait for it (a tenth of the time making nodes took).
  Byte FUnusedFlags : 6 = 0;
  // The attributes are kept in entries_, which costs one block for all of them, until the list is
  // asked for (Attributes, EnsureAttributes) or the document keeps attributes sorted, which the list does;
  // from then on the list keeps them (AttributeList), held in entries_'s place.
  mutable TXmlAttributeEntries entries_;
  TXmlDocument* document_ = nullptr;  // borrowed
  // The name; nil for an empty one. A parse shares one string per name among its nodes (see FOwnsName).
  const AnsiString* FName = nullptr;
  TXmlNodeChildren children_;   // owns its nodes
  TXmlNode* parent_ = nullptr;  // borrowed
  TXmlStoredValue value_;
};

// A list of nodes found by a search; it never owns them.
class TXmlNodeList : public TList {
  TK_CLASS(TXmlNodeList)

  TXmlNodeList() = default;
  // The node at `index`; EListError for an index out of range.
  TXmlNode* GetItem(int index) const { return static_cast<TXmlNode*>(Items(index)); }
};

// Names of nodes and attributes, and attribute values in searches, compare without regard to case in
// the user's locale; identical bytes are equal without asking the locale.
bool XmlSameName(const AnsiString& a, const AnsiString& b);

}  // namespace tk
