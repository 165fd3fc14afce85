// RTF text imported into a document as the tests and benchmarks read office files.
#pragma once

#include <string>

#include "richtext/formats/RTFReaderProperties.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {

// RTF text imported at the start of doc, adding the styles it needs as an office file wants them;
// ignoreTables reads the tables as paragraphs.
inline TRPRTFResult ImportRtfText(const std::string& rtf, TCustomRPData* doc, bool ignoreTables = false) {
  TRPRTFReaderProperties props;
  props.ParaStyleMode = rprsAddIfNeeded;
  props.TextStyleMode = rprsAddIfNeeded;
  props.UnicodeMode = rpruMixed;
  props.IgnoreTables = ignoreTables;
  TMemoryStream s;
  s.Write(rtf.data(), static_cast<Longint>(rtf.size()));
  s.SetPosition(0);
  int index = 0;
  return props.InsertRTFFromStream(&s, doc, index);
}

}  // namespace tk::test
