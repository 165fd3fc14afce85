// The LZW decoder that fills a frame's pixels from the image data of a GIF stream.
#pragma once

namespace tk {

class TGIFSubImage;
class TStream;

// Reads the minimum code size and the data sub-blocks at the stream's position into the frame's pixels.
// Pixels the data does not reach keep the fill (the transparent index of a transparent frame, else 0);
// the stream is left after the data's terminator.
void DecodeFrame(TGIFSubImage* frame, TStream* stream);

}  // namespace tk
