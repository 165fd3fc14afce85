// Fuzz target: loading arbitrary bytes through either codec, then reading, writing and reloading what
// loaded. The first byte chooses the options; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlStringStream.h"

namespace {

using namespace tk;

// Reads every name, value and attribute as the application does.
void Walk(TXmlNode* node) {
  std::vector<TXmlNode*> work{node};
  while (!work.empty()) {
    TXmlNode* n = work.back();
    work.pop_back();
    (void)n->GetValueWide();
    (void)n->GetFullPath();
    for (int i = 0; i < n->AttributeCount(); ++i) (void)n->InternalToWide(n->AttributeValue(i));
    for (int i = 0; i < n->GetChildCount(); ++i) work.push_back(n->GetChild(i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const TXmlTextCoding kOutputs[] = {tcUtf8, tcAnsi, tcUtf16LE, tcUtf16BE};

  TXmlDocument doc;
  doc.InternalUtf8 = flags & 1;
  doc.StrictProlog = flags & 2;
  doc.SkipComments = flags & 4;
  doc.SortedAttributes = flags & 8;
  doc.OutputLayout = static_cast<TXmlOutputLayout>(flags >> 4 & 3);
  try {
    TXmlStringStream in(text);
    doc.LoadFromStream(&in);
  } catch (const EStreamError&) {  // EFilerError too: malformed input is expected
    return 0;
  }
  Walk(doc.TopNodes());
  if (TXmlNode* root = doc.GetRoot()) (void)root->FindNodeByAttribute("language", "id", true, "en");

  doc.FileEncoding = kOutputs[flags >> 6];
  TMemoryStream out;
  doc.SaveToStream(&out);
  TXmlDocument back;
  back.InternalUtf8 = doc.InternalUtf8;
  try {
    out.SetPosition(0);
    back.LoadFromStream(&out);
  } catch (const EStreamError&) {
  }
  return 0;
}
