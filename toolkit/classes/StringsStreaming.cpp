// String lists in component streams: the lines as the defined property "Strings". Defined here, beside
// the reader and writer, so that the RTL's string lists need nothing of the streaming layer; the filer
// enables it (Filer.cpp).
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

void TStrings::EnableStreaming() { FDefineLines = &TStrings::DefineLines; }

void TStrings::DefineLines(TFiler* filer) {
  bool hasData = Count() > 0;
  if (TPersistent* ancestor = filer->Ancestor(); Is<TStrings>(ancestor))
    hasData = !Equals(static_cast<TStrings*>(ancestor));
  filer->DefineProperty("Strings", TReaderProc(this, &TStrings::ReadData),
                        TWriterProc(this, &TStrings::WriteData), hasData);
}

void TStrings::ReadData(TReader* reader) {
  reader->ReadListBegin();
  {
    BeginUpdate();
    ScopeGuard end([&] { EndUpdate(); });
    Clear();
    while (!reader->EndOfList()) Add(reader->ReadString());
  }
  reader->ReadListEnd();
}

void TStrings::WriteData(TWriter* writer) {
  writer->WriteListBegin();
  for (int i = 0; i < Count(); ++i) writer->WriteString(Strings(i));
  writer->WriteListEnd();
}

}  // namespace tk
