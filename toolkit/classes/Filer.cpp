// TFiler's class record.
#include "toolkit/classes/Filer.h"

#include "toolkit/rtl/Strings.h"

namespace tk {

TK_IMPLEMENT_CLASS(TFiler, TObject)

namespace {
// Every filer streams string lists. This file is linked wherever a filer is made (its class record is
// every filer's ancestor), so it enables their streaming before the program starts.
[[maybe_unused]] const bool stringsStreaming = (TStrings::EnableStreaming(), true);
}  // namespace

}  // namespace tk
