// TXmlDocument: construction and options, the top-level nodes, and loading and saving through the
// buffered codec streams.
#include "xml/XmlDocument.h"

#include <memory>
#include <optional>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "xml/XmlBufferedStreams.h"
#include "xml/XmlCodecStream.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"
#include "xml/XmlStringStream.h"
#include "xml/XmlWriter.h"

namespace tk {

// Runs a document's life around one container node, topNodes_, whose children are the declaration,
// the root element and whatever else stands at the top level. A load wraps the caller's stream in
// a codec, from which the parser takes internal text; a save goes the other way, from the writer
// through the codec and a page buffer to the destination. InternalUtf8 picks the codec in both
// directions, and FileEncoding carries the encoding found by a load to the next save. codecStream_
// points at the codec just while such a call runs.
TK_IMPLEMENT_CLASS(TXmlDocument, TPersistent)

TXmlDocument::TXmlDocument() : topNodes_(std::make_unique<TXmlNode>(this)) { Clear(); }

// Clear has run in the delegated constructor, so the unnamed root is there to be named. SetName
// raises for a name with a blank in it.
TXmlDocument::TXmlDocument(const AnsiString& rootName) : TXmlDocument() { GetRoot()->SetName(rootName); }

// The top nodes' children go while the document is whole: they may go with the parse's pool.
TXmlDocument::~TXmlDocument() { topNodes_->FreeChildren(); }

void TXmlDocument::ResetDefaults() {
  BinaryCoding = bcBase64;
  SkipComments = false;
  FileEncoding = tcAnsi;
  FloatExponentAllowed = true;
  FloatDigits = 6;
  IndentText = "  ";
  FullEmptyElements = false;
  InternalUtf8 = false;
  WriteDefaultValues = true;
  OutputLayout = olCompact;
  SortedAttributes = false;
  OnNodeCreated = nullptr;
  OnNodeParsed = nullptr;
}

TXmlNode* TXmlDocument::Clear() {
  // The options go back first: with SortedAttributes off, the declaration keeps its attributes in
  // the order added, version before encoding.
  ResetDefaults();
  // Frees the old nodes, so node pointers taken from the document before are invalid from here on.
  topNodes_->Clear();
  auto* declaration = new TXmlNode(this, nkDeclaration);
  declaration->SetName("xml");
  // Must be the first child: the declared encoding is looked for at index 0 alone.
  topNodes_->AddChild(declaration);
  declaration->AddAttribute("version", "1.0");
  declaration->AddAttribute("encoding", "windows-1252");
  return topNodes_->AddNewChild(AnsiString());
}

bool TXmlDocument::IsEmpty() const {
  const TXmlNode* root = GetRoot();
  // Other top-level nodes do not count: a comment beside a blank root still leaves the document
  // empty.
  return !root || root->IsBlank();
}

void TXmlDocument::Assign(TPersistent* source) {
  if (Is<TXmlDocument>(source)) {
    auto* doc = static_cast<TXmlDocument*>(source);
    BinaryCoding = doc->BinaryCoding;
    SkipComments = doc->SkipComments;
    FileEncoding = doc->FileEncoding;
    StrictProlog = doc->StrictProlog;
    IndentText = doc->IndentText;
    FullEmptyElements = doc->FullEmptyElements;
    InternalUtf8 = doc->InternalUtf8;
    WriteDefaultValues = doc->WriteDefaultValues;
    OutputLayout = doc->OutputLayout;
    SortedAttributes = doc->SortedAttributes;
    // Copied after the options, because the copying of nodes asks this document's SortedAttributes
    // how to store their attributes.
    topNodes_->Assign(doc->topNodes_.get());
  } else if (Is<TXmlNode>(source)) {
    topNodes_->Assign(source);
  } else {
    TPersistent::Assign(source);
  }
  topNodes_->SetSubtreeDocument(this);
}

void TXmlDocument::CopyFrom(TXmlDocument* source) {
  if (source) Assign(source);
}

TXmlNode* TXmlDocument::GetRoot() const { return topNodes_->FindFirstOfKind(nkElement); }

AnsiString TXmlDocument::GetDeclaredEncoding() const {
  const TXmlNode* first = topNodes_->GetChild(0);
  if (!first || first->Kind() != nkDeclaration) return AnsiString();
  return first->GetAttributeValue("encoding");
}

void TXmlDocument::SetDeclaredEncoding(const AnsiString& name) {
  // With no declaration the current name reads as empty, so setting an empty name inserts nothing.
  if (name == GetDeclaredEncoding()) return;
  TXmlNode* declaration = topNodes_->GetChild(0);
  if (!declaration || declaration->Kind() != nkDeclaration) {
    // The node gets its document here, as InsertChild sets just the parent.
    declaration = new TXmlNode(this, nkDeclaration);
    topNodes_->InsertChild(0, declaration);
  }
  declaration->SetAttributeValue("encoding", name);
}

// ---- Events

void TXmlDocument::DoNodeCreated(TXmlNode* node) {
  if (OnNodeCreated) OnNodeCreated(this, node);
}

void TXmlDocument::DoNodeParsed(TXmlNode* node) {
  if (OnNodeParsed) OnNodeParsed(this, node);
}

void TXmlDocument::DoProgress(Int64 position) {
  if (OnStreamProgress) OnStreamProgress(this, position);
}

void TXmlDocument::DoCharacterLoss() {
  if (OnCharacterLoss) OnCharacterLoss(this);
}

// Drops the sender it is given: handlers of the document's event get the document as sender.
void TXmlDocument::CodecCharacterLoss(TObject*) { DoCharacterLoss(); }

// ---- Loading

void TXmlDocument::LoadFromStream(TStream* stream) {
  // The codec reads in blocks of its own; a page buffer in between pays only for a stream whose reads
  // are costly, not for one in memory (a resource, a string).
  std::optional<TXmlBufferedReadStream> buffer;
  TStream* source = stream;
  if (!Is<TCustomMemoryStream>(stream)) source = &buffer.emplace(stream, false);
  // Declared after the buffer, so that it is destroyed before the stream it reads from.
  std::unique_ptr<TXmlCodecStream> codec;
  if (InternalUtf8) {
    codec = std::make_unique<TXmlUtf8Stream>(source);
  } else {
    codec = std::make_unique<TXmlAnsiStream>(source);
  }
  codec->OnCharacterLoss = TNotifyEvent(this, &TXmlDocument::CodecCharacterLoss);
  // Declared after the codec, so codecStream_ is put back before the codec is destroyed, also when
  // the parse raises.
  TemporaryChange inUse(codecStream_, codec.get());
  ParseFromStream(codec.get());
  FileEncoding = codec->Encoding();
  // The ANSI codec passes UTF-8 input through byte for byte, so the text is UTF-8 already and just
  // the flag has to follow. The flag is not turned off here: a document that was UTF-8 inside
  // before loading an ANSI file had it converted by its codec.
  if (FileEncoding == tcUtf8 || IsUtf8EncodingName(GetDeclaredEncoding())) InternalUtf8 = true;
}

void TXmlDocument::LoadFromFile(const AnsiString& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

void TXmlDocument::LoadFromFile(const WideString& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

void TXmlDocument::ParseFromStream(TStream* stream) { XmlParseDocument(this, stream); }

void TXmlDocument::ParseFromString(const AnsiString& text) {
  // No codec takes part, so the steps that end LoadFromStream, setting FileEncoding and
  // InternalUtf8, do not run.
  TXmlStringStream stream(text);
  ParseFromStream(&stream);
}

// ---- Saving

void TXmlDocument::SaveToStream(TStream* stream) {
  TXmlBufferedWriteStream buffer(stream, false);
  {
    std::unique_ptr<TXmlCodecStream> codec;
    if (InternalUtf8) {
      codec = std::make_unique<TXmlUtf8Stream>(&buffer);
    } else {
      codec = std::make_unique<TXmlAnsiStream>(&buffer);
    }
    // Set while the codec is still idle, so that the whole output is in this encoding; a new codec
    // starts in tcAnsi.
    codec->SetEncoding(FileEncoding);
    codec->OnCharacterLoss = TNotifyEvent(this, &TXmlDocument::CodecCharacterLoss);
    TemporaryChange inUse(codecStream_, codec.get());
    SerializeToStream(codec.get());
  }
  // Flushed here rather than by the destructor, so that a failing destination is reported.
  buffer.Flush();
}

void TXmlDocument::SaveToFile(const AnsiString& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(&file);
}

void TXmlDocument::SaveToFile(const WideString& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(&file);
}

void TXmlDocument::SerializeToStream(TStream* stream) { XmlWriteDocument(this, stream); }

AnsiString TXmlDocument::SerializeToString() {
  TXmlStringStream stream;
  SerializeToStream(&stream);
  return stream.GetText();
}

// olCompact breaks the line here too, unlike TXmlNode::GetLineBreak, which gives nothing for it.
AnsiString TXmlDocument::GetLineBreak() const { return OutputLayout == olReadable ? "\r\n" : "\n"; }

}  // namespace tk
