// What a GIF picture keeps for drawing (its frames' palettes and renderings, reset in one place), how its
// painters restore the background, and true-colour bitmaps reduced to palettes. Frames render to 8-bit
// bitmaps with their palette, reused as the picture's bitmap when the frame covers the screen and made
// from rows a painter's thread rendered ahead; bitmaps converted into frames go through the reduction and
// are the frames' renderings.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "codecs/gif/tests/GIFTestSupport.h"
#include "codecs/gif/win32/GIFFrameBitmap.h"
#include "codecs/gif/win32/GIFImage.h"
#include "codecs/gif/win32/GIFPalettes.h"
#include "codecs/gif/win32/GIFReduction.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/graphics/Palette.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

using namespace tk;
using namespace gif_test;
using controlstest::PumpUntil;

namespace {

TOwned<TGIFImage> Load(const Bytes& bytes) {
  auto gif = Own(Create<TGIFImage>());
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  s.SetPosition(0);
  gif->LoadFromStream(&s);
  return gif;
}

// One 2 x 1 frame of red then lime in a local table, and no global table.
Bytes LocalTableOnly() {
  TBytes t = Header(2, 1, 0);
  t.Add(Descriptor(0, 0, 2, 1, 0x80).b);
  t << 255 << 0 << 0 << 0 << 255 << 0;
  t.Add(CodeStream(2, {{4, 3}, {0, 3}, {1, 3}, {5, 3}}));
  t << 0x3B;
  return t.b;
}

// A 4 x 4 screen with a global table of black and grey 1, and 1 x 1 frames of index 1 at (0, 0) and
// (1, 1).
Bytes TwoDots() {
  TBytes t = Header(4, 4, 1);
  for (int at : {0, 1}) {
    t.Add(Descriptor(at, at, 1, 1).b);
    t.Add(CodeStream(2, {{4, 3}, {1, 3}, {5, 3}}));
  }
  t << 0x3B;
  return t.b;
}

TOwned<TBitmap> Bitmap24(int w, int h, TColor fill) {
  auto bitmap = Own(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(w, h);
  bitmap->Canvas()->Brush()->SetColor(fill);
  bitmap->Canvas()->FillRect({0, 0, w, h});
  return bitmap;
}

// The "Rendering..." reports a picture makes and the frames its painters paint, with the threads they
// come on.
struct TRenderReports {
  int renderings = 0;
  std::vector<DWORD> threads;
  void Progress(TObject*, TProgressStage stage, Byte, bool, const TRect&, const AnsiString& msg) {
    if (msg != "Rendering...") return;
    renderings += stage == psStarting;
    threads.push_back(GetCurrentThreadId());
  }
  void FramePainted(TObject*) { threads.push_back(GetCurrentThreadId()); }
};

PALETTEENTRY PaletteEntry(HPALETTE palette, int index) {
  PALETTEENTRY entry{};
  GetPaletteEntries(palette, static_cast<UINT>(index), 1, &entry);
  return entry;
}

TColor EntryColor(const PALETTEENTRY& e) { return static_cast<TColor>(RGB(e.peRed, e.peGreen, e.peBlue)); }

struct TChangeCount {
  int count = 0;
  void Changed(TObject*) { ++count; }
};

}  // namespace

TEST(GIFPictureCaches, ResetMovesALoneFramesTableToTheGlobalOneAndDropsRenderings) {
  auto gif = Load(LocalTableOnly());
  TGIFSubImage* frame = gif->Frames->Frame(0);
  ASSERT_NE(FrameBitmap(frame), nullptr);
  ASSERT_NE(GetFramePalette(frame), nullptr);
  gif->ResetDrawingCaches();
  EXPECT_FALSE(HasRenderedBitmap(frame));
  EXPECT_EQ(frame->ColorTable->Count, 0);
  ASSERT_EQ(gif->GlobalColorTable()->Count, 2);
  EXPECT_EQ(gif->GlobalColorTable()->ColorAt(1), 0x00FF00u);
  // The frame shows the same colours through the global table.
  auto target = Bitmap24(2, 1, clBlue);
  target->Canvas()->StretchDraw({0, 0, 2, 1}, gif.get());
  EXPECT_EQ(target->Canvas()->Pixel(0, 0), 0x0000FF);
  EXPECT_EQ(target->Canvas()->Pixel(1, 0), 0x00FF00);
  // With a global table, or more than one frame, the tables stay where they are.
  auto two = Load(TwoDots());
  two->ResetDrawingCaches();
  EXPECT_EQ(two->GlobalColorTable()->Count, 2);
}

TEST(GIFPictureCaches, FramePalettesAreKeptAndReplacingOneDropsTheRendering) {
  auto gif = Load(LocalTableOnly());
  gif->SetDrawOptions(poTransparent);  // no dithering
  TGIFSubImage* frame = gif->Frames->Frame(0);
  HPALETTE palette = GetFramePalette(frame);
  EXPECT_EQ(GetFramePalette(frame), palette);
  const auto colors = PaletteColors(palette);
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_EQ(colors[0].rgbRed, 255);
  EXPECT_EQ(colors[1].rgbGreen, 255);

  ASSERT_NE(FrameBitmap(frame), nullptr);
  TChangeCount changes;
  gif->OnChange = TNotifyEvent(&changes, &TChangeCount::Changed);
  gif->SetPaletteModified(false);
  HPALETTE grey = CreateGreyPalette();
  SetFramePalette(frame, grey);
  EXPECT_FALSE(HasRenderedBitmap(frame));
  EXPECT_TRUE(gif->PaletteModified());
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(GetFramePalette(frame), grey);
  SetFramePalette(frame, grey);  // the same palette: nothing happens
  EXPECT_EQ(changes.count, 1);
  SetFramePalette(frame, nullptr);
  gif->OnChange = nullptr;

  // A dithering picture's frames take the 216-colour cube; a frame without a table the picture's palette.
  gif->SetDrawOptions(poTransparent | poDither);
  EXPECT_EQ(PaletteColors(GetFramePalette(gif->Frames->Frame(0))).size(), 216u);
  auto two = Load(TwoDots());
  two->SetDrawOptions(poTransparent);
  EXPECT_EQ(GetFramePalette(two->Frames->Frame(1)), two->Palette());
}

TEST(GIFPicturePainting, DirectFramesKeepTheCanvasWhileRestoringOnesPutTheBackgroundBack) {
  struct TCase {
    Word options;
    TColor outside;  // a pixel no frame covers, after the animation
  } cases[] = {
      {poAnimate | poDirect, clBlue},                                    // frames drawn over the canvas
      {poAnimate | poDirect | poRestoreAtLoop, clYellow},                // the background colour
      {poAnimate | poDirect | poRestoreAtLoop | poTransparent, clBlue},  // what lay under the target
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.options);
    auto gif = Load(TwoDots());
    gif->BackgroundFill = clYellow;
    gif->SetDrawOptions(c.options);
    auto target = Bitmap24(4, 4, clBlue);
    // Without poThreaded the painter plays both frames inside Draw.
    target->Canvas()->StretchDraw({0, 0, 4, 4}, gif.get());
    EXPECT_EQ(target->Canvas()->Pixel(3, 3), c.outside);
    EXPECT_EQ(target->Canvas()->Pixel(1, 1), 0x010101);
  }
}

TEST(GIFReduceToPalette, EachMethodGivesItsPaletteOrNothing) {
  auto source = Bitmap24(4, 2, RGB(24, 100, 255));
  source->Canvas()->SetPixel(1, 0, RGB(200, 200, 200));
  HPALETTE none = nullptr;
  struct TCase {
    TReductionMethod method;
    TDitherMethod dither;
    TPixelFormat format;  // pfDevice: empty
    TColor first;         // pixel (0, 0) after the reduction
  } cases[] = {
      {rdNone, dtNearest, pf24bit, RGB(24, 100, 255)},
      {rdNetscape, dtNearest, pf8bit, RGB(0, 102, 255)},
      {rdMonochrome, dtNearest, pf8bit, RGB(0, 0, 0)},
      {rdGrayScale, dtFloydSteinberg, pf8bit, RGB(94, 94, 94)},
      {rdPalette, dtNearest, pfDevice, 0},                       // no palette given
      {rdNetscape, static_cast<TDitherMethod>(7), pfDevice, 0},  // no such ditherer
      {static_cast<TReductionMethod>(10), dtNearest, pfDevice, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.method) << "/" << int(c.dither));
    auto result = ReduceToPalette(source.get(), c.method, c.dither, 8, none);
    if (c.format == pfDevice) {
      EXPECT_TRUE(result->Empty());
      continue;
    }
    ASSERT_EQ(result->Width(), 4);
    EXPECT_EQ(result->PixelFormat(), c.format);
    EXPECT_EQ(result->Canvas()->Pixel(0, 0), c.first);
  }
  // The halftone palette's colours, and an 8-colour picture quantized keeps its colours exactly.
  TPaletteHandle halftone(SystemHalftonePalette());
  const auto halftoneColors = PaletteColors(halftone.Get());
  ASSERT_GT(halftoneColors.size(), 16u);
  auto reduced = ReduceToPalette(source.get(), rdWindowsHalftone, dtNearest, 8, nullptr);
  const TColor shown = reduced->Canvas()->Pixel(2, 1);
  bool inPalette = false;
  for (const TDibColor& q : halftoneColors)
    inPalette = inPalette || static_cast<TColor>(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue)) == shown;
  EXPECT_TRUE(inPalette);
  auto quantized = ReduceToPalette(source.get(), rdQuantize, dtNearest, 8, nullptr);
  EXPECT_EQ(quantized->Canvas()->Pixel(0, 0), RGB(24, 100, 255));
  EXPECT_EQ(quantized->Canvas()->Pixel(1, 0), RGB(200, 200, 200));
}

TEST(GIFReduceToPalette, QuantizedPalettesOfBitmapsHoldTheirColoursAndTheSystemOnes) {
  auto source = Bitmap24(3, 1, RGB(10, 20, 30));
  source->Canvas()->SetPixel(1, 0, RGB(250, 0, 0));
  TPaletteHandle plain(QuantizedPaletteOf(source.get(), 16, 8, false));
  const auto colors = PaletteColors(plain.Get());
  ASSERT_EQ(colors.size(), 16u);
  int found = 0;
  for (const TDibColor& q : colors)
    found += (q.rgbRed == 10 && q.rgbGreen == 20 && q.rgbBlue == 30) ||
             (q.rgbRed == 250 && q.rgbGreen == 0 && q.rgbBlue == 0);
  EXPECT_EQ(found, 2);
  TPaletteHandle withSystem(QuantizedPaletteOf(source.get(), 256, 8, true));
  const auto all = PaletteColors(withSystem.Get());
  ASSERT_EQ(all.size(), 256u);
  const auto system = PaletteColors(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
  ASSERT_EQ(system.size(), 20u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(all[i].rgbRed, system[i].rgbRed) << i;
    EXPECT_EQ(all[246 + i].rgbBlue, system[10 + i].rgbBlue) << i;
  }
}

TEST(GIFRenderedBitmaps, FramesRenderToEightBitsWithTheirPalette) {
  struct TCase {
    const char* name;
    Word options;
    TColor entry0, entry1;  // the bitmap's first palette entries
  } cases[] = {
      {"plain: the frame's table", poTransparent, clRed, clLime},
      // Cube entry (r x 6 + g) x 6 + b is (51r, 51g, 51b): entry 0 black, entry 1 a dark blue.
      {"dithered: the 216-colour cube", poTransparent | poDither, 0, RGB(0, 0, 51)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto gif = Load(LocalTableOnly());
    gif->SetDrawOptions(c.options);
    TBitmap* bitmap = FrameBitmap(gif->Frames->Frame(0));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
    ASSERT_NE(bitmap->Palette(), nullptr);
    EXPECT_EQ(EntryColor(PaletteEntry(bitmap->Palette(), 0)), c.entry0);
    EXPECT_EQ(EntryColor(PaletteEntry(bitmap->Palette(), 1)), c.entry1);
    // Pure red and lime are in both palettes.
    EXPECT_EQ(bitmap->Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(bitmap->Canvas()->Pixel(1, 0), clLime);
  }
}

TEST(GIFRenderedBitmaps, ThePictureBitmapOfAFrameCoveringTheScreenIsItsRendering) {
  auto gif = Load(LocalTableOnly());
  gif->SetDrawOptions(poTransparent);
  TRenderReports reports;
  gif->OnProgress = TProgressEvent(&reports, &TRenderReports::Progress);
  TBitmap* rendered = FrameBitmap(gif->Frames->Frame(0));
  ASSERT_NE(rendered, nullptr);
  ASSERT_EQ(reports.renderings, 1);
  TBitmap* picture = gif->PictureBitmap();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(reports.renderings, 1);  // not rendered again
  EXPECT_NE(picture, rendered);      // a copy: the picture's bitmap is also the animation's buffer
  EXPECT_EQ(picture->PixelFormat(), pf8bit);
  EXPECT_EQ(picture->Width(), 2);
  EXPECT_EQ(picture->Canvas()->Pixel(0, 0), clRed);
  EXPECT_EQ(picture->Canvas()->Pixel(1, 0), clLime);
  // A picture copied into a bitmap is the same.
  TBitmap copy;
  copy.Assign(gif.get());
  EXPECT_EQ(copy.Canvas()->Pixel(1, 0), clLime);
  gif->OnProgress = nullptr;
}

TEST(GIFRenderedBitmaps, RowsRenderedOnAnotherThreadAreInstalledOnTheMainOne) {
  for (const bool dither : {false, true}) {
    SCOPED_TRACE(dither);
    auto gif = Load(LocalTableOnly());
    gif->SetDrawOptions(dither ? Word(poTransparent | poDither) : Word(poTransparent));
    TGIFSubImage* frame = gif->Frames->Frame(0);
    TRenderReports reports;
    gif->OnProgress = TProgressEvent(&reports, &TRenderReports::Progress);
    TFrameRendering made, wrongKind;
    std::thread painter([&] {
      made = RenderFrameIndices(frame, dither);
      wrongKind = RenderFrameIndices(frame, !dither);
    });
    painter.join();
    EXPECT_FALSE(HasRenderedBitmap(frame));
    // Rows made for the other way of rendering are not taken.
    EXPECT_FALSE(InstallPreparedRendering(frame, wrongKind));
    EXPECT_FALSE(HasRenderedBitmap(frame));
    ASSERT_TRUE(InstallPreparedRendering(frame, made));
    ASSERT_TRUE(HasRenderedBitmap(frame));
    TBitmap* bitmap = FrameBitmap(frame);
    EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
    EXPECT_EQ(bitmap->Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(bitmap->Canvas()->Pixel(1, 0), clLime);
    // The picture heard of the rendering once, on this thread.
    EXPECT_EQ(reports.renderings, 1);
    for (DWORD thread : reports.threads) EXPECT_EQ(thread, GetCurrentThreadId());
    gif->OnProgress = nullptr;
  }
}

TEST(GIFRenderedBitmaps, AnEightBitBitmapKeepsItsPaletteAndIsTheFramesRendering) {
  const std::vector<TGIFColor> colors{{10, 20, 30}, {200, 0, 0}, {0, 0, 200}, {90, 90, 90}};
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(4, 2);
  bitmap.SetPalette(MakePaletteHandle(colors, 0));
  for (int x = 0; x < 4; ++x) {
    static_cast<Byte*>(bitmap.ScanLine(0))[x] = static_cast<Byte>(x);
    static_cast<Byte*>(bitmap.ScanLine(1))[x] = static_cast<Byte>(3 - x);
  }
  bitmap.Changed(&bitmap);
  auto gif = Own(Create<TGIFImage>());
  TRenderReports reports;
  gif->OnProgress = TProgressEvent(&reports, &TRenderReports::Progress);
  gif->Assign(&bitmap);
  ASSERT_EQ(gif->Frames->Count(), 1);
  TGIFSubImage* frame = gif->Frames->Frame(0);
  // The table is the palette, cut to the entries in use; the indices are the bitmap's.
  const TGIFColorMap* table = frame->ColorTable.get();
  ASSERT_EQ(table->Count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table->Entry(i), colors[size_t(i)]) << i;
  EXPECT_EQ(frame->PixelData, (Bytes{0, 1, 2, 3, 3, 2, 1, 0}));
  // What was converted is the frame's rendering: drawing renders nothing.
  EXPECT_TRUE(HasRenderedBitmap(frame));
  TBitmap* shown = FrameBitmap(frame);
  EXPECT_EQ(reports.renderings, 0);
  EXPECT_EQ(shown->Canvas()->Pixel(1, 0), RGB(200, 0, 0));
  gif->OnProgress = nullptr;
}

TEST(GIFRenderedBitmaps, TrueColourBitmapsGoThroughTheReduction) {
  // 16 x 17 distinct colours: 272 are past a GIF table without a reduction, none with the cube.
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(16, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 16; ++x) bitmap.Canvas()->SetPixel(x, y, RGB(x * 16, y * 15, 7));
  auto exact = Own(Create<TGIFImage>());
  exact->ReductionMethod = rdNone;
  try {
    exact->Assign(&bitmap);
    ADD_FAILURE() << "no overflow";
  } catch (const GIFException& e) {
    EXPECT_EQ(e.Message, "Color table overflow");
  }
  auto reduced = Own(Create<TGIFImage>());
  reduced->Assign(&bitmap);
  ASSERT_EQ(reduced->Frames->Count(), 1);
  TGIFSubImage* frame = reduced->Frames->Frame(0);
  EXPECT_LE(frame->ColorTable->Count, 216);
  ASSERT_TRUE(HasRenderedBitmap(frame));
  EXPECT_EQ(FrameBitmap(frame)->PixelFormat(), pf8bit);
  // Every pixel shows a cube colour, the one its table entry holds.
  for (int y = 0; y < 17; y += 4)
    for (int x = 0; x < 16; x += 3) {
      const TGIFColor c = frame->ColorTable->Entry(frame->PixelData[size_t(y * 16 + x)]);
      EXPECT_EQ(c.Red % 51 + c.Green % 51 + c.Blue % 51, 0) << x << "," << y;
      EXPECT_EQ(FrameBitmap(frame)->Canvas()->Pixel(x, y), static_cast<TColor>(GIFColorValue(c)));
    }
}

TEST(GIFRenderedBitmaps, AThreadedPainterRendersAheadButReportsAndPaintsOnTheMainThread) {
  auto gif = Load(TwoDots());
  TRenderReports seen;
  gif->OnProgress = TProgressEvent(&seen, &TRenderReports::Progress);
  gif->OnFramePainted = TNotifyEvent(&seen, &TRenderReports::FramePainted);
  gif->SetDrawOptions(poThreaded | poAnimate | poDirect | poTransparent);
  auto target = Bitmap24(4, 4, clBlue);
  target->Canvas()->StretchDraw({0, 0, 4, 4}, gif.get());
  // Without a loop extension the frames play once; painted directly, both dots stay.
  ASSERT_TRUE(PumpUntil([&] { return gif->OwnPainter == nullptr; }, 3000));
  EXPECT_EQ(target->Canvas()->Pixel(0, 0), 0x010101);
  EXPECT_EQ(target->Canvas()->Pixel(1, 1), 0x010101);
  EXPECT_EQ(seen.renderings, 2);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(HasRenderedBitmap(gif->Frames->Frame(i))) << i;
  EXPECT_GE(seen.threads.size(), 2u * 2 + 2);  // each rendering's start and end, each frame painted
  for (DWORD thread : seen.threads) EXPECT_EQ(thread, GetCurrentThreadId());
  gif->OnProgress = nullptr;
}
