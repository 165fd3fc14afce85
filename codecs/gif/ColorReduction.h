// Colour reduction for GIF frames: fixed palettes, colour lookups that map a colour to a palette index,
// error-diffusion ditherers walking rows alternately left to right and right to left, an octree
// quantizer that builds an optimised palette, and the reduction of a true-colour image to indices.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "codecs/gif/GIFColorMap.h"
#include "toolkit/imaging/ImageBuffer.h"

namespace tk {

// How true-colour sources are reduced to at most 256 colours.
enum class TReductionMethod : Byte {
  rdNone,             // exact colours: the result keeps them all
  rdWindows20,        // the system's 20 static colours
  rdWindowsHalftone,  // the system's halftone palette (given by the caller)
  rdWindowsGray,      // 4 greys
  rdMonochrome,       // black and white
  rdGrayScale,        // 256 greys
  rdNetscape,         // the 216-colour cube
  rdQuantize,         // octree-optimised, 2^QuantizeBits colours
  rdQuantizeWindows,  // octree-optimised 236 colours between the 20 system colours
  rdPalette,          // a given palette
};
using enum TReductionMethod;

enum class TDitherMethod : Byte {
  dtNearest,         // no error diffusion
  dtFloydSteinberg,  // 16ths over two rows
  dtStucki,          // 42nds over three rows
  dtSierra,          // 32nds over three rows
  dtJarvis,          // 48ths over three rows (Jarvis-Judice-Ninke)
  dtStevensonArce,   // 200ths over four rows
  dtBurkes,          // 32nds over two rows
};
using enum TDitherMethod;

// The fixed palettes.
std::vector<TGIFColor> NetscapePalette();  // 216: entry (r x 6 + g) x 6 + b is (51r, 51g, 51b)
std::vector<TGIFColor> GrayPalette();      // 256
std::vector<TGIFColor> BlackWhitePalette();
std::vector<TGIFColor> SystemGrayPalette();  // 0, 128, 192, 255
std::vector<TGIFColor> Windows20Palette();   // the system's static colours, 10 dark then 10 light

class TColorLookup {
 public:
  explicit TColorLookup(int count) : ColorCount(count) {}
  virtual ~TColorLookup() = default;
  // The palette index for (r, g, b), with the palette's colour in `chosen`.
  virtual Byte MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) = 0;
  int ColorCount;
};

// Any palette: a 5-5-5 inverse table filled lazily by the nearest entry (smallest sum of absolute
// differences, the earlier entry on a tie).
class TFastColorLookup : public TColorLookup {
 public:
  explicit TFastColorLookup(std::span<const TGIFColor> palette);
  Byte MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) override;

 private:
  std::vector<TGIFColor> FEntries;
  std::vector<short> FInverse;
};

// Any palette, searched for every colour (smallest squared distance).
class TSlowColorLookup : public TColorLookup {
 public:
  explicit TSlowColorLookup(std::span<const TGIFColor> palette);
  Byte MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) override;

 private:
  std::vector<TGIFColor> FEntries;
};

class TNetscapeColorLookup : public TColorLookup {
 public:
  TNetscapeColorLookup() : TColorLookup(216) {}
  Byte MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) override;
};

class TGrayScaleLookup : public TColorLookup {
 public:
  TGrayScaleLookup() : TColorLookup(256) {}
  Byte MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) override;
};

class TMonochromeLookup : public TColorLookup {
 public:
  TMonochromeLookup() : TColorLookup(2) {}
  Byte MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) override;
};

// Walks rows alternately left to right and right to left; the base maps each colour as it is.
class TDitherEngine {
 public:
  TDitherEngine(int rowWidth, TColorLookup* lookup) : ColorMapper(lookup), RowWidth(rowWidth) {}
  virtual ~TDitherEngine() = default;
  virtual Byte DitherPixel(Byte r, Byte g, Byte b, TGIFColor& chosen);
  virtual void NextRow();

  TColorLookup* ColorMapper;  // borrowed
  int RowWidth;
  int Step = 1;
  int Position = 0;
};

// Error diffusion: the error of each pixel spreads to pixels ahead in its row and in the rows below, as
// a table of weights over a divisor says; positions are mirrored when a row is walked to the left.
class TErrorDiffusionDitherer : public TDitherEngine {
 public:
  struct TWeight {
    int Row, Column, Weight;
  };
  TErrorDiffusionDitherer(int rowWidth, TColorLookup* lookup, int divisor, std::vector<TWeight> weights);
  Byte DitherPixel(Byte r, Byte g, Byte b, TGIFColor& chosen) override;
  void NextRow() override;

 private:
  int FDivisor;
  std::vector<TWeight> FWeights;
  int FPad = 0;
  // FRows[row][channel][column + pad]
  std::vector<std::array<std::vector<int>, 3>> FRows;
};

class TFloydSteinbergDitherer : public TErrorDiffusionDitherer {
 public:
  TFloydSteinbergDitherer(int rowWidth, TColorLookup* lookup);
};
class TStuckiDitherer : public TErrorDiffusionDitherer {
 public:
  TStuckiDitherer(int rowWidth, TColorLookup* lookup);
};
class TSierraDitherer : public TErrorDiffusionDitherer {
 public:
  TSierraDitherer(int rowWidth, TColorLookup* lookup);
};
class TJaJuNiDitherer : public TErrorDiffusionDitherer {
 public:
  TJaJuNiDitherer(int rowWidth, TColorLookup* lookup);
};
class TSteveArcheDitherer : public TErrorDiffusionDitherer {
 public:
  TSteveArcheDitherer(int rowWidth, TColorLookup* lookup);
};
class TBurkesDitherer : public TErrorDiffusionDitherer {
 public:
  TBurkesDitherer(int rowWidth, TColorLookup* lookup);
};

std::unique_ptr<TDitherEngine> MakeDitherer(TDitherMethod method, int rowWidth, TColorLookup* lookup);

// The octree quantizer: colours go down a tree of depth `colorBits`; whenever there are more leaves
// than wanted, the deepest reducible node is merged into a leaf.
class TColorQuantizer {
 public:
  TColorQuantizer(int maxColors, int colorBits);
  ~TColorQuantizer();
  TColorQuantizer(const TColorQuantizer&) = delete;
  TColorQuantizer& operator=(const TColorQuantizer&) = delete;

  void AddColor(Byte r, Byte g, Byte b);
  void AddImage(const TImageBuffer& image);
  // The leaves' average colours, depth first; returns how many.
  int FillColorTable(std::vector<TGIFColor>& table) const;
  int Leaves() const { return FLeaves; }

 private:
  struct TOctreeNode;
  void Insert(std::unique_ptr<TOctreeNode>& slot, Byte r, Byte g, Byte b, int level);
  void MergeDeepest();

  std::unique_ptr<TOctreeNode> FRoot;
  int FLeaves = 0;
  std::array<TOctreeNode*, 9> FReducible{};
  int FTargetColors;
  int FTreeDepth;
};

// A palette of `colors` entries from the octree of the image (black beyond its leaves); with
// `withSystemColors` 236 colours between the first and last ten of the system's 20.
std::vector<TGIFColor> QuantizedPalette(const TImageBuffer& image, int colors, int colorBits,
                                        bool withSystemColors);

// Reduces an opaque true-colour image to palette indices. `given` is the palette of rdPalette and of
// rdWindowsHalftone. False (nothing made) for rdNone, for a method without a palette and for an unknown
// dither method.
bool ReduceToIndices(const TImageBuffer& image, TReductionMethod method, TDitherMethod dither,
                     int quantizeBits, std::span<const TGIFColor> given, std::vector<TGIFColor>& palette,
                     std::vector<Byte>& indices);

// The index a dithered rendering stores under transparent pixels: the 216-colour cube's nearest entry of
// the transparent colour, never past the cube.
Byte DitherFillIndex(const TGIFColor& transparent);

}  // namespace tk
