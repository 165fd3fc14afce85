// The UTF-8 check of text without a byte order mark, whole and read from a stream in blocks.
#include "toolkit/rtl/Utf8Detection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/rtl/Utf8VectorCheck.h"

namespace tk {
namespace {

struct Row {
  const char* name;
  AnsiString bytes;
  bool utf8;
};

// The stream's answer for `bytes` after `lead` bytes it is positioned behind, and where it stands after.
bool StreamAnswer(const AnsiString& lead, const AnsiString& bytes, Int64* position) {
  TStringStream stream(lead + bytes);
  stream.SetPosition(static_cast<Int64>(lead.size()));
  const bool utf8 = StreamIsUtf8Text(&stream);
  *position = stream.Position();
  return utf8;
}

// The wide kernels this processor runs, each with its step.
struct Kernel {
  const char* name;
  size_t (*run)(const Byte* data, size_t count, bool& error, bool& wide);
  size_t step;
};
std::vector<Kernel> AvailableKernels() {
  std::vector<Kernel> kernels;
  if (Utf8Avx2Available()) kernels.push_back({"AVX2", Utf8Avx2Run, 32});
  if (Utf8Avx512Available()) kernels.push_back({"AVX-512", Utf8Avx512Run, 64});
  return kernels;
}

// The check's kernels this processor runs; the ones it lacks are named in the run's output, since no test
// here reaches them.
std::vector<TUtf8Kernel> RunnableKernels() {
  std::vector<TUtf8Kernel> kernels;
  for (TUtf8Kernel k : {TUtf8Kernel::Words, TUtf8Kernel::Sse2, TUtf8Kernel::Avx2, TUtf8Kernel::Avx512}) {
    if (Utf8KernelRuns(k))
      kernels.push_back(k);
    else
      std::printf("The UTF-8 check's %s kernel is not tested: this processor lacks it.\n", Utf8KernelName(k));
  }
  return kernels;
}

// Every test of the whole check runs once with each kernel (its name ends the test's name).
class Utf8Detection : public testing::TestWithParam<TUtf8Kernel> {
 protected:
  void SetUp() override { ASSERT_TRUE(UseUtf8Kernel(GetParam())); }
  void TearDown() override { UseUtf8Kernel(FBefore); }

  // The wide kernel under test alone, for the checks of what it judges by itself.
  std::vector<Kernel> WideKernelInUse() const {
    std::vector<Kernel> kernels = AvailableKernels();
    const char* name = GetParam() == TUtf8Kernel::Avx2 ? "AVX2" : "AVX-512";
    const bool wide = GetParam() == TUtf8Kernel::Avx2 || GetParam() == TUtf8Kernel::Avx512;
    kernels.erase(std::remove_if(kernels.begin(), kernels.end(),
                                 [&](const Kernel& k) { return !wide || std::strcmp(k.name, name) != 0; }),
                  kernels.end());
    return kernels;
  }

 private:
  TUtf8Kernel FBefore = Utf8KernelInUse();
};
INSTANTIATE_TEST_SUITE_P(Kernels, Utf8Detection, testing::ValuesIn(RunnableKernels()),
                         [](const testing::TestParamInfo<TUtf8Kernel>& info) {
                           return std::string(Utf8KernelName(info.param));
                         });

// IsUtf8Text by `kernel` alone as far as it goes, the bytes it leaves judged one at a time.
bool KernelVerdict(const Kernel& kernel, const AnsiString& text) {
  const auto* data = reinterpret_cast<const Byte*>(text.data());
  bool error = false, wide = false;
  const size_t done = kernel.run(data, text.size(), error, wide);
  if (error) return false;
  TUtf8TextCheck rest;
  for (size_t i = done; i < text.size(); ++i) rest.Feed(data + i, 1);
  return rest.Verdict() || (rest.AsciiOnly() && wide);
}

TEST_P(Utf8Detection, WellFormedTextBeyondAsciiIsUtf8) {
  const Row rows[] = {
      {"empty", "", false},
      {"ASCII alone reads the same as ANSI", "plain text\r\n", false},
      {"two-byte letters",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       true},
      {"three-byte letters", "\xE6\x9D\xB1\xE4\xBA\xAC", true},
      {"a four-byte character", "\xF0\x9F\x98\x80", true},
      {"ANSI letters of code page 1252",
       "Gr\xFC\xDF"
       "e",
       false},
      {"ANSI letters of code page 1251", "\xCF\xF0\xE8\xE2\xE5\xF2", false},
      {"double-byte text of code page 932", "\x83\x4A\x83\x74\x83\x46", false},
      {"a stray continuation byte",
       "a\x80"
       "b",
       false},
      {"an overlong form", "\xC0\xAF", false},
      {"an encoded surrogate", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a character cut by the end", "ok \xE6\x9D", false},
      {"UTF-8 then one ANSI letter", "\xC3\xBC and \xFC", false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(IsUtf8Text(r.bytes), r.utf8);
    Int64 position = 0;
    EXPECT_EQ(StreamAnswer("\xFF\xFE", r.bytes, &position), r.utf8) << "from the stream's position on";
    EXPECT_EQ(position, 2);
    // A piece a byte: every character cut at each of its bytes.
    TUtf8TextCheck check;
    for (const char c : r.bytes) check.Feed(reinterpret_cast<const Byte*>(&c), 1);
    EXPECT_EQ(check.Verdict(), r.utf8) << "a byte at a time";
  });
}

TEST_P(Utf8Detection, StreamJudgesCharactersThatBlocksCut) {
  // The stream is read in blocks of 32 KiB: characters straddling a block's end, and faults after it.
  const AnsiString pad(32767, 'x');
  const Row rows[] = {
      {"a two-byte letter across the first block's end", pad + "\xC3\xBC", true},
      {"a four-byte character across it", AnsiString(32766, 'x') + "\xF0\x9F\x98\x80 end", true},
      {"a fault in the second block", pad + "\xC3\xBC" + AnsiString(40000, 'y') + "\xFC", false},
      {"a letter cut by the end of the last block", pad + "\xF0\x9F\x98", false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    Int64 position = -1;
    EXPECT_EQ(StreamAnswer("", r.bytes, &position), r.utf8);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(IsUtf8Text(r.bytes), r.utf8);
  });
}

// Text of many characters beyond ASCII, which the check takes in stretches cut into parts judged side
// by side: a fault at any byte, and a character missing a byte at any place, make it no UTF-8.
TEST_P(Utf8Detection, AFaultAnywhereInALongTextIsFound) {
  AnsiString text;
  for (int i = 0; text.size() < 1200; ++i)
    text += i % 4 == 0 ? "\xCE\xBB" : i % 4 == 1 ? "\xE8\xA8\x80" : i % 4 == 2 ? "\xF0\x9F\x98\x80" : "a";
  ASSERT_TRUE(IsUtf8Text(text));
  for (size_t at = 0; at < text.size(); ++at) {
    AnsiString broken = text;
    broken[at] = '\xFF';
    EXPECT_FALSE(IsUtf8Text(broken)) << "a byte that is never UTF-8 at " << at;
    if ((static_cast<Byte>(text[at]) & 0xC0) == 0x80) {
      EXPECT_FALSE(IsUtf8Text(text.substr(0, at) + text.substr(at + 1))) << "a character short at " << at;
    }
  }
}

// A text of two- and three-byte letters, which the check takes sixteen bytes a step: a letter short of a
// byte, a continuation where none belongs and a lead without its continuation are found at every place;
// the leads that narrow their second byte, and the bytes never UTF-8, are judged right at every place
// too, stretches and steps cut anywhere around them.
TEST_P(Utf8Detection, TextOfLettersIsJudgedAtEveryPlace) {
  AnsiString text;
  for (int i = 0; text.size() < 1200; ++i)
    text += i % 3 == 0 ? "\xCE\xBB" : i % 3 == 1 ? "\xE8\xA8\x80" : "a";
  ASSERT_TRUE(IsUtf8Text(text));
  for (size_t at = 0; at < text.size(); ++at) {
    const bool continuation = (static_cast<Byte>(text[at]) & 0xC0) == 0x80;
    AnsiString broken = text;
    broken[at] = continuation ? 'a' : '\x80';
    EXPECT_FALSE(IsUtf8Text(broken)) << "a byte replaced at " << at;
    if (continuation) {
      EXPECT_FALSE(IsUtf8Text(text.substr(0, at) + text.substr(at + 1))) << "a letter short at " << at;
    } else if (text[at] == 'a') {
      broken[at] = '\xC3';
      EXPECT_FALSE(IsUtf8Text(broken)) << "a lead without its continuation at " << at;
    }
  }
  const Row inserts[] = {
      {"E0 A0 80", "\xE0\xA0\x80", true},
      {"E0 9F BF, overlong", "\xE0\x9F\xBF", false},
      {"ED 9F BF", "\xED\x9F\xBF", true},
      {"ED A0 80, a surrogate", "\xED\xA0\x80", false},
      {"F0 90 80 80", "\xF0\x90\x80\x80", true},
      {"F0 8F BF BF, overlong", "\xF0\x8F\xBF\xBF", false},
      {"F4 8F BF BF", "\xF4\x8F\xBF\xBF", true},
      {"F4 90 80 80, too high", "\xF4\x90\x80\x80", false},
      {"C2 80", "\xC2\x80", true},
      {"C1 BF, overlong", "\xC1\xBF", false},
      {"C0 80, overlong", "\xC0\x80", false},
      {"F5 80 80 80", "\xF5\x80\x80\x80", false},
  };
  testsupport::ForEachRow(inserts, [&](const Row& r) {
    for (size_t at = 0; at < 600; ++at) {
      if ((static_cast<Byte>(text[at]) & 0xC0) == 0x80) continue;
      EXPECT_EQ(IsUtf8Text(text.substr(0, at) + r.bytes + text.substr(at)), r.utf8) << "at " << at;
    }
  });
}

// The wide kernels take 32 or 64 bytes a step, each byte judged with the three before it, which may lie
// in the step before: every kind of fault, and the well-formed characters nearest to one, at each place of
// the first steps (the step's first and last bytes, and characters across two steps), after ASCII, two-byte
// or three-byte letters, with the same or ASCII (a step judged apart) going on after it, or the end.
TEST_P(Utf8Detection, EveryFaultIsFoundAtEveryPlaceOfAStep) {
  const Row faults[] = {
      {"a stray continuation", "\x80", false},
      {"a continuation too many after two bytes", "\xC3\xBC\xBC", false},
      {"a continuation too many after three bytes", "\xE6\x9D\xB1\xB1", false},
      {"a continuation too many after four bytes", "\xF0\x9F\x98\x80\x80", false},
      {"a two-byte lead without its continuation", "\xC3", false},
      {"a three-byte lead short of one", "\xE6\x9D", false},
      {"a four-byte lead short of one", "\xF0\x9F\x98", false},
      {"a four-byte lead short of two", "\xF0\x9F", false},
      {"C0 80, overlong", "\xC0\x80", false},
      {"C1 BF, overlong", "\xC1\xBF", false},
      {"E0 9F BF, overlong", "\xE0\x9F\xBF", false},
      {"E0 80 80, overlong", "\xE0\x80\x80", false},
      {"ED A0 80, a surrogate", "\xED\xA0\x80", false},
      {"ED BF BF, a surrogate", "\xED\xBF\xBF", false},
      {"F0 8F BF BF, overlong", "\xF0\x8F\xBF\xBF", false},
      {"F4 90 80 80, too high", "\xF4\x90\x80\x80", false},
      {"F4 BF BF BF, too high", "\xF4\xBF\xBF\xBF", false},
      {"F5 80 80 80", "\xF5\x80\x80\x80", false},
      {"F7 BF BF BF", "\xF7\xBF\xBF\xBF", false},
      {"F8 88 80 80 80", "\xF8\x88\x80\x80\x80", false},
      {"FE", "\xFE", false},
      {"FF", "\xFF", false},
      {"C2 80", "\xC2\x80", true},
      {"DF BF", "\xDF\xBF", true},
      {"E0 A0 80", "\xE0\xA0\x80", true},
      {"ED 9F BF", "\xED\x9F\xBF", true},
      {"EE 80 80", "\xEE\x80\x80", true},
      {"EF BF BF", "\xEF\xBF\xBF", true},
      {"F0 90 80 80", "\xF0\x90\x80\x80", true},
      {"F1 80 80 80", "\xF1\x80\x80\x80", true},
      {"F4 8F BF BF", "\xF4\x8F\xBF\xBF", true},
  };
  const AnsiString fillers[] = {"a", "\xCE\xBB", "\xE8\xA8\x80"};
  // `length` bytes of `filler`'s characters, made up with ASCII.
  const auto filled = [](const AnsiString& filler, size_t length) {
    AnsiString s;
    while (s.size() + filler.size() <= length) s += filler;
    return s + AnsiString(length - s.size(), 'a');
  };
  const std::vector<Kernel> kernels = WideKernelInUse();
  testsupport::ForEachRow(faults, [&](const Row& r) {
    for (const AnsiString& filler : fillers) {
      for (size_t at = 0; at < 136; ++at) {
        const AnsiString before = filled(filler, at);
        for (const AnsiString& after : {filled(filler, 150), AnsiString(150, 'a'), AnsiString()}) {
          const AnsiString text = before + r.bytes + after;
          EXPECT_EQ(IsUtf8Text(text), r.utf8) << "at " << at << " of " << text.size() << " bytes";
          for (const Kernel& kernel : kernels)
            EXPECT_EQ(KernelVerdict(kernel, text), r.utf8)
                << kernel.name << " at " << at << " of " << text.size();
          // The same text in two pieces, cut in the fault or the character.
          for (size_t cut = at; cut <= at + r.bytes.size(); ++cut) {
            TUtf8TextCheck check;
            check.Feed(reinterpret_cast<const Byte*>(text.data()), cut);
            check.Feed(reinterpret_cast<const Byte*>(text.data()) + cut, text.size() - cut);
            EXPECT_EQ(check.Verdict(), r.utf8) << "at " << at << ", cut at " << cut;
          }
        }
      }
    }
  });
}

// Each wide kernel alone: it finds a fault in the bytes it judges itself, leaves a character its last step
// cuts to the check after it, and tells of bytes past 127.
TEST(Utf8WideKernels, JudgeTheirOwnSteps) {
  const std::vector<Kernel> kernels = AvailableKernels();
  if (kernels.empty()) GTEST_SKIP() << "the processor has neither AVX2 nor AVX-512";
  struct Case {
    const char* name;
    AnsiString bytes;
    size_t done;  // in steps, less the bytes given
    size_t less;
    bool error, wide;
  };
  for (const Kernel& kernel : kernels) {
    SCOPED_TRACE(kernel.name);
    const size_t n = kernel.step;
    const AnsiString ascii(2 * n, 'a');
    const Case cases[] = {
        {"less than a step", AnsiString(n - 1, 'a'), 0, 0, false, false},
        {"ASCII", ascii + "bcd", 2, 0, false, false},
        {"a letter across the steps' end", AnsiString(2 * n - 1, 'a') + "\xC3\xBC", 2, 1, false, true},
        {"a four-byte character cut by it", AnsiString(2 * n - 3, 'a') + "\xF0\x9F\x98\x80", 2, 3, false,
         true},
        {"a four-byte character ending with it", AnsiString(2 * n - 4, 'a') + "\xF0\x9F\x98\x80", 2, 0, false,
         true},
        {"a surrogate in the first step", "\xED\xA0\x80" + ascii, 2, 0, true, true},
        {"a lead without its continuation before an ASCII step", AnsiString(n - 1, 'a') + "\xC3" + ascii, 3,
         0, true, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      bool error = false, wide = false;
      EXPECT_EQ(kernel.run(reinterpret_cast<const Byte*>(c.bytes.data()), c.bytes.size(), error, wide),
                c.done * n - c.less);
      if (c.done == 0) continue;
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(wide, c.wide);
    }
  }
}

}  // namespace
}  // namespace tk
