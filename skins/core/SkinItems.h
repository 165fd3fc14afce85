// An image item of a skin's text made into the model's record once its image is known: the rectangle must
// lie inside the image and the margins within one state image, so that no painter reads outside it.
#pragma once

#include <optional>

#include "skins/core/SkinData.h"
#include "skins/core/SkinImageValue.h"

namespace tk {

// The record of `value` over an image (the item's own, or the master bitmap) of `width` x `height`; none
// for a rectangle that is empty or leaves the image, as for a missing image. Each margin is clamped to 0..
// the state image's size on its side, the common BorderWidth to 0..the smaller of the two.
std::optional<TsMaskData> MakeMaskData(const TSkinImageValue& value, Longint width, Longint height);

}  // namespace tk
