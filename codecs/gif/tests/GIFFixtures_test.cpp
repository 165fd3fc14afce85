// GIFs made by ImageMagick at test time (tests/make-fixtures.sh) decode and compose to the frames
// ImageMagick itself reads from them; saved again with either encoder they decode to the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "codecs/gif/GIFComposer.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/tests/GIFTestSupport.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/MemoryStream.h"

using namespace tk;
using namespace gif_test;

namespace {

// Compares the composed frames with ImageMagick's: alpha everywhere, colour where a pixel is opaque.
void ExpectFramesEqual(TGIFPictureCore& picture, const Bytes& expected, const std::string& name) {
  TGIFComposer composer(&picture);
  // Four bytes per pixel, in the order red, green, blue, alpha. Each factor is widened before
  // multiplying so that the product is not computed as int.
  const size_t frameBytes =
      static_cast<size_t>(picture.ScreenWidth()) * static_cast<size_t>(picture.ScreenHeight()) * 4;
  // ASSERT leaves the function on failure, so the remainder below never divides by zero.
  ASSERT_GT(frameBytes, 0u) << name;
  ASSERT_EQ(expected.size() % frameBytes, 0u) << name;
  int compared = 0;
  for (int i = 0; i < picture.Frames->Count(); ++i) {
    // Each call moves the composer on by one frame, so it must also be made for empty frames to
    // stay in step with i.
    const TImageBuffer& screen = composer.ComposeNext();
    // An empty frame has no counterpart in the expected data, which is why compared is counted
    // apart from i.
    if (picture.Frames->Frame(i)->IsEmpty()) continue;
    ASSERT_LT(compared * frameBytes, expected.size()) << name;
    const unsigned char* want = expected.data() + compared * frameBytes;
    int bad = 0;
    // At most five differing pixels are reported per frame, which keeps a completely wrong frame
    // from flooding the log.
    for (size_t at = 0; at < frameBytes && bad < 5; at += 4) {
      const Byte* got = screen.Pixels.data() + at;
      // Where the expected alpha is 0 the colour bytes are ignored, since nothing of them is
      // visible.
      const bool same =
          got[3] == want[at + 3] &&
          (want[at + 3] == 0 || (got[0] == want[at] && got[1] == want[at + 1] && got[2] == want[at + 2]));
      if (!same) {
        ++bad;
        ADD_FAILURE() << name << " frame " << i << " pixel " << at / 4 << ": got " << int(got[0]) << ","
                      << int(got[1]) << "," << int(got[2]) << "," << int(got[3]) << " want " << int(want[at])
                      << "," << int(want[at + 1]) << "," << int(want[at + 2]) << "," << int(want[at + 3]);
      }
    }
    ++compared;
  }
  // Catches a picture with too few frames, which would pass every comparison in the loop and leave
  // expected data unread.
  EXPECT_EQ(compared * frameBytes, expected.size()) << name;
}

// Each name stands for a pair of files: the .gif to load and the .rgba with its expected frames.
const char* const kFixtures[] = {"colors2",   "colors16",   "colors256",   "single",
                                 "noise1000", "interlaced", "interlaced3", "transparent",
                                 "disposals", "previous",   "loop7",       "gradient"};

}  // namespace

TEST(GIFFixtures, DecodeAndComposeLikeImageMagick) {
  for (const char* name : kFixtures) {
    TGIFPictureCore picture;
    TWarnings warnings;
    warnings.Attach(picture);
    LoadBytes(picture, ReadFile(FixturePath(std::string(name) + ".gif")));
    EXPECT_TRUE(warnings.texts.empty()) << name << ": " << (warnings.texts.empty() ? "" : warnings.texts[0]);
    ExpectFramesEqual(picture, ReadFile(FixturePath(std::string(name) + ".rgba")), name);
  }
}

TEST(GIFFixtures, LoopCountsAndDelays) {
  struct Case {
    const char* name;
    int frames, loops, delay;
  };
  // ImageMagick's -loop n (for n > 0) writes n - 1 repeats.
  for (const Case& c : {Case{"disposals", 6, 2, 10}, Case{"previous", 4, 0, 20}, Case{"loop7", 3, 6, 3}}) {
    TGIFPictureCore picture;
    LoadBytes(picture, ReadFile(FixturePath(std::string(c.name) + ".gif")));
    ASSERT_EQ(picture.Frames->Count(), c.frames) << c.name;
    TGIFAppExtNSLoop* loop = nullptr;
    // The loop count applies to the whole animation but is stored among the first frame's
    // extensions. The cast yields null for other extension types, and the last match wins.
    TGIFExtensionList* list = picture.Frames->Frame(0)->ExtensionList.get();
    for (int i = 0; i < list->Count(); ++i)
      if (auto* l = dynamic_cast<TGIFAppExtNSLoop*>(list->Extension(i))) loop = l;
    ASSERT_NE(loop, nullptr) << c.name;
    EXPECT_EQ(loop->LoopCount, c.loops) << c.name;
    for (int i = 0; i < c.frames; ++i) {
      auto* gce = picture.Frames->Frame(i)->GraphicControlExtension;
      ASSERT_NE(gce, nullptr) << c.name;
      // Delays are in hundredths of a second, so 10 means a tenth of a second.
      EXPECT_EQ(gce->DelayHundredths(), c.delay) << c.name;
    }
  }
}

TEST(GIFFixtures, SavedWithEitherEncoderDecodesToTheSamePixels) {
  for (const char* name : kFixtures) {
    for (TGIFEncoding encoding : {ecLZW, ecRLE}) {
      TGIFPictureCore picture;
      // The file is loaded anew for each encoder, so the second save does not depend on the first.
      const Bytes original = ReadFile(FixturePath(std::string(name) + ".gif"));
      LoadBytes(picture, original);
      picture.FrameEncoding = encoding;
      const Bytes saved = SaveBytes(picture);
      TGIFPictureCore again;
      LoadBytes(again, saved);
      // The counts must agree before the loop, which indexes both pictures with the same i.
      ASSERT_EQ(again.Frames->Count(), picture.Frames->Count()) << name;
      for (int i = 0; i < picture.Frames->Count(); ++i)
        EXPECT_TRUE(again.Frames->Frame(i)->PixelData == picture.Frames->Frame(i)->PixelData)
            << name << " frame " << i << (encoding == ecRLE ? " RLE" : " LZW");
        // What we write, ImageMagick reads to the same frames as the original.
#ifndef _WIN32
      const std::string path =
          ::testing::TempDir() + "/saved-" + name + (encoding == ecRLE ? "-rle" : "-lzw") + ".gif";
      {
        // The enclosing block destroys the stream, and so closes the file, before convert opens
        // it.
        TFileStream f(path, fmCreate);
        f.WriteBuffer(saved.data(), static_cast<Longint>(saved.size()));
      }
      // -coalesce turns partial frames into full screens, and rgba: with depth 8 writes four raw
      // bytes per pixel, the layout of the .rgba fixtures. Error text is discarded, so a failure
      // shows only in the exit status.
      const std::string command = "convert '" + path + "' -coalesce -depth 8 rgba:- 2>/dev/null";
      FILE* pipe = popen(command.c_str(), "r");
      ASSERT_NE(pipe, nullptr);
      Bytes theirs;
      unsigned char buffer[65536];
      // The pipe is read to its end before pclose, so convert can write everything and exit
      // normally.
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        theirs.insert(theirs.end(), buffer, buffer + n);
      // A non-zero status means that convert is not installed or rejected the file.
      EXPECT_EQ(pclose(pipe), 0) << name;
      EXPECT_TRUE(theirs == ReadFile(FixturePath(std::string(name) + ".rgba")))
          << name << (encoding == ecRLE ? " RLE" : " LZW") << " as ImageMagick reads it";
      // The two checks above are EXPECTs, which do not leave the test, so the temporary file is
      // removed after a mismatch too.
      std::remove(path.c_str());
#endif
    }
  }
}
