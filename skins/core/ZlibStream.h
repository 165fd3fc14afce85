// The zlib inflation stream: its start (shared with the PNG reader), its errors, and the read-only stream
// that inflates zlib data straight from a source stream.
#pragma once

#include <zlib.h>

#include <array>

#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// inflateInit on a zeroed (or caller-prepared) stream record: a zlib-wrapped stream with a 32 KiB
// window. Returns zlib's result unchanged; the caller checks it.
int InitInflateStream(z_stream& z);

// A zlib result code as an exception; the message is zlib's text for the code ("data error", ...).
class EZLibError : public Exception {
  TK_EXCEPTION_CLASS(EZLibError)
  explicit EZLibError(int code);
  // A misuse of a stream rather than a zlib result: ErrorCode stays 0.
  explicit EZLibError(const AnsiString& msg) : Exception(msg) {}
  Longint ErrorCode = 0;
};
// What the decompression stream raises.
class EZDecompressionError : public EZLibError {
  TK_EXCEPTION_CLASS(EZDecompressionError)
  using EZLibError::EZLibError;
};
extern const char* const SZInvalidOperation;  // "Invalid ZStream operation!": a write, or a seek back

// `code` when it is 0 or more; EZDecompressionError for a negative one.
int CheckInflateResult(int code);

// Reads a source stream in blocks into its own buffer. The source is borrowed: other readers may move it,
// so each read first returns it to where this stream stopped taking input.
class TCustomZStream : public TStream {
  TK_CLASS(TCustomZStream)

  TNotifyEvent OnProgress;

 protected:
  explicit TCustomZStream(TStream* source);
  virtual void NotifyProgress();

  TStream* FSource;  // borrowed
  Int64 FStreamPos;  // how far the source has been taken into FBuffer
  z_stream FZStream{};
  std::array<Byte, 65536>
      FBuffer;  // filled from the source before zlib reads it: not cleared for every stream
  // How much the next read takes from the source: a whole buffer, but at a stream's start no more than a
  // stream of a known size can take.
  Longint FReadSize = static_cast<Longint>(FBuffer.size());
};

// Inflates one zlib stream that starts at the source's position when it is made. Reading stops at the
// stream's end and leaves the source just behind it, so a next stream can follow back to back, read by
// the same object.
//   TZDecompressionStream z(&packed);
//   out.CopyFrom(&z, size);   // exactly `size` inflated bytes
//   z.ExpectEnd();            // and nothing more in the stream
//   z.StartNext(nextSize);    // the stream that follows
class TZDecompressionStream : public TCustomZStream {
  TK_CLASS(TZDecompressionStream)

  // `inflatedSize`, when known (else -1), bounds the first read from the source by what a stream of that
  // size takes, so that a small stream among many reads little more than itself.
  explicit TZDecompressionStream(TStream* source, Longint inflatedSize = -1);
  ~TZDecompressionStream() override;

  // Starts the next zlib stream at the source's position, as a new object would, but with the inflate
  // state of this one: zlib's tables and window are made once for any number of streams.
  void StartNext(Longint inflatedSize = -1);

  using TStream::Seek;
  Longint Read(void* buffer, Longint count) override;
  Longint Write(const void* buffer, Longint count) override;
  // Forward only: (0, soFromBeginning) starts the stream again, a forward offset inflates up to it,
  // (0, soFromEnd) inflates to the end. Returns the number of bytes inflated so far.
  Longint Seek(Longint offset, Word origin) override;

  // True once the zlib stream has ended (its checksum read and checked).
  bool Ended() const { return FLastResult == Z_STREAM_END; }
  // The stream must end here: one more byte of output raises zlib's "data error", input that runs out
  // before the end zlib's "buffer error".
  void ExpectEnd();

 private:
  // Readies the stream to take input from FStartPos; the inflate state is already at a start.
  void Begin();

  Int64 FStartPos;             // where the stream began in the source: Seek(0, soFromBeginning) returns here
  Longint FFirstReadSize = 0;  // the first read's size, again after Seek(0, soFromBeginning)
  int FLastResult = Z_OK;
};

}  // namespace tk
