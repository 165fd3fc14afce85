// TNetIOHandler: the buffered transport under every connection, with line, byte, integer, stream and file
// reads and writes, time-outs, a maximum line length, write buffering and progress reporting. Concrete
// handlers supply the transport.
#pragma once

#include <memory>
#include <string_view>

#include "net/core/Buffer.h"
#include "net/core/Component.h"
#include "net/core/Intercept.h"
#include "net/core/TextEncoding.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

extern const char* const SNetNotConnected;            // "Not Connected"
extern const char* const SNetDisconnected;            // "Disconnected."
extern const char* const SNetReadTimedOut;            // "Read timed out."
extern const char* const SNetMaxLineLengthExceeded;   // "Max line length exceeded."
extern const char* const SNetReadLnWaitMaxAttempts;   // "Max line read attempts exceeded."
extern const char* const SNetMaxCaptureLineExceeded;  // "Maximum number of line allowed exceeded"
extern const char* const SNetObjectTypeNotSupported;  // "Object type not supported."
extern const char* const SNetNoDataToRead;            // "No data to read."
extern const char* const
    SNetRequiresLargeStream;  // "Set LargeStream to True to send streams greater than 2GB"
extern const char* const SNetStreamDataTooLarge;  // "Data is too large for stream"
extern const char* const SNetFileNotFound;        // "File \"%s\" not found"

TK_ENUM(TNetMaxLineAction, maException, maSplit)

class TNetIOHandler;
using TNetIOHandlerClass = const TComponent::MetaClass*;

// Sets the stream's size and puts its position back where it was. ReadToStream does not call it ahead of
// the data: a size announced by the peer would otherwise be allocated before a byte of it arrived.
void GrowStreamTo(TStream* stream, Int64 size);

// One thread at a time uses a handler; nothing in it is locked.
class TNetIOHandler : public TNetComponent {
  TK_CLASS(TNetIOHandler)
  TK_PUBLISHED_PROPERTIES
  explicit TNetIOHandler(TComponent* owner);
  ~TNetIOHandler() override;

  // --- the transport, supplied by a concrete handler ---
  // Reads what is available into `bytes` (its length is the room): the count, 0 at end of data, negative
  // on error.
  virtual int TransportRead(TNetBytes& bytes) = 0;
  // Writes up to `count` bytes from `offset`: the count written, negative on error.
  virtual int TransportWrite(const TNetBytes& bytes, int offset, int count) = 0;
  virtual bool TransportAvailable() = 0;
  // The code of a failed read or write when it means the connection ended; other errors raise here.
  virtual int TransportErrorCode(int result) = 0;
  [[noreturn]] virtual void RaiseTransportError(int code) = 0;
  // When the transport is gone or ClosedGracefully is set: closes (reporting hsDisconnected) and, with
  // `raise` and (`ignoreBuffer` or nothing unread), raises "Connection Closed Gracefully.".
  virtual void CheckDisconnect(bool raise, bool ignoreBuffer) = 0;
  virtual bool WaitReadable(int milliseconds) { return false; }
  virtual void AcceptedHook() {}

  // --- state ---
  virtual void OpenTransport();
  virtual void CloseTransport();
  // Whether the connection is open; a handler over a transport first takes in what arrived, so that a
  // peer's close is noticed.
  virtual bool HandlerConnected();
  // Whether the connection is open as far as the handler has seen, without asking the transport: a close
  // by the peer that has not been read yet goes unnoticed.
  virtual bool KnownConnected();
  virtual bool PollForData(int timeout);
  virtual void FlagClosedGracefully() { FClosedGracefully = true; }
  bool InputIsEmpty() const { return FReceiveBuffer->UnreadCount() == 0; }
  bool IsOpen() const { return FIsOpen; }
  bool ClosedGracefully() const { return FClosedGracefully; }
  [[noreturn]] void RaiseClosedGracefully();

  // --- reading ---
  // The one place where bytes enter the receive buffer. -1 as time-out means ReadTimeout (whose -1 and 0
  // mean no limit). Returns the bytes added, 0 when the transport is gone, -1 on a time-out without raise.
  int FillInputBuffer(bool raiseIfDisconnected = true, int timeout = -1, bool raiseOnTimeout = true);
  // A line up to `terminator` (LF by default; a CR before a bare LF goes too). A line longer than the
  // maximum (MaxLineLength for a negative one; none for 0) raises or splits per MaxLineAction, and so do
  // unread bytes beyond the maximum without a terminator, at once. With an explicit time-out an expired
  // wait returns the empty text and sets LastLineTimedOut; with -1 ReadTimeout applies and raises.
  virtual AnsiString ReadLine(std::string_view terminator = "\n", int timeout = -1, int maxLength = -1,
                              const TNetTextEncoding* byteEncoding = nullptr,
                              const TNetTextEncoding* textEncoding = nullptr);
  // ReadLine into `line`, whose memory it reuses: for readers of many lines one after another.
  void ReadLineInto(AnsiString& line, std::string_view terminator = "\n", int timeout = -1,
                    int maxLength = -1, const TNetTextEncoding* byteEncoding = nullptr,
                    const TNetTextEncoding* textEncoding = nullptr);
  // The first line that is not empty once trimmed, trying at most `attempts` lines.
  virtual AnsiString ReadLineWait(int attempts = -1, const TNetTextEncoding* byteEncoding = nullptr,
                                  const TNetTextEncoding* textEncoding = nullptr);
  // count > 0: exactly that many bytes; 0: nothing; < 0: one fill with ReadTimeout, then all buffered.
  virtual void ReadByteArray(TNetBytes& bytes, int count, bool append = true);
  Byte ReadOneByte();
  Longint ReadInt32Value(bool fromNetworkOrder = true);
  Int64 ReadInt64Value(bool fromNetworkOrder = true);
  char ReadCharacter(const TNetTextEncoding* byteEncoding = nullptr,
                     const TNetTextEncoding* textEncoding = nullptr);
  // Reads `count` bytes (or, for -1 without `untilDisconnect`, a count announced on the wire) into the
  // stream as they arrive; the stream is never grown ahead of the data, whatever the peer announced.
  virtual void ReadToStream(TStream* stream, Int64 count = -1, bool untilDisconnect = false);
  // Everything until the peer closes, polling every 250 ms; failures end it with what came.
  virtual AnsiString ReadAllText(const TNetTextEncoding* byteEncoding = nullptr,
                                 const TNetTextEncoding* textEncoding = nullptr);
  // Lines into a TStrings or a TStream until the delimiter line.
  virtual void CaptureLines(TObject* dest, int& lineCount, std::string_view delimiter = ".",
                            bool undoDotStuffing = true, const TNetTextEncoding* byteEncoding = nullptr,
                            const TNetTextEncoding* textEncoding = nullptr);
  virtual AnsiString InputLine(std::string_view mask = "", bool echo = true, int tabWidth = 8,
                               int maxLength = -1, const TNetTextEncoding* byteEncoding = nullptr,
                               const TNetTextEncoding* textEncoding = nullptr);
  AnsiString TakeBufferedText(const TNetTextEncoding* byteEncoding = nullptr,
                              const TNetTextEncoding* textEncoding = nullptr);
  void DiscardInput(Int64 count);
  void DrainInput();

  // --- writing ---
  virtual void WriteBytes(const TNetBytes& bytes, int count = -1, int offset = 0);
  void SendDirect(const TNetBytes& bytes, int count = -1, int offset = 0);
  virtual void WriteText(std::string_view text, const TNetTextEncoding* byteEncoding = nullptr,
                         const TNetTextEncoding* textEncoding = nullptr);
  virtual void WriteLine(std::string_view text = "", const TNetTextEncoding* byteEncoding = nullptr,
                         const TNetTextEncoding* textEncoding = nullptr);
  virtual void WriteLineDotStuffed(std::string_view text, const TNetTextEncoding* byteEncoding = nullptr,
                                   const TNetTextEncoding* textEncoding = nullptr);
  // All lines in one transport write; with `writeCount` the line count first (32 bits, network order).
  virtual void WriteLines(TStrings* lines, bool writeCount = false,
                          const TNetTextEncoding* byteEncoding = nullptr,
                          const TNetTextEncoding* textEncoding = nullptr);
  void WriteCharacter(char c, const TNetTextEncoding* byteEncoding = nullptr,
                      const TNetTextEncoding* textEncoding = nullptr);
  void WriteInt32(Longint value, bool toNetworkOrder = true);
  void WriteInt64(Int64 value, bool toNetworkOrder = true);
  // size < 0: from the position to the end; 0: the whole stream from 0; > 0: that many bytes.
  virtual void WriteStream(TStream* stream, Int64 size = 0, bool writeSize = false);
  virtual Int64 WriteFileContents(const AnsiString& fileName, bool allowPlatformTransfer = true);

  // --- write buffering ---
  virtual void BeginWriteBuffering(int threshold = -1);
  virtual void EndWriteBuffering();
  virtual void CancelWriteBuffering();
  virtual void ClearWriteBuffer();
  virtual void FlushWriteBuffer(int count = -1);
  bool IsWriteBuffering() const { return FPendingWrites != nullptr; }

  // --- properties ---
  virtual AnsiString Destination() const { return FDestination; }
  virtual void SetDestination(const AnsiString& value) { FDestination = value; }
  const AnsiString& Host() const { return FHost; }
  virtual void SetHost(const AnsiString& value) { FHost = value; }
  int Port() const { return FPort; }
  virtual void SetPort(int value) { FPort = value; }
  TNetConnectionIntercept* Intercept() const { return FIntercept; }
  virtual void SetIntercept(TNetConnectionIntercept* value);
  TNetBuffer* ReceiveBuffer() const { return FReceiveBuffer.get(); }
  TNetBuffer* PendingWrites() const { return FPendingWrites.get(); }
  bool LastLineSplit() const { return FLastLineSplit; }
  bool LastLineTimedOut() const { return FLastLineTimedOut; }
  int ReadTimeout() const { return FReadTimeout; }
  void SetReadTimeout(int value) { FReadTimeout = value; }

  bool LargeStream = false;
  int ConnectTimeout = 0;
  int CaptureLineLimit = -1;
  TNetMaxLineAction MaxLineAction = maException;
  int MaxLineLength = 16384;
  int RecvBufferSize = 32768;
  int SendBufferSize = 32768;
  int FlushThreshold = -1;
  const TNetTextEncoding* DefaultByteEncoding;
  const TNetTextEncoding* DefaultTextEncoding;

  void Notification(TComponent* component, TOperation operation) override;

  // The registry of handler classes, and the class clients create when they have no handler.
  static void SetDefaultHandlerClass(TNetIOHandlerClass cls);
  static TNetIOHandlerClass DefaultHandlerClass();
  static TNetIOHandler* CreateDefaultHandler(TComponent* owner);
  static void RegisterHandlerClass(TNetIOHandlerClass cls);

 protected:
  const TNetTextEncoding* ByteEncodingOr(const TNetTextEncoding* given) const;
  const TNetTextEncoding* TextEncodingOr(const TNetTextEncoding* given) const;
  void SetClosedGracefully(bool value) { FClosedGracefully = value; }

  bool FClosedGracefully = false;
  bool FIsOpen = false;

 private:
  // Moves what the peer has sent already into the receive buffer, without waiting; failures are dropped.
  void KeepArrivedInput();

  AnsiString FDestination;
  AnsiString FHost;
  int FPort = 0;
  std::unique_ptr<TNetBuffer> FReceiveBuffer;
  std::unique_ptr<TNetBuffer> FPendingWrites;
  // The write buffer of the last buffered exchange, emptied, for the next one to fill again.
  std::unique_ptr<TNetBuffer> FSpareWrites;
  // The room each transport read fills, kept between reads so that none allocates and clears it again;
  // the same for the slices ReadToStream hands on, for a line that goes out unconverted, and for the
  // buffered writes as they are sent.
  TNetBytes FReadChunk;
  TNetBytes FStreamChunk;
  TNetBytes FLineBytes;
  TNetBytes FFlushChunk;
  TNetConnectionIntercept* FIntercept = nullptr;  // borrowed, watched for destruction
  bool FLastLineSplit = false;
  bool FLastLineTimedOut = false;
  int FReadTimeout = -1;
};

}  // namespace tk
