// The skin engine's constants and the values its start-up fixes: the scroll bars' arrow width, what a
// window without a parent reports as its background (the command message's number is SkinCommands.h's).
#pragma once

#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/base/Types.h"

namespace tk {

// The scroll bars' arrow width, SM_CXHSCROLL once start-up has read it.
extern int ScrollArrowWidth;
// The pixel value the image painters treat as transparent.
inline constexpr int TransparentColorValue = 0xFF00FF;
// The background of a window without a parent, and the argument that tells a painter nothing lies behind.
extern const TsBackgroundCache EmptyBackgroundCache;

void InitSkinConstants();
void InitSkinCommandMessage();

}  // namespace tk
