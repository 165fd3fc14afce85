// Where a skinned form's title elements and frame are on the screen, from its provider's title geometry,
// with the skin item or section each is painted from and the state: the lines the sample's screenshot
// check reads. One line per element:
//   PREFIX.NAME picture|mask|section|caption LEFT TOP RIGHT BOTTOM [SECTION [ITEM] STATE [half]]
// "picture" is the form's icon; "mask" a master-bitmap item ("half": half mixed with the title behind);
// "section" a section's plain colour; "caption" the title's row through the caption, with the title's section
// and the caption plate's ("CAPTION", or "-" for none).
#pragma once

#include <string>

namespace tk {
class TsSkinProvider;
}

namespace sample {

// Empty while the provider's form is not skinned.
std::string TitleReport(const std::string& prefix, tk::TsSkinProvider* provider);

}  // namespace sample
