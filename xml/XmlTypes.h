// The XML library's shared enumerations, event types and limits.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Events.h"

namespace tk {

class TXmlNode;

// The kind of a node. The values are stored and compared as bytes.
enum TXmlNodeKind : Byte {
  nkElement,
  nkComment,
  nkCData,
  nkDeclaration,
  nkStylesheet,
  nkDoctype,
  nkDtdElement,
  nkDtdAttList,
  nkDtdEntity,
  nkDtdNotation,
  nkExclamation,
  nkQuestion,
  nkCharData,
  nkRawTag,
};

// The external encoding of a document's bytes.
enum TXmlTextCoding : Byte {
  tcAnsi,
  tcUcs4BE,
  tcUcs4LE,
  tcUcs4Order2143,
  tcUcs4Order3412,
  tcUcs2BE,
  tcUcs2LE,
  tcUtf8,
  tcUtf16BE,
  tcUtf16LE,
  tcEbcdic,
};

// The internal form a node's text was in when it left its document.
enum class TXmlTextForm : Byte {
  None,  // never in a document: the defaults without document hold
  Ansi,  // the ANSI code page
  Utf8,
};

// Line breaks and indentation of written text. Any value from olLinefeed up counts as olLinefeed.
enum TXmlOutputLayout : Byte { olReadable, olCompact, olLinefeed };

enum TXmlBinaryCoding : Byte { bcHex, bcBase64 };

using TXmlNodeEvent = TMethodPtr<void(TObject* Sender, TXmlNode* Node)>;
using TXmlProgressEvent = TMethodPtr<void(TObject* Sender, Int64 Position)>;

// No real document nests this deep; the parser refuses deeper input so that every walk over a parsed
// tree stays far from the limits of a thread's stack.
constexpr int XmlMaxDepth = 4096;

}  // namespace tk
