// Documents written to RTF and read from it as the link tests want them: links' targets in string tags.
#pragma once

#include <string>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/formats/tests/RPFTestData.h"

namespace tk::test {

// The document (or its selection) as RTF at 15 twips a pixel.
inline std::string RTFOf(TCustomRPData* d, bool selectionOnly = false) {
  TMemoryStream s;
  if (!WriteRTF(d, &s, WideString(), 15, nullptr, nullptr, nullptr, nullptr, nullptr, 0, clWindow,
                selectionOnly))
    return "<failed>";
  return Bytes(s);
}

// A document with string tags made of RTF: the read's result.
inline TRPRTFResult ReadLinkDocument(TRPFFixture& g, const std::string& rtf) {
  g.Doc->Options.Include(rpoTagsArePChars);
  TRPRTFReaderProperties props;
  TMemoryStream s;
  SetStream(s, rtf);
  int index = 0;
  return props.InsertRTFFromStream(&s, g.Doc.get(), index);
}

}  // namespace tk::test
