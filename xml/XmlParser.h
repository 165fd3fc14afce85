// The XML parser: top-level nodes of a document with the prolog rules, or one node with its subtree,
// read from a stream that delivers the document's internal text.
#pragma once

namespace tk {

class TStream;
class TXmlDocument;
class TXmlNode;

extern const char* const SMissingElementName;  // "Missing element name"

// Replaces the document's top-level nodes with those read from the stream up to its end.
void XmlParseDocument(TXmlDocument* document, TStream* stream);
// Parses one node and its subtree from the stream's position into `node`.
void XmlParseNode(TXmlNode* node, TStream* stream);

}  // namespace tk
