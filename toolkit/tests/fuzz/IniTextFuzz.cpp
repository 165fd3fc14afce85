// Fuzz target: INI text. A memory INI file is filled from the input's lines, and every section, key and
// value is read back through each reader; the text it writes must fill a second file the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "toolkit/classes/MemIniFile.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Strings.h"

using namespace tk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  TStringList lines;
  lines.SetText(AnsiString(reinterpret_cast<const char*>(data) + 1, size - 1));
  TMemIniFile ini("", &lines, data[0] & 1);
  TStringList sections;
  ini.ReadSections(&sections);
  for (int s = 0; s < sections.Count(); ++s) {
    const AnsiString section = sections.Strings(s);
    (void)ini.SectionExists(section);
    TStringList keys, values;
    ini.ReadSection(section, &keys);
    ini.ReadSectionValues(section, &values);
    for (int k = 0; k < keys.Count(); ++k) {
      const AnsiString key = keys.Strings(k);
      (void)ini.ReadString(section, key, "");
      (void)ini.ReadInteger(section, key, 0);
      (void)ini.ReadBool(section, key, false);
      (void)ini.ValueExists(section, key);
    }
  }
  TStringList written;
  ini.GetStrings(&written);
  TMemIniFile again("", &written, data[0] & 1);
  TStringList rewritten;
  again.GetStrings(&rewritten);
  if (rewritten.Text() != written.Text()) std::abort();
  return 0;
}
