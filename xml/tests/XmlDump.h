// A canonical text of a node tree for comparisons: one line per node with its kind, name, decoded
// attributes and decoded value, indented by depth; texts in UTF-8 whatever the document's internal form.
#pragma once

#include <string>

#include "toolkit/rtl/WideConvert.h"
#include "xml/XmlNode.h"

namespace testsupport {

inline std::string Neutral(const tk::TXmlNode* node, const std::string& text) {
  return tk::UTF8Encode(node->InternalToWide(text));
}

inline void DumpNode(const tk::TXmlNode* node, int depth, std::string& out) {
  static const char* const kKinds[] = {
      "element",     "comment",    "cdata",        "declaration", "stylesheet", "doctype", "dtd-element",
      "dtd-attlist", "dtd-entity", "dtd-notation", "exclamation", "question",   "text",    "raw"};
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + kKinds[node->Kind()] + " " +
         Neutral(node, node->Name());
  for (int i = 0; i < node->AttributeCount(); ++i)
    out += " " + Neutral(node, node->AttributeName(i)) + "=[" + Neutral(node, node->AttributeValue(i)) + "]";
  const bool raw = node->Kind() == tk::nkComment || node->Kind() == tk::nkCData;
  out += " {" + Neutral(node, raw ? node->Value() : node->GetValueText()) + "}\n";
  for (int i = 0; i < node->GetChildCount(); ++i) DumpNode(node->GetChild(i), depth + 1, out);
}

inline std::string Dump(const tk::TXmlNode* node) {
  std::string out;
  DumpNode(node, 0, out);
  return out;
}

}  // namespace testsupport
