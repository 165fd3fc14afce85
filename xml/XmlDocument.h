// TXmlDocument: a whole XML document in memory, with the options that steer parsing, writing and the
// conversion of typed values, and its load and save operations.
#pragma once

#include <memory>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Persistent.h"
#include "xml/XmlNodePool.h"
#include "xml/XmlTypes.h"

namespace tk {

class TStream;
class TXmlCodecStream;
class TXmlNode;

class TXmlDocument : public TPersistent {
  TK_CLASS(TXmlDocument)

  // Holds the declaration (version "1.0", encoding "windows-1252") and an empty unnamed root element.
  TXmlDocument();
  // The same with a named root element.
  explicit TXmlDocument(const AnsiString& rootName);
  TXmlDocument(const TXmlDocument&) = delete;
  TXmlDocument& operator=(const TXmlDocument&) = delete;
  ~TXmlDocument() override;

  // From a document: its options (not the float options, not the events) and a copy of its nodes. From
  // a node: the node's children become the top-level nodes.
  void Assign(TPersistent* source) override;
  // Assign, for a source that is not nil.
  virtual void CopyFrom(TXmlDocument* source);
  // The options back to their defaults (StrictProlog and the progress and character-loss events stay).
  virtual void ResetDefaults();
  // ResetDefaults and the fresh content of a new document; returns the root element.
  virtual TXmlNode* Clear();
  // No root element, or a blank one.
  virtual bool IsEmpty() const;

  // The top-level container: its children are the top-level nodes.
  TXmlNode* TopNodes() const { return topNodes_.get(); }
  // The first top-level element, or nil.
  TXmlNode* GetRoot() const;
  // The decoded "encoding" of a declaration that is the first top-level node; empty otherwise.
  AnsiString GetDeclaredEncoding() const;
  // Sets the declaration's "encoding", inserting a declaration first when there is none.
  void SetDeclaredEncoding(const AnsiString& name);

  // Reading. LoadFromStream reads from the stream's position (not owned), detects the encoding and
  // converts to the internal form; ParseFromStream takes a stream that delivers internal text already.
  // Structural errors raise EFilerError, encoding and stream errors EStreamError.
  virtual void LoadFromStream(TStream* stream);
  virtual void LoadFromFile(const AnsiString& fileName);
  virtual void LoadFromFile(const WideString& fileName);
  virtual void ParseFromStream(TStream* stream);
  virtual void ParseFromString(const AnsiString& text);

  // Writing. SaveToStream converts to FileEncoding with its byte order mark; SerializeToStream and
  // SerializeToString write internal text as it is.
  virtual void SaveToStream(TStream* stream);
  virtual void SaveToFile(const AnsiString& fileName);
  virtual void SaveToFile(const WideString& fileName);
  virtual void SerializeToStream(TStream* stream);
  virtual AnsiString SerializeToString();
  // What follows each top-level node: CR LF in olReadable, LF otherwise.
  virtual AnsiString GetLineBreak() const;

  // The codec of the load or save in progress, else nil.
  TXmlCodecStream* CodecStream() const { return codecStream_; }

  void DoNodeCreated(TXmlNode* node);
  void DoNodeParsed(TXmlNode* node);
  void DoProgress(Int64 position);
  void DoCharacterLoss();

  // ---- Options
  // Cleared when a parse starts; an event handler sets it to stop the parse.
  bool AbortParsing = false;
  TXmlBinaryCoding BinaryCoding = bcBase64;
  // Comments inside elements are dropped while parsing.
  bool SkipComments = false;
  // A load sets it to the encoding it found; a save writes in it.
  TXmlTextCoding FileEncoding = tcAnsi;
  bool FloatExponentAllowed = true;
  Longint FloatDigits = 6;
  // The prolog rules after a parse, and a required root element for a save. It also decides which
  // element and attribute names a parse takes: in strict mode only XML names (XML 1.0's NameStartChar
  // then NameChar, beyond ASCII by the character, IsXmlName); otherwise any name without a control
  // character (below 32 or 127), which keeps the lenient reading of old: a byte beyond ASCII, a digit
  // first or a sign such as "$" pass, whether or not they make an XML name.
  bool StrictProlog = false;
  AnsiString IndentText = "  ";
  // Empty elements below the top level in full (start and close tag).
  bool FullEmptyElements = false;
  // The internal text is UTF-8 (else the ANSI code page).
  bool InternalUtf8 = false;
  // The typed writers also write values equal to their default.
  bool WriteDefaultValues = true;
  TXmlOutputLayout OutputLayout = olCompact;
  // New attribute lists keep their entries sorted.
  bool SortedAttributes = false;

  TXmlNodeEvent OnNodeCreated;
  TXmlNodeEvent OnNodeParsed;
  TXmlProgressEvent OnStreamProgress;
  TNotifyEvent OnCharacterLoss;

 private:
  friend class TXmlNode;
  friend class TXmlParser;

  void CodecCharacterLoss(TObject* sender);

  // The pool of the parse that made the top-level nodes, sealed when the parse made them all: the top
  // nodes' children go with it whole, unless it is spoiled first (XmlNodePool.h).
  TXmlNodePoolRef FParsedPool;
  std::unique_ptr<TXmlNode> topNodes_;
  TXmlCodecStream* codecStream_ = nullptr;  // owned by the load or save in progress
};

}  // namespace tk
