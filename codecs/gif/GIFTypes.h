// The GIF codec's shared vocabulary: its exception class, message texts, versions, coding choices and the
// size limits that keep a hostile file from asking for absurd allocations.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Every error the codec raises itself.
class GIFException : public EInvalidGraphic {
  TK_EXCEPTION_CLASS(GIFException)
  using EInvalidGraphic::EInvalidGraphic;
};

[[noreturn]] void RaiseGIF(std::string_view message);

enum class TGIFVersion : Byte {
  vnUnknown,  // a picture without frames
  vn87a,
  vn89a,
};
using enum TGIFVersion;

// How frames are compressed when saved.
enum class TGIFEncoding : Byte {
  ecLZW,  // a true LZW string table
  ecRLE,  // runs only, no string table
};
using enum TGIFEncoding;

// Disposal methods of the graphic control extension; 4 to 7 are stored as read.
constexpr Byte dpUnspecified = 0;
constexpr Byte dpKeep = 1;
constexpr Byte dpRestoreBackground = 2;
constexpr Byte dpRestorePrevious = 3;

// Paint options of a picture and its painters.
constexpr Word poThreaded = 0x0001;       // animations run in a painter thread
constexpr Word poTransparent = 0x0002;    // transparent frames are drawn through their masks
constexpr Word poAnimate = 0x0004;        // multi-frame pictures animate
constexpr Word poLoop = 0x0008;           // repeat as the loop count says; without it play once
constexpr Word poLoopForever = 0x0010;    // repeat forever whatever the loop count
constexpr Word poCheckCanvas = 0x0020;    // stop when the target's device context goes
constexpr Word poDirect = 0x0040;         // paint on the target instead of the picture's bitmap
constexpr Word poRestoreAtLoop = 0x0080;  // restore the background before each pass
constexpr Word poTile = 0x0100;           // tile instead of stretching
constexpr Word poDither = 0x0200;         // render dithered to the 216-colour palette
constexpr Word poAutoDither = 0x0400;     // with poDither, only on palette displays
constexpr Word DefaultDrawOptions = 0x068F;

// A frame's pixels are one byte each. A frame may claim up to 65535 x 65535 in the file; what is
// allocated is capped per frame and per picture, so that a few bytes of header cannot cost gigabytes.
constexpr Int64 MaxFramePixels = Int64{64} * 1024 * 1024;
constexpr Int64 MaxPicturePixels = Int64{256} * 1024 * 1024;

// The warning event: the object reporting, its severity (always 1) and the text.
using TGIFWarning = TMethodPtr<void(TObject* Sender, int Severity, const AnsiString& Message)>;

// Message texts.
inline constexpr std::string_view sPrematureEnd = "Premature end of data";
inline constexpr std::string_view sInvalidSignature = "Invalid GIF signature";
inline constexpr std::string_view sUnsupportedVersion = "Unsupported GIF version";
inline constexpr std::string_view sColorTableOverflow = "Color table overflow";
inline constexpr std::string_view sInvalidColorIndex = "Invalid color index";
inline constexpr std::string_view sColorTableEmpty = "Color table is empty";
inline constexpr std::string_view sImageEmpty = "Image is empty";
inline constexpr std::string_view sInvalidPixelCoordinates = "Invalid pixel coordinates";
inline constexpr std::string_view sUnknownBlockType = "Unknown GIF block type";
inline constexpr std::string_view sInvalidTrailer = "Invalid Image trailer";
inline constexpr std::string_view sExceedsScreen = "Image exceeds Logical Screen size";
inline constexpr std::string_view sWidthTooSmall = "Image width too small for contained frames";
inline constexpr std::string_view sHeightTooSmall = "Image height too small for contained frames";
inline constexpr std::string_view sImageTooLarge = "Image is too large";
inline constexpr std::string_view sScreenTooLarge = "Logical Screen size exceeds the GIF format";
inline constexpr std::string_view sCircularTable = "Circular decoder table entry";
inline constexpr std::string_view sBitBufferUnderrun = "Decoder bit buffer under-run";
inline constexpr std::string_view sColorNotInTable = "Color not in color table";
inline constexpr std::string_view sInvalidStreamOperation = "Invalid stream operation";
inline constexpr std::string_view sUnknownExtension = "Unknown extension type";
inline constexpr std::string_view sInvalidIntroducer = "Invalid extension introducer";
inline constexpr std::string_view sLabelMismatch =
    "Internal error: Extension Instance does not match Extension Label";
inline constexpr std::string_view sAppBlockSize = "Unsupported Application Extension block size";
inline constexpr std::string_view sInvalidData = "Invalid GIF data";
inline constexpr std::string_view sLoading = "Loading...";
inline constexpr std::string_view sSaving = "Saving...";

}  // namespace tk
