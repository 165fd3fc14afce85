// Fuzz target: loading arbitrary bytes through either codec, then reading, writing and reloading what
// loaded, and reading a node taken out of it after it is freed. The first byte chooses the options; the
// rest is the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlStringStream.h"

namespace {

using namespace tk;

// The typed readers of an attribute and a child of that name: they return their default for anything
// that does not convert, never raise.
void ReadTyped(TXmlNode* n, const AnsiString& name) {
  (void)n->ReadAttributeBool(name, false);
  (void)n->ReadAttributeDateTime(name, 0);
  (void)n->ReadAttributeInteger(name, 0);
  (void)n->ReadAttributeInt64(name, 0);
  (void)n->ReadAttributeString(name, "");
  (void)n->ReadChildBool(name, false);
  (void)n->ReadChildDateTime(name, 0);
  (void)n->ReadChildFloat(name, 0);
  (void)n->ReadChildInt64(name, 0);
  (void)n->ReadChildInteger(name, 0);
  (void)n->ReadChildString(name, "");
  (void)n->ReadChildWideString(name, u"");
}

// The node's value read as each type, and as binary data, which raises EFilerError on a bad length.
void ReadValues(TXmlNode* n) {
  (void)n->GetValueAsBool(false);
  (void)n->GetValueAsDateTime(0);
  (void)n->GetValueAsFloat(0);
  (void)n->GetValueAsInt64(0);
  (void)n->GetValueAsInteger(0);
  try {
    const int size = n->GetBinaryDataSize();
    if (size >= 0 && size <= (1 << 20)) {
      std::vector<char> buffer(static_cast<size_t>(size) + 1);
      n->ReadBinaryData(buffer.data(), size);
    }
  } catch (const EFilerError&) {
  }
}

// Reads every name, value and attribute as the application does, and through every typed reader.
void Walk(TXmlNode* node) {
  std::vector<TXmlNode*> work{node};
  while (!work.empty()) {
    TXmlNode* n = work.back();
    work.pop_back();
    (void)n->GetValueWide();
    (void)n->GetFullPath();
    for (int i = 0; i < n->AttributeCount(); ++i) {
      (void)n->InternalToWide(n->AttributeValue(i));
      ReadTyped(n, n->AttributeName(i));
    }
    ReadValues(n);
    for (int i = 0; i < n->GetChildCount(); ++i) {
      work.push_back(n->GetChild(i));
      ReadTyped(n, n->GetChild(i)->Name());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const TXmlTextCoding kOutputs[] = {tcUtf8, tcAnsi, tcUtf16LE, tcUtf16BE};

  auto doc = std::make_unique<TXmlDocument>();
  doc->InternalUtf8 = flags & 1;
  doc->StrictProlog = flags & 2;
  doc->SkipComments = flags & 4;
  doc->SortedAttributes = flags & 8;
  doc->OutputLayout = static_cast<TXmlOutputLayout>(flags >> 4 & 3);
  try {
    TXmlStringStream in(text);
    doc->LoadFromStream(&in);
  } catch (const EStreamError&) {  // EFilerError too: malformed input is expected
    return 0;
  }
  Walk(doc->TopNodes());
  TXmlNode* root = doc->GetRoot();
  if (root) (void)root->FindNodeByAttribute("language", "id", true, "en");
  // Files of an odd length leave a node of theirs outside the document, which is freed first: the node
  // must keep what it reads.
  std::unique_ptr<TXmlNode> kept;
  if (root && root->GetChildCount() > 0 && text.size() % 2) kept.reset(root->ExtractChild(root->GetChild(0)));

  doc->FileEncoding = kOutputs[flags >> 6];
  TMemoryStream out;
  doc->SaveToStream(&out);
  TXmlDocument back;
  back.InternalUtf8 = doc->InternalUtf8;
  try {
    out.SetPosition(0);
    back.LoadFromStream(&out);
  } catch (const EStreamError&) {
  }
  doc.reset();
  if (kept) {
    Walk(kept.get());
    (void)kept->SerializeToString();
  }
  return 0;
}
