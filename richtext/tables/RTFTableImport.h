// The builder that turns an RTF import's table events into table items; registered with the import at the
// tables' start-up.
#pragma once

#include <memory>

#include "richtext/formats/RTFTableImport.h"

namespace tk {

std::unique_ptr<TRPRTFTableBuilder> MakeRTFTableBuilder(TRPRTFImportHost& host);

}  // namespace tk
