// zelmo_formconv: converts a text definition to the component stream stored as the form's resource.
// Runs on the machine that builds. Usage: zelmo_formconv <definition.txt> <output.bin>
#include <cstdio>

#include "toolkit/classes/ObjectText.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/UnitRegistry.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zelmo_formconv <definition.txt> <output.bin>\n");
    return 2;
  }
  try {
    tk::TUnitScope units;
    tk::TFileStream input(tk::AnsiString(argv[1]), tk::fmOpenRead | tk::fmShareDenyWrite);
    tk::TMemoryStream output;
    tk::ObjectTextToBinary(&input, &output);
    output.SaveToFile(tk::AnsiString(argv[2]));
  } catch (const tk::Exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.Message.c_str());
    return 1;
  }
  return 0;
}
