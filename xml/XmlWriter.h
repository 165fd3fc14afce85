// The XML writer: a node with its subtree, or a document's top-level nodes, as text in the document's
// layout, written to a stream that takes internal text.
#pragma once

namespace tk {

class TStream;
class TXmlDocument;
class TXmlNode;

void XmlWriteNode(TXmlNode* node, TStream* stream);
void XmlWriteDocument(TXmlDocument* document, TStream* stream);

}  // namespace tk
