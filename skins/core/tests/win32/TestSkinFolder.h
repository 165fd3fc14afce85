// Where the generator put the test skins, for the tests that load them: the one definition is
// GeneratedSkins.h, which a test may include beside this header.
#pragma once

#include "skins/core/tests/win32/GeneratedSkins.h"
