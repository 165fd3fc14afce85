// The delimiters of each kind of node: the parser recognises a tag by them and the writer writes them.
#pragma once

#include <iterator>
#include <string_view>

#include "xml/XmlTypes.h"

namespace tk {

struct TXmlTag {
  std::string_view Opening;
  std::string_view Closing;
  TXmlNodeKind Kind;
};

// Compared case-sensitively; the longest opening that matches wins, and the element's "<" matches when
// nothing longer does.
inline constexpr TXmlTag XmlTags[] = {
    {"<![CDATA[", "]]>", nkCData},
    {"<!DOCTYPE", ">", nkDoctype},
    {"<!ELEMENT", ">", nkDtdElement},
    {"<!ATTLIST", ">", nkDtdAttList},
    {"<!ENTITY", ">", nkDtdEntity},
    {"<!NOTATION", ">", nkDtdNotation},
    {"<?xml-stylesheet", "?>", nkStylesheet},
    {"<?xml", "?>", nkDeclaration},
    {"<!--", "-->", nkComment},
    {"<!", ">", nkExclamation},
    {"<?", "?>", nkQuestion},
    {"<", ">", nkElement},
};
inline constexpr size_t XmlElementTag = std::size(XmlTags) - 1;
static_assert(XmlTags[XmlElementTag].Kind == nkElement);

// An element's end tag begins "</"; a DOCTYPE's internal subset stands between "[" and "]".
inline constexpr std::string_view XmlEndTagOpening = "</";
inline constexpr char XmlSubsetOpening = '[';
inline constexpr char XmlSubsetClosing = ']';

// The delimiters of `kind`; the element's for a kind written without a tag of its own (a raw tag).
constexpr const TXmlTag& XmlTagOf(TXmlNodeKind kind) {
  for (const TXmlTag& t : XmlTags)
    if (t.Kind == kind) return t;
  return XmlTags[XmlElementTag];
}

}  // namespace tk
