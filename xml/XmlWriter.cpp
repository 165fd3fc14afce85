// The XML writer: walks the tree with an explicit stack and collects the text in blocks, so that neither
// a deep tree nor a large one costs more than its size.
#include "xml/XmlWriter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Stream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"
#include "xml/XmlTags.h"

namespace tk {

namespace {

const char* const SRootNotDefined = "XML root element not defined.";
const char* const SIllegalElementType = "Illegal element type";

// Text is handed to the stream in blocks of about this size.
constexpr size_t kBlockSize = 65536;

}  // namespace

class TXmlWriter {
 public:
  TXmlWriter(TXmlDocument* document, TStream* stream) : doc_(document), stream_(stream) {
    if (doc_) {
      const TXmlOutputLayout layout = doc_->OutputLayout;
      readable_ = layout == olReadable;
      lineBreak_ = layout == olReadable ? "\r\n" : layout == olCompact ? "" : "\n";
    }
    text_.reserve(kBlockSize + 1024);
  }
  TXmlWriter(const TXmlWriter&) = delete;
  TXmlWriter& operator=(const TXmlWriter&) = delete;

  // Writes `node` and its subtree; `level` is the node's level (0 for top-level nodes).
  void WriteTree(TXmlNode* node, int level);
  void Put(std::string_view s) {
    text_.append(s);
    if (text_.size() >= kBlockSize) Flush();
  }
  void Put(char c) { Put(std::string_view(&c, 1)); }
  void Flush() {
    for (size_t done = 0; done < text_.size();) {
      const size_t n = std::min<size_t>(text_.size() - done, 0x40000000);
      stream_->WriteBuffer(text_.data() + done, static_cast<Longint>(n));
      done += n;
    }
    text_.clear();
  }
  void Progress() {
    if (!doc_ || !doc_->OnStreamProgress) return;
    Flush();
    doc_->DoProgress(stream_->Position());
  }

 private:
  void Indent(int level) {
    if (!readable_) return;
    for (int i = 0; i < level; ++i) Put(doc_->IndentText);
  }
  // The short form "<name/>" for an empty element below the top level.
  bool IsShort(const TXmlNode* node, int level) const {
    return node->Kind() == nkElement && node->value_.empty() && node->GetChildCount() == 0 &&
           !(doc_ && doc_->FullEmptyElements) && level >= 1;
  }
  void PutAttributes(const TXmlNode* node, bool shortForm) {
    for (int i = 0; i < node->AttributeCount(); ++i) {
      Put(" ");
      Put(node->AttributePair(i));
    }
    if (shortForm) Put("/");
  }
  // Writes what comes before a node's children; true when children follow.
  // `inLine` is set for a node that continues a line of text (its previous sibling is character data):
  // it gets no indentation, which would change the text around it.
  bool Open(TXmlNode* node, int level, bool inLine);
  // Writes what follows a node's children.
  void Close(TXmlNode* node, int level);
  // The line break after child `index` of `parent`.
  void AfterChild(TXmlNode* parent, size_t index);

  TXmlDocument* doc_;
  TStream* stream_;
  bool readable_ = false;
  std::string_view lineBreak_;
  std::string text_;
};

bool TXmlWriter::Open(TXmlNode* node, int level, bool inLine) {
  const int indent = inLine ? 0 : level;
  const AnsiString& name = node->Name();
  // The stored bytes: Value() would give a parsed node a string of its own to keep.
  const std::string_view value = node->value_.View();
  const TXmlNodeKind kind = node->Kind();
  const TXmlTag& tag = XmlTagOf(kind);
  switch (kind) {
    case nkElement:
      // "<>" and "</>" would make a text that no reader (this one included) takes back.
      if (name.empty()) throw EFilerError(SMissingElementName);
      Indent(indent);
      Put(tag.Opening);
      Put(name);
      PutAttributes(node, IsShort(node, level));
      Put(tag.Closing);
      Put(value);
      if (node->GetChildCount() > 0) {
        if (node->GetChild(0)->Kind() != nkCharData) Put(lineBreak_);
        return true;
      }
      return false;
    case nkComment:
    case nkCData:
    case nkExclamation:
    case nkQuestion:
    case nkRawTag:
      Indent(indent);
      Put(tag.Opening);
      Put(value);
      Put(tag.Closing);
      return false;
    case nkDeclaration:
      node->DeleteEmptyAttributes();
      [[fallthrough]];
    case nkStylesheet:
      Indent(indent);
      Put(tag.Opening);
      PutAttributes(node, false);
      Put(tag.Closing);
      return false;
    case nkDoctype:
    case nkDtdElement:
    case nkDtdAttList:
    case nkDtdEntity:
    case nkDtdNotation:
      Indent(indent);
      Put(tag.Opening);
      Put(" ");
      Put(name);
      Put(" ");
      Put(value);
      if (kind == nkDoctype && node->GetChildCount() > 0) {
        Put(" ");
        Put(XmlSubsetOpening);
        Put(lineBreak_);
        return true;
      }
      Put(tag.Closing);
      return false;
    case nkCharData:
      Put(value);
      return false;
  }
  throw EFilerError(SIllegalElementType);
}

void TXmlWriter::Close(TXmlNode* node, int level) {
  if (node->Kind() == nkElement && !IsShort(node, level)) {
    const int count = node->GetChildCount();
    if (count > 0 && node->GetChild(count - 1)->Kind() != nkCharData) Indent(level);
    Put(XmlEndTagOpening);
    Put(node->Name());
    Put(XmlTagOf(nkElement).Closing);
  } else if (node->Kind() == nkDoctype && node->GetChildCount() > 0) {
    Put(XmlSubsetClosing);
    Put(XmlTagOf(nkDoctype).Closing);
  }
  Progress();
}

void TXmlWriter::AfterChild(TXmlNode* parent, size_t index) {
  if (parent->Kind() == nkDoctype) {
    Put(lineBreak_);
    return;
  }
  // Text and the elements beside it stay on one line.
  const TXmlNode* next = parent->GetChild(static_cast<int>(index) + 1);
  if (parent->GetChild(static_cast<int>(index))->Kind() != nkCharData &&
      !(next && next->Kind() == nkCharData))
    Put(lineBreak_);
}

void TXmlWriter::WriteTree(TXmlNode* root, int level) {
  struct TFrame {
    TXmlNode* Node;
    int Next;
  };
  std::vector<TFrame> stack;
  if (!Open(root, level, false)) {
    Close(root, level);
    return;
  }
  stack.push_back({root, 0});
  while (!stack.empty()) {
    TXmlNode* node = stack.back().Node;
    const int index = stack.back().Next;
    const int childLevel = level + static_cast<int>(stack.size());
    if (index < node->GetChildCount()) {
      TXmlNode* child = node->GetChild(index);
      const bool inLine = index > 0 && node->GetChild(index - 1)->Kind() == nkCharData;
      if (Open(child, childLevel, inLine)) {
        stack.push_back({child, 0});
        continue;
      }
      Close(child, childLevel);
      AfterChild(node, static_cast<size_t>(index));
      ++stack.back().Next;
      continue;
    }
    stack.pop_back();
    Close(node, childLevel - 1);
    if (!stack.empty()) {
      AfterChild(stack.back().Node, static_cast<size_t>(stack.back().Next));
      ++stack.back().Next;
    }
  }
}

void XmlWriteNode(TXmlNode* node, TStream* stream) {
  TXmlWriter writer(node->Document(), stream);
  writer.WriteTree(node, std::max(node->GetLevel(), 0));
  writer.Flush();
}

void XmlWriteDocument(TXmlDocument* document, TStream* stream) {
  if (!document->GetRoot() && document->StrictProlog) throw EFilerError(SRootNotDefined);
  document->DoProgress(0);
  TXmlWriter writer(document, stream);
  const AnsiString lineBreak = document->GetLineBreak();
  TXmlNode* top = document->TopNodes();
  for (int i = 0; i < top->GetChildCount(); ++i) {
    writer.WriteTree(top->GetChild(i), 0);
    writer.Put(lineBreak);
  }
  writer.Flush();
  if (document->OnStreamProgress) document->DoProgress(stream->Size());
}

}  // namespace tk
