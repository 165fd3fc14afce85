// The codec streams: encoding detection, conversion in both directions, character grouping, stepping
// back, encoding switches and the errors of misuse; and the buffered streams below them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "xml/XmlBufferedStreams.h"
#include "xml/XmlCodecStream.h"
#include "xml/XmlStringStream.h"

namespace tk {
namespace {

// The codec only borrows the stream: callers here pass objects of their own, declared before the
// codec, so that each stream outlives the codec that reads or writes it.
std::unique_ptr<TXmlCodecStream> MakeCodec(bool utf8, TStream* stream) {
  if (utf8) return std::make_unique<TXmlUtf8Stream>(stream);
  return std::make_unique<TXmlAnsiStream>(stream);
}

// Every internal byte the codec delivers, through the one-byte Read of the stream protocol.
std::string ReadAll(TXmlCodecStream& codec) {
  std::string out;
  char c;
  while (codec.Read(&c, 1) == 1) out += c;
  return out;
}

// Runs the action and gives the message of the EStreamError it raises. Without an error the result
// is empty and so fails a comparison with an expected message; an exception of another type passes
// through and fails the test.
std::string EStreamMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const EStreamError& e) {
    return e.Message;
  }
  return "";
}

// Derives from TObject so that its method can be bound to a TNotifyEvent. It counts the calls of
// the event, not the characters lost.
class LossCounter : public TObject {
 public:
  void Lost(TObject*) { ++count; }
  int count = 0;
};

// Each row reads its whole input through a new codec and compares the bytes delivered, then the
// encoding and mark detected on the way, then the loss events. The rows that do not depend on the
// ANSI code page come first.
TEST(XmlCodecStream, DetectsAndConverts) {
  struct Row {
    const char* name;
    std::string input;
    bool utf8;  // the UTF-8 codec, else the ANSI one
    TXmlTextCoding coding;
    bool bom;
    std::string internal;
    // Calls of OnCharacterLoss, not replaced characters: two characters that both turn into "?"
    // still expect 1.
    int losses;
  };
  // Inputs with zero bytes are built with an explicit length, since a plain literal would end at
  // its first zero. The surrogate rows hold the units D83D DE00, which give 10000 + (3D << 10) +
  // 200 = 1F600 in hex, or F0 9F 98 80 in UTF-8. In ANSI the pair becomes a single "?", not one
  // for each half.
  const Row rows[] = {
      {"UTF-8 mark, UTF-8 codec", "\xEF\xBB\xBF<a>\xC3\xA9</a>", true, tcUtf8, true, "<a>\xC3\xA9</a>", 0},
      {"UTF-8 mark, ANSI codec passes bytes", "\xEF\xBB\xBF<a>\xC3\xA9", false, tcUtf8, true, "<a>\xC3\xA9",
       0},
      {"<?xml in ANSI from the first byte", "<?xml?>\xE9\x80", false, tcAnsi, false, "<?xml?>\xE9\x80", 0},
      {"UTF-16LE mark", std::string("\xFF\xFE<\0\xE9\0\xAC\x20", 8), true, tcUtf16LE, true,
       "<\xC3\xA9\xE2\x82\xAC", 0},
      {"UTF-16LE without mark", std::string("<\0?\0x\0", 6), false, tcUtf16LE, false, "<?x", 0},
      {"UTF-16BE without mark", std::string("\0<\0?\0x", 6), true, tcUtf16BE, false, "<?x", 0},
      {"surrogate pair to UTF-8", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), true, tcUtf16LE, true,
       "\xF0\x9F\x98\x80", 0},
      {"surrogate pair to ANSI is one loss", std::string("\xFF\xFE\x3D\xD8\x00\xDE<\0", 8), false, tcUtf16LE,
       true, "?<", 1},
      {"lone surrogate to UTF-8", std::string("\xFF\xFE\x00\xDC", 4), true, tcUtf16LE, true, "\xEF\xBF\xBD",
       0},
      {"odd last byte", std::string("\xFF\xFEx\0y", 5), true, tcUtf16LE, true, "x", 0},
      {"input shorter than a signature", "<a", true, tcAnsi, false, "<a", 0},
      {"one byte", "<", false, tcAnsi, false, "<", 0},
      {"empty", "", true, tcAnsi, false, "", 0},
  };
  const auto check = [](const Row& r) {
    TXmlStringStream source(r.input);
    auto codec = MakeCodec(r.utf8, &source);
    LossCounter losses;
    // Bound before the first read, because the conversion that can lose characters happens while
    // reading.
    codec->OnCharacterLoss = TNotifyEvent(&losses, &LossCounter::Lost);
    EXPECT_EQ(ReadAll(*codec), r.internal);
    // Asked only after reading, as the codec looks at the signature when it is first read and not
    // when it is made.
    EXPECT_EQ(codec->Encoding(), r.coding);
    EXPECT_EQ(codec->HasBom(), r.bom);
    EXPECT_EQ(losses.count, r.losses);
  };
  testsupport::ForEachRow(rows, check);
  // Conversions through the ANSI code page.
  const testsupport::PerCodePage<std::vector<Row>> ansi = {
      {
          {"ANSI to UTF-8 through the code page", "<?xml?>\xE9\x80", true, tcAnsi, false,
           "<?xml?>\xC3\xA9\xE2\x82\xAC", 0},
          {"UTF-16BE mark", std::string("\xFE\xFF\0<\0\xE9", 6), false, tcUtf16BE, true, "<\xE9", 0},
          {"euro sign to ANSI is no loss", std::string("\xFF\xFE\xAC\x20", 4), false, tcUtf16LE, true, "\x80",
           0},
          {"two characters the code page lacks", std::string("\xFF\xFE\x30\x04\x31\x04", 6), false, tcUtf16LE,
           true, "??", 1},
      },
      {
          {"ANSI to UTF-8 through the code page", "<?xml?>\xE0\x88", true, tcAnsi, false,
           "<?xml?>\xD0\xB0\xE2\x82\xAC", 0},
          {"UTF-16BE mark", std::string("\xFE\xFF\0<\x04\x30", 6), false, tcUtf16BE, true, "<\xE0", 0},
          {"euro sign to ANSI is no loss", std::string("\xFF\xFE\xAC\x20", 4), false, tcUtf16LE, true, "\x88",
           0},
          {"two characters the code page lacks", std::string("\xFF\xFE\xE9\x00\x01\x01", 6), false, tcUtf16LE,
           true, "??", 1},
      },
      {
          {"ANSI to UTF-8 through the code page", "<?xml?>\x83\x4A\xB1", true, tcAnsi, false,
           "<?xml?>\xE3\x82\xAB\xEF\xBD\xB1", 0},
          {"a cut-off double-byte character leaves the markup after it", "<a>\xE9</a>", true, tcAnsi, false,
           "<a>\xEF\xBF\xBD</a>", 0},
          {"UTF-16BE mark", std::string("\xFE\xFF\0<\x30\xAB", 6), false, tcUtf16BE, true, "<\x83\x4A", 0},
          {"a character the code page lacks", std::string("\xFF\xFE\xAC\x20", 4), false, tcUtf16LE, true, "?",
           1},
          {"two characters the code page lacks", std::string("\xFF\xFE\xE9\x00\x01\x01", 6), false, tcUtf16LE,
           true, "??", 1},
      },
  };
  // The three sets expect different bytes for the same characters, and Current() picks the one to
  // run. The euro sign, for example, is 80 in the first set and 88 in the second, and in the third
  // it has no byte and becomes "?".
  testsupport::ForEachRow(ansi.Current(), check);
}

// Four-byte signatures the codec must refuse. Two bytes are not enough to tell: "<\0?\0" is
// UTF-16LE without a mark, while "<\0\0\0" begins with the same two bytes and must raise the
// error.
TEST(XmlCodecStream, UnsupportedInputs) {
  const std::string inputs[] = {std::string("\0\0\xFE\xFF", 4), std::string("\0\0\0<", 4),
                                std::string("\x4C\x6F\xA7\x94", 4), std::string("<\0\0\0", 4)};
  for (const std::string& input : inputs) {
    TXmlStringStream source(input);
    TXmlUtf8Stream codec(&source);
    // Only the reading is inside the guarded action, so the constructor must accept such a stream
    // and the first read must raise the error.
    EXPECT_EQ(EStreamMessage([&] { ReadAll(codec); }), "Unsupported string encoding");
  }
  // A codec can be made without a stream; the error comes with the first use.
  TXmlAnsiStream unassigned(nullptr);
  char c;
  EXPECT_EQ(EStreamMessage([&] { unassigned.Read(&c, 1); }), "Encoding stream unassigned");
}

// The order of the calls matters, as the codec's state decides which message comes. The seek has
// to be tried before anything is read, since later seeks are refused for other reasons.
TEST(XmlCodecStream, Misuse) {
  TXmlStringStream source("<a/>");
  TXmlUtf8Stream codec(&source);
  char buffer[4];
  EXPECT_EQ(EStreamMessage([&] { codec.Seek(Int64{0}, soCurrent); }),
            "Cannot seek before reading or writing in conversion stream");
  // The internal side is read one byte at a time, so a count of 2 is refused. No byte has been
  // delivered, yet the codec now counts as opened for reading, as the next check shows.
  EXPECT_EQ(EStreamMessage([&] { codec.Read(buffer, 2); }),
            "Cannot read multiple chars from conversion stream at once");
  EXPECT_EQ(EStreamMessage([&] { codec.Write(buffer, 1); }),
            "Cannot write to an UTF stream opened for reading");
  // Steps of one or two characters back from the current position are supported, as the tests
  // below use them; three back, or any move from the end, is not.
  EXPECT_EQ(EStreamMessage([&] { codec.Seek(Int64{-3}, soCurrent); }), "Cannot perform seek on codec stream");
  EXPECT_EQ(EStreamMessage([&] { codec.Seek(Int64{1}, soEnd); }), "Cannot perform seek on codec stream");

  // A second codec is needed here, because the first use fixes a codec's direction and the one
  // above is already reading.
  TMemoryStream sink;
  TXmlAnsiStream writer(&sink);
  writer.Write("x", 1);
  EXPECT_EQ(EStreamMessage([&] { writer.Read(buffer, 1); }),
            "Cannot read from a conversion stream opened for writing");
}

// Positions are those of the external characters; one or two characters back lands on a character's
// first byte, however many bytes it has.
TEST(XmlCodecStream, PositionsAndSteppingBack) {
  // The literal is cut after \xBF and \x80 because a hex escape takes in every hex digit that
  // follows, and "a" and "b" are such digits. External offsets: mark 0, "a" 3, emoji 4, "b" 8, "é"
  // 9, "<" 11, end 12.
  const std::string input =
      "\xEF\xBB\xBF"
      "a\xF0\x9F\x98\x80"
      "b\xC3\xA9<";
  TXmlStringStream source(input);
  TXmlUtf8Stream codec(&source);
  char c;
  ASSERT_EQ(codec.Read(&c, 1), 1);  // "a"
  EXPECT_EQ(codec.Position(), 4);
  ASSERT_EQ(codec.Read(&c, 1), 1);  // first byte of the emoji
  EXPECT_EQ(codec.Position(), 8);   // behind the whole character
  // Asking for the size must not move the reading position, hence the same position check after
  // it.
  EXPECT_EQ(codec.Size(), static_cast<Int64>(input.size()));
  EXPECT_EQ(codec.Position(), 8);
  // Three of the emoji's bytes have not been delivered yet. The step back drops them and starts
  // the character again, so the next read gives F0 and not 9F.
  EXPECT_EQ(codec.Seek(Int64{-1}, soCurrent), 4);  // back to the emoji's start
  EXPECT_EQ(ReadAll(codec),
            "\xF0\x9F\x98\x80"
            "b\xC3\xA9<");
  EXPECT_EQ(codec.Position(), static_cast<Int64>(input.size()));
  EXPECT_EQ(codec.Seek(Int64{-2}, soCurrent), 9);  // two characters back from the end: at the "é"
  EXPECT_EQ(ReadAll(codec), "\xC3\xA9<");
}

// Steps count external characters, not internal bytes. "a" lies at 2, "é" at 4 and "b" at 6; after
// "é" the position is 6, and two characters back is 2, although three internal bytes were read.
TEST(XmlCodecStream, SteppingBackInConvertedInput) {
  const std::string input(
      "\xFF\xFE"
      "a\0\xE9\0b\0",
      8);
  TXmlStringStream source(input);
  TXmlUtf8Stream codec(&source);
  char c;
  for (int i = 0; i < 3; ++i) codec.Read(&c, 1);  // "a" and the two bytes of "é"
  EXPECT_EQ(codec.Position(), 6);
  EXPECT_EQ(codec.Seek(Int64{-2}, soCurrent), 2);
  EXPECT_EQ(ReadAll(codec),
            "a\xC3\xA9"
            "b");
}

// Input without a mark that begins with "<?xml" is taken as ANSI, and a loader learns the real
// encoding only from the declaration. The seven reads stop right behind "?>"; whatever follows
// must come out in the new encoding, even if the codec has already looked ahead.
TEST(XmlCodecStream, SwitchToUtf8WhileReading) {
  TXmlStringStream source("<?xml?>\xC3\xA9");
  TXmlUtf8Stream codec(&source);
  char c;
  for (int i = 0; i < 7; ++i) codec.Read(&c, 1);
  codec.SetEncoding(tcUtf8);
  EXPECT_EQ(ReadAll(codec), "\xC3\xA9");  // not converted a second time
}

// A stream that is not in memory, which the codec reads through its own buffer.
class TPlainStream : public TStream {
 public:
  // Keeps a reference, not a copy, so the string must outlive the stream.
  explicit TPlainStream(const std::string& bytes) : bytes_(bytes) {}
  Longint Read(void* buffer, Longint count) override {
    // The subtraction cannot wrap, because Seek and Read both keep pos_ within the string. At the
    // end n is 0, which tells the reader that there is no more.
    const size_t n = std::min(static_cast<size_t>(count), bytes_.size() - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<Longint>(n);
  }
  Longint Write(const void*, Longint) override { return 0; }
  using TStream::Seek;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override {
    const Int64 base = origin == soBeginning ? 0 : origin == soCurrent ? Int64(pos_) : Int64(bytes_.size());
    pos_ = static_cast<size_t>(std::clamp<Int64>(base + offset, 0, Int64(bytes_.size())));
    return Int64(pos_);
  }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
};

// A stream in memory is read where it lies, from its position on, and left at its end as reading it
// through leaves any other stream; a codec that steps back or switches its encoding reads the same bytes
// again. Either way the text is what the stream holds, also past the codec's batches and buffers.
TEST(XmlCodecStream, ReadsFromTheStreamsPositionInMemoryOrNot) {
  // Three-byte characters that fall across every border of a batch or a buffer somewhere.
  std::string body;
  // Every piece is three bytes long, so the text ends at 70002 bytes, more than one page of the
  // buffered streams. It begins with "ab<", which the checks below rely on.
  for (int i = 0; body.size() < 70000; ++i) body += i % 7 < 6 ? "ab<" : "\xE2\x82\xAC";
  struct Row {
    const char* name;
    std::string before;  // bytes the stream holds before its position
    bool utf8;
    TXmlTextCoding coding;
  };
  const Row rows[] = {
      {"from the start, UTF-8 codec", "", true, tcUtf8},
      {"from the start, ANSI codec", "", false, tcUtf8},
      {"from the middle, UTF-8 codec", "<skipped>", true, tcUtf8},
      {"from the middle, ANSI codec", "<skipped>", false, tcUtf8},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const std::string bytes = r.before + "\xEF\xBB\xBF" + body;
    TXmlStringStream memory(bytes);
    TPlainStream plain(bytes);
    for (TStream* source : {static_cast<TStream*>(&memory), static_cast<TStream*>(&plain)}) {
      // Added to each failure message, to tell which of the two sources failed.
      const bool inMemory = source == &memory;
      // Set before the codec is made: the codec has to look for the mark at this position, not at
      // the start of the stream, where "<skipped>" would hide it.
      source->SetPosition(static_cast<Int64>(r.before.size()));
      auto codec = MakeCodec(r.utf8, source);
      char c;
      for (int i = 0; i < 3; ++i) ASSERT_EQ(codec->Read(&c, 1), 1) << inMemory;  // "ab<"
      EXPECT_EQ(codec->Encoding(), r.coding) << inMemory;
      // Switching away and back with nothing read in between must neither lose nor repeat a byte,
      // even where the codec has already taken in more than it delivered.
      codec->SetEncoding(tcAnsi);
      codec->SetEncoding(r.coding);
      // The mark and "ab<" take six bytes, so one character back is offset 5, at the "<". Behind
      // "<skipped>", which is nine bytes, that is 14.
      EXPECT_EQ(codec->Seek(Int64{-1}, soCurrent), static_cast<Int64>(r.before.size() + 5)) << inMemory;
      // The "<" is delivered a second time, so only "ab" has to be put in front to get the whole
      // body.
      EXPECT_EQ("ab" + ReadAll(*codec), body) << inMemory;
      EXPECT_EQ(codec->Position(), static_cast<Int64>(bytes.size())) << inMemory;
      EXPECT_EQ(source->Position(), static_cast<Int64>(bytes.size())) << inMemory;
    }
  });
}

TEST(XmlCodecStream, Writing) {
  struct Row {
    const char* name;
    bool utf8;
    TXmlTextCoding coding;
    std::string internal;
    std::string external;
    int losses;
  };
  // The mark depends on the encoding: UTF-8 and UTF-16 output begins with one, UCS-2 output has
  // none. Malformed UTF-8 becomes one U+FFFD when it is converted to UTF-16 but passes unchanged
  // when the output is UTF-8 too.
  const Row rows[] = {
      {"UTF-8 to UTF-16BE", true, tcUtf16BE, "a\xC3\xA9\xF0\x9F\x98\x80",
       std::string("\xFE\xFF\0a\0\xE9\xD8\x3D\xDE\x00", 10), 0},
      {"UTF-8 malformed to UTF-16LE", true, tcUtf16LE, "\xE2\x82x", std::string("\xFF\xFE\xFD\xFFx\0", 6), 0},
      {"UTF-8 passes to UTF-8", true, tcUtf8, "\xE2\x82x", "\xEF\xBB\xBF\xE2\x82x", 0},
      {"ANSI to UCS-2BE", false, tcUcs2BE, "a", std::string("\0a", 2), 0},
  };
  const auto check = [](const Row& r) {
    TMemoryStream sink;
    {
      // Declared before the codec, so that the codec, which writes into it, is destroyed first.
      TXmlBufferedWriteStream buffer(&sink, false);
      auto codec = MakeCodec(r.utf8, &buffer);
      LossCounter losses;
      codec->OnCharacterLoss = TNotifyEvent(&losses, &LossCounter::Lost);
      codec->SetEncoding(r.coding);
      // In pieces that cut characters, as a writer may.
      for (char c : r.internal) codec->Write(&c, 1);
      EXPECT_EQ(losses.count, r.losses);
      // Short output stays in the buffer until it is flushed, so the sink is compared only after
      // this.
      buffer.Flush();
    }
    // Built from pointer and size, as UTF-16 output contains zero bytes.
    EXPECT_EQ(std::string(static_cast<const char*>(sink.Memory()), static_cast<size_t>(sink.Size())),
              r.external);
  };
  testsupport::ForEachRow(rows, check);
  // Conversions through the ANSI code page; "é€а" into it.
  const testsupport::PerCodePage<std::vector<Row>> ansi = {
      {
          {"UTF-8 to ANSI", true, tcAnsi, "\xC3\xA9\xE2\x82\xAC\xD0\xB0", "\xE9\x80?", 1},
          {"ANSI to UTF-8", false, tcUtf8, "\xE9\x80", "\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC", 0},
          {"ANSI to UTF-16LE", false, tcUtf16LE, "\x80", std::string("\xFF\xFE\xAC\x20", 4), 0},
      },
      {
          {"UTF-8 to ANSI", true, tcAnsi, "\xC3\xA9\xE2\x82\xAC\xD0\xB0", "?\x88\xE0", 1},
          {"ANSI to UTF-8", false, tcUtf8, "\xE0\x88", "\xEF\xBB\xBF\xD0\xB0\xE2\x82\xAC", 0},
          {"ANSI to UTF-16LE", false, tcUtf16LE, "\x88", std::string("\xFF\xFE\xAC\x20", 4), 0},
      },
      {
          {"UTF-8 to ANSI", true, tcAnsi, "\xC3\xA9\xE2\x82\xAC\xD0\xB0", "??\x84\x70", 1},
          {"ANSI to UTF-8", false, tcUtf8, "\x83\x4A\xB1", "\xEF\xBB\xBF\xE3\x82\xAB\xEF\xBD\xB1", 0},
          {"ANSI to UTF-16LE", false, tcUtf16LE, "\x83\x4A", std::string("\xFF\xFE\xAB\x30", 4), 0},
          {"a cut-off double-byte character leaves the markup after it", false, tcUtf8, "<a>\xE9</a>",
           "\xEF\xBB\xBF<a>\xEF\xBF\xBD</a>", 0},
      },
  };
  // In the third set both "é" and "€" become "?", yet one loss is expected although the bytes
  // arrive one by one: the event does not repeat for each character.
  testsupport::ForEachRow(ansi.Current(), check);
}

TEST(XmlBufferedReadStream, PagesAndSeeks) {
  std::string data(XmlStreamPageSize * 2 + 10, '\0');
  // As a char, i * 7 alone repeats every 256 bytes; the slowly growing i / 251 breaks the
  // repetition, so that data from a wrong page shows. Byte 0 is 0, for example, and byte 256 is 1.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  TXmlStringStream source(data);
  TXmlBufferedReadStream stream(&source, false);
  stream.SetPosition(XmlStreamPageSize - 1);
  char c;
  ASSERT_EQ(stream.Read(&c, 1), 1);  // the last byte of a page
  EXPECT_EQ(c, data[XmlStreamPageSize - 1]);
  ASSERT_EQ(stream.Read(&c, 1), 1);  // the first of the next
  EXPECT_EQ(c, data[XmlStreamPageSize]);
  // Longer than a page and read from offset 5, so one call has to cross a page border and still
  // fill the whole block.
  std::string block(XmlStreamPageSize + 100, '\0');
  stream.SetPosition(5);
  EXPECT_EQ(stream.Read(block.data(), static_cast<Longint>(block.size())),
            static_cast<Longint>(block.size()));
  EXPECT_EQ(block, data.substr(5, block.size()));
  EXPECT_EQ(stream.Size(), static_cast<Int64>(data.size()));
  // Near the end a read gives what is left, here 4 of the 100 bytes asked for, and then 0 rather
  // than an error.
  stream.Seek(Int64{-4}, soEnd);
  EXPECT_EQ(stream.Read(block.data(), 100), 4);
  EXPECT_EQ(stream.Read(block.data(), 100), 0);
  EXPECT_EQ(EStreamMessage([&] { stream.Write("x", 1); }),
            "Cannot write to an UTF stream opened for reading");
}

// The stream holds written bytes back until a page is full. The 70 pieces make 70000 bytes, of
// which the sink gets exactly one page at first and the rest with Flush.
TEST(XmlBufferedWriteStream, BlocksAndSeeks) {
  TMemoryStream sink;
  TXmlBufferedWriteStream stream(&sink, false);
  const std::string piece(1000, 'x');
  for (int i = 0; i < 70; ++i) stream.Write(piece.data(), 1000);
  EXPECT_EQ(sink.Size(), XmlStreamPageSize);  // one full block passed on
  // Position and size count the bytes still in the buffer too, not just those the sink has.
  EXPECT_EQ(stream.Position(), 70000);
  EXPECT_EQ(stream.Size(), 70000);
  EXPECT_EQ(EStreamMessage([&] { stream.Seek(Int64{0}, soBeginning); }),
            "Cannot perform seek on codec stream");
  char c;
  EXPECT_EQ(EStreamMessage([&] { stream.Read(&c, 1); }),
            "Cannot read from a conversion stream opened for writing");
  stream.Flush();
  EXPECT_EQ(sink.Size(), 70000);
}

}  // namespace
}  // namespace tk
