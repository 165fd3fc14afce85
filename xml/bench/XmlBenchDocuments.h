// The XML benchmark's documents, made from fixed seeds: each in ASCII names and mostly ASCII text, and as
// its multilingual twin, whose element and attribute names and whose values are Greek, Cyrillic and
// Japanese words.
#pragma once

#include <string>

namespace xmlbench {

// The byte order mark and the declaration every document begins with.
extern const char* const kHeader;

// A catalogue of records much like real data files: attributes, nested elements, escaped text,
// comments, CR LF line breaks and indentation; about 20 MB.
std::string MakeCatalogue(bool multilingual);
// Map data, about 30 MB: points with nine attributes each, and under each point a few empty elements of
// five to seven attributes.
std::string MakeAttributeHeavy(bool multilingual);
// Records of many short attributes, about 30 MB: two to six fields each, an empty element of one
// attribute, its name of 3 to 10 characters and its value of 1 to 20: the form where a parsed document's
// own overhead (a node, a child's place, an attribute block) weighs most against the file.
std::string MakeShortAttributes(bool multilingual);
// A book of long paragraphs of running text with some inline markup and entity references; about 20 MB.
std::string MakeText(bool multilingual);
// Trees of small elements nested five to eight deep, compact; about 20 MB.
std::string MakeNested(bool multilingual);
// Documents as people write them, where text stands beside child elements, about 20 MB each:
// sections nested 20 to 200 deep, each level two short attributes and a few words before its child;
std::string MakeSections(bool multilingual);
// paragraphs of running text with inline <em> and <link ref="..."> every few words;
std::string MakeParagraphs(bool multilingual);
// rows of short text runs between inline elements, as <p>t<b>x</b>u<i>y</i>v</p>;
std::string MakeMixedRows(bool multilingual);
// the same rows with each text run in a leaf of its own, as <p><s>t</s><b>x</b>...</p>.
std::string MakeLeafRows(bool multilingual);

}  // namespace xmlbench
