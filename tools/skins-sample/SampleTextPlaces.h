// Where the main form's static texts stand on the screen, each as its style aligns it. One line a static:
//   text NAME left|centre|right   the side its letters lean to: the gaps between them and the static's
//                                 edges (about equal: centre)
//   text NAME blank               no letters seen
#pragma once

#include <string>
#include <vector>

#include "tools/skins-sample/SampleWindow.h"

namespace sample {

// The line of each of the main form's text statics among `windows`: the left-aligned, right-aligned and
// centred one.
std::string TextPlacesReport(const std::vector<TSampleWindow>& windows);

}  // namespace sample
