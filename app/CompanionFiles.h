// The files the program needs beside its executable, in the order the start-up check looks for them: the
// resource library holding the busy animation, the OpenSSL libraries under the names the TLS layer loads,
// and the link hover sound. The build puts each of them in the program's output folder.
#pragma once

#include <array>

#include "net/tls/OpenSSLLibrary.h"

namespace tk {

// The resource library and the busy animation in it (a GIF resource, looked up by its name in upper case).
inline constexpr char kResourceLibraryFileName[] = "QuillorySys.DLL";
inline constexpr char kBusyAnimationName[] = "FOUNTAIN";
inline constexpr char kBusyAnimationType[] = "GIF";
// Played asynchronously by file name when the pointer moves onto a link.
inline constexpr char kHoverSoundFileName[] = "Sound.wav";

inline constexpr std::array<const char*, 4> CompanionFileNames = {
    kResourceLibraryFileName, OpenSslLibraryFiles[oslCrypto], OpenSslLibraryFiles[oslTls],
    kHoverSoundFileName};

}  // namespace tk
