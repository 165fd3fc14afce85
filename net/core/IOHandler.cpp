// The buffered transport: filling the receive buffer, lines, bytes, streams, and buffered writes.
#include "net/core/IOHandler.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/SocketHandle.h"
#include "net/core/Stack.h"
#include "net/core/TextRoutines.h"
#include "net/core/Ticks.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

const char* const SNetNotConnected = "Not Connected";
const char* const SNetDisconnected = "Disconnected.";
const char* const SNetReadTimedOut = "Read timed out.";
const char* const SNetMaxLineLengthExceeded = "Max line length exceeded.";
const char* const SNetReadLnWaitMaxAttempts = "Max line read attempts exceeded.";
const char* const SNetMaxCaptureLineExceeded = "Maximum number of line allowed exceeded";
const char* const SNetObjectTypeNotSupported = "Object type not supported.";
const char* const SNetNoDataToRead = "No data to read.";
const char* const SNetRequiresLargeStream = "Set LargeStream to True to send streams greater than 2GB";
const char* const SNetStreamDataTooLarge = "Data is too large for stream";
const char* const SNetFileNotFound = "File \"%s\" not found";

TK_IMPLEMENT_CLASS(TNetIOHandler, TNetComponent)
TK_PROPERTIES(TNetIOHandler, TK_PROPERTY(Destination, Destination, SetDestination),
              TK_PROPERTY(Host, Host, SetHost), TK_PROPERTY(Intercept, Intercept, SetIntercept),
              TK_PROPERTY(MaxLineAction, MaxLineAction, MaxLineAction, TK_DEFAULT(maException)),
              TK_PROPERTY(MaxLineLength, MaxLineLength, MaxLineLength, TK_DEFAULT(16384)),
              TK_PROPERTY(Port, Port, SetPort, TK_DEFAULT(0)),
              TK_PROPERTY(RecvBufferSize, RecvBufferSize, RecvBufferSize, TK_DEFAULT(32768)),
              TK_PROPERTY(SendBufferSize, SendBufferSize, SendBufferSize, TK_DEFAULT(32768)))

TNetIOHandler::TNetIOHandler(TComponent* owner)
    : TNetComponent(owner),
      DefaultByteEncoding(GetASCIIEncoding()),
      DefaultTextEncoding(GetOSDefaultEncoding()) {
  FReceiveBuffer =
      std::make_unique<TNetBuffer>([this](TNetBuffer*, int count) { WorkProgress(wmRead, count); });
}

TNetIOHandler::~TNetIOHandler() {
  // A concrete handler closes its own transport in its destructor; what is left here is the base's part.
  try {
    TNetIOHandler::CloseTransport();
  } catch (...) {
  }
}

const TNetTextEncoding* TNetIOHandler::ByteEncodingOr(const TNetTextEncoding* given) const {
  return FirstAssignedEncoding(given, DefaultByteEncoding, encASCII);
}

const TNetTextEncoding* TNetIOHandler::TextEncodingOr(const TNetTextEncoding* given) const {
  return FirstAssignedEncoding(given, DefaultTextEncoding, encOSDefault);
}

// --- state ------------------------------------------------------------------------------------------

void TNetIOHandler::OpenTransport() {
  FIsOpen = false;
  FClosedGracefully = false;
  ClearWriteBuffer();
  FReceiveBuffer->ResetBuffer();
  FIsOpen = true;
}

void TNetIOHandler::CloseTransport() {
  ScopeGuard closeAnyway([&] {
    FIsOpen = false;
    ClearWriteBuffer();
  });
  if (FIntercept) FIntercept->DetachConnection();
}

bool TNetIOHandler::HandlerConnected() { return KnownConnected(); }

bool TNetIOHandler::KnownConnected() {
  CheckDisconnect(false, false);
  return FIsOpen && ((!FClosedGracefully && FReceiveBuffer) || !InputIsEmpty());
}

bool TNetIOHandler::PollForData(int timeout) {
  // The connected test may itself move pending bytes into the buffer; those count as data.
  const int before = FReceiveBuffer->UnreadCount();
  if (!HandlerConnected()) return false;
  if (FReceiveBuffer->UnreadCount() > before) return true;
  return FillInputBuffer(false, timeout, false) > 0;
}

void TNetIOHandler::RaiseClosedGracefully() {
  throw ENetConnClosedGracefully(SNetConnectionClosedGracefully);
}

void TNetIOHandler::SetIntercept(TNetConnectionIntercept* value) {
  if (value == FIntercept) return;
  if (FIntercept) FIntercept->RemoveFreeNotification(this);
  FIntercept = value;
  if (FIntercept) FIntercept->FreeNotification(this);
}

void TNetIOHandler::Notification(TComponent* component, TOperation operation) {
  TNetComponent::Notification(component, operation);
  if (operation == opRemove && component == FIntercept) FIntercept = nullptr;
}

// --- filling the receive buffer -------------------------------------------------------------------------

int TNetIOHandler::FillInputBuffer(bool raiseIfDisconnected, int timeout, bool raiseOnTimeout) {
  if (timeout == -1) timeout = (FReadTimeout == -1 || FReadTimeout == 0) ? -2 : FReadTimeout;
  CheckDisconnect(raiseIfDisconnected, false);
  if (!TransportAvailable()) {
    if (raiseIfDisconnected) throw ENetException(SNetNotConnected);
    return 0;
  }
  while (true) {
    int count = 0;
    if (!WaitReadable(timeout)) {
      if (raiseOnTimeout) throw ENetReadTimeout(SNetReadTimedOut);
      return -1;
    }
    if (FIsOpen) {
      if (TransportAvailable()) {
        FReadChunk.resize(static_cast<size_t>(std::max(RecvBufferSize, 1)));
        count = TransportRead(FReadChunk);
        if (count > 0 && FIntercept) {
          TNetBytes chunk(FReadChunk.begin(), FReadChunk.begin() + count);
          FIntercept->FilterReceived(chunk);
          count = static_cast<int>(chunk.size());
          FReceiveBuffer->AppendToBuffer(chunk);
        } else if (count > 0) {
          FReceiveBuffer->AppendToBuffer(FReadChunk, count);
        }
      } else if (raiseIfDisconnected) {
        throw ENetClosedSocket(SNetDisconnected);
      }
    } else if (raiseIfDisconnected) {
      throw ENetNotConnected(SNetNotConnected);
    }
    if (count < 0) {
      const int code = TransportErrorCode(count);
      FClosedGracefully = true;
      CloseTransport();
      if (InputIsEmpty() && raiseIfDisconnected) RaiseTransportError(code);
      count = 0;
    } else if (count == 0) {
      FClosedGracefully = true;
    }
    CheckDisconnect(raiseIfDisconnected, false);
    if (count != 0) return count;
    if (!TransportAvailable()) return 0;
  }
}

void TNetIOHandler::KeepArrivedInput() {
  // A peer may answer before it has read all that was sent to it (a server refusing an upload) and then
  // reset the connection: its answer arrived before the reset and stays readable from the buffer.
  try {
    while (FillInputBuffer(false, 0, false) > 0) {
    }
  } catch (const Exception&) {
    // The failed write is what the caller hears about.
  }
}

// --- lines ------------------------------------------------------------------------------------------

AnsiString TNetIOHandler::ReadLine(std::string_view terminator, int timeout, int maxLength,
                                   const TNetTextEncoding* byteEncoding,
                                   const TNetTextEncoding* textEncoding) {
  AnsiString line;
  ReadLineInto(line, terminator, timeout, maxLength, byteEncoding, textEncoding);
  return line;
}

void TNetIOHandler::ReadLineInto(AnsiString& line, std::string_view terminator, int timeout, int maxLength,
                                 const TNetTextEncoding* byteEncoding, const TNetTextEncoding* textEncoding) {
  byteEncoding = ByteEncodingOr(byteEncoding);
  textEncoding = TextEncodingOr(textEncoding);
  if (maxLength < 0) maxLength = MaxLineLength;
  if (terminator.empty()) terminator = "\n";
  TNetBytes converted;
  if (!SameBytesIn(textEncoding, byteEncoding, terminator))
    converted = TextToByteArray(terminator, -1, 1, byteEncoding, textEncoding);
  const Byte* term = converted.empty() ? reinterpret_cast<const Byte*>(terminator.data()) : converted.data();
  const int termLength = static_cast<int>(converted.empty() ? terminator.size() : converted.size());
  FLastLineSplit = false;
  FLastLineTimedOut = false;
  int found = -1;
  int searchStart = 0;
  // The clock is read only once the line has to wait: most lines are in the buffer already.
  std::optional<Cardinal> startTicks;
  while (true) {
    const int n = FReceiveBuffer->UnreadCount();
    if (n > 0) {
      found = n > searchStart ? FReceiveBuffer->FindBytes(term, termLength, searchStart) : -1;
      searchStart = std::max(n - termLength + 1, 0);
    }
    // A terminator that has not arrived can only begin after the unread bytes' last termLength - 1, so
    // once those lie beyond the maximum the line is too long now: waiting would only buffer more.
    const bool tooLong =
        maxLength > 0 && (found > maxLength || (found < 0 && n > maxLength + termLength - 1));
    if (tooLong) {
      if (MaxLineAction == maException) throw ENetReadLnMaxLineLengthExceeded(SNetMaxLineLengthExceeded);
      FLastLineSplit = true;
      FReceiveBuffer->PeekTextInto(line, maxLength, byteEncoding, textEncoding);
      FReceiveBuffer->DiscardBytes(maxLength);
      return;
    }
    if (found >= 0) break;
    CheckDisconnect(true, true);
    if (timeout >= 0 && !startTicks) startTicks = CurrentTicks();
    FLastLineTimedOut = FillInputBuffer(true, timeout, timeout == -1) == -1;
    if (!FLastLineTimedOut && timeout >= 0)
      FLastLineTimedOut = TicksElapsed(*startTicks, CurrentTicks()) >= static_cast<Cardinal>(timeout);
    if (FLastLineTimedOut) {
      line.clear();
      return;
    }
  }
  int length = found;
  if (termLength == 1 && term[0] == '\n' && length > 0 && FReceiveBuffer->PeekByte(length - 1) == '\r')
    --length;
  FReceiveBuffer->PeekTextInto(line, length, byteEncoding, textEncoding);
  FReceiveBuffer->DiscardBytes(found + termLength);
}

AnsiString TNetIOHandler::ReadLineWait(int attempts, const TNetTextEncoding* byteEncoding,
                                       const TNetTextEncoding* textEncoding) {
  if (attempts < 0) attempts = std::numeric_limits<int>::max();
  for (int i = 0; i < attempts; ++i) {
    AnsiString line = Trim(ReadLine("\n", -1, -1, byteEncoding, textEncoding));
    if (!line.empty()) return line;
    if (FLastLineTimedOut) throw ENetReadTimeout(SNetReadTimedOut);
  }
  throw ENetReadLnWaitMaxAttemptsExceeded(SNetReadLnWaitMaxAttempts);
}

// --- bytes and values ---------------------------------------------------------------------------------

void TNetIOHandler::ReadByteArray(TNetBytes& bytes, int count, bool append) {
  NetAssert(FReceiveBuffer != nullptr, "ReadByteArray: no receive buffer");
  if (count > 0) {
    while (FReceiveBuffer->UnreadCount() < count) {
      const int added = FillInputBuffer(false, -1, true);
      if (added <= 0 || FReceiveBuffer->UnreadCount() < count) CheckDisconnect(true, true);
    }
    FReceiveBuffer->TakeBytes(bytes, count, append);
  } else if (count < 0) {
    FillInputBuffer(false, FReadTimeout, false);
    CheckDisconnect(true, true);
    FReceiveBuffer->TakeBytes(bytes, -1, append);
  }
}

Byte TNetIOHandler::ReadOneByte() {
  TNetBytes b;
  ReadByteArray(b, 1, false);
  return b[0];
}

Longint TNetIOHandler::ReadInt32Value(bool fromNetworkOrder) {
  TNetBytes b;
  ReadByteArray(b, 4, false);
  Cardinal v = ReadUInt32At(b, 0);
  if (fromNetworkOrder) v = TNetStack::NetToHost32(v);
  return static_cast<Longint>(v);
}

Int64 TNetIOHandler::ReadInt64Value(bool fromNetworkOrder) {
  TNetBytes b;
  ReadByteArray(b, 8, false);
  Int64 v = ReadInt64At(b, 0);
  return fromNetworkOrder ? TNetStack::NetToHost64(v) : v;
}

char TNetIOHandler::ReadCharacter(const TNetTextEncoding* byteEncoding,
                                  const TNetTextEncoding* textEncoding) {
  byteEncoding = ByteEncodingOr(byteEncoding);
  textEncoding = TextEncodingOr(textEncoding);
  TNetBytes bytes;
  const int most = std::max(byteEncoding->MaxBytesFor(2), 1);
  for (int i = 0; i < most; ++i) {
    bytes.push_back(ReadOneByte());
    const WideString chars = byteEncoding->DecodeToChars(bytes);
    if (!chars.empty()) {
      const TNetBytes out = textEncoding->EncodeToBytes(chars);
      NetAssert(out.size() == 1, "ReadCharacter: the text encoding needs one byte per character");
      return static_cast<char>(out[0]);
    }
  }
  NetAssert(false, "ReadCharacter: no character in the bytes read");
  return '\0';
}

AnsiString TNetIOHandler::TakeBufferedText(const TNetTextEncoding* byteEncoding,
                                           const TNetTextEncoding* textEncoding) {
  return FReceiveBuffer->TakeText(-1, ByteEncodingOr(byteEncoding), TextEncodingOr(textEncoding));
}

// --- streams ------------------------------------------------------------------------------------------

void GrowStreamTo(TStream* stream, Int64 size) {
  const Int64 position = stream->Position();
  stream->SetSize(size);
  stream->SetPosition(position);
}

void TNetIOHandler::ReadToStream(TStream* stream, Int64 count, bool untilDisconnect) {
  NetAssert(stream != nullptr, "ReadToStream: no stream");
  if (count == -1 && !untilDisconnect) count = LargeStream ? ReadInt64Value() : ReadInt32Value();
  if (count >= 0) {
    if (stream->Position() > std::numeric_limits<Int64>::max() - count)
      throw ENetIOHandlerStreamDataTooLarge(SNetStreamDataTooLarge);
  } else {
    untilDisconnect = true;
  }
  WorkBegin(wmRead, untilDisconnect ? 0 : count);
  ScopeGuard endWork([&] { WorkEnd(wmRead); });

  const int buffered = FReceiveBuffer->UnreadCount();
  const int first = untilDisconnect ? buffered : static_cast<int>(std::min<Int64>(buffered, count));
  if (first > 0) {
    FReceiveBuffer->TakeToStream(stream, first);
    if (!untilDisconnect) count -= first;
  }
  const int chunkSize = std::max(RecvBufferSize, 1);
  TNetBytes& chunk = FStreamChunk;
  while (untilDisconnect || count > 0) {
    int wanted = untilDisconnect ? chunkSize : static_cast<int>(std::min<Int64>(chunkSize, count));
    chunk.clear();
    try {
      ReadByteArray(chunk, wanted, false);
    } catch (const Exception& e) {
      wanted = std::min(wanted, FReceiveBuffer->UnreadCount());
      if (wanted > 0) {
        FReceiveBuffer->TakeBytes(chunk, wanted, false);
        TNetStreamHelperTk::StreamWriteFrom(stream, chunk, wanted);
      }
      if (untilDisconnect && Is<ENetConnClosedGracefully>(&e)) break;
      throw;
    }
    TNetAntiFreezeBase::PumpIfNeeded(true);
    TNetStreamHelperTk::StreamWriteFrom(stream, chunk, wanted);
    if (!untilDisconnect) count -= wanted;
  }
}

AnsiString TNetIOHandler::ReadAllText(const TNetTextEncoding* byteEncoding,
                                      const TNetTextEncoding* textEncoding) {
  WorkBegin(wmRead);
  try {
    if (HandlerConnected())
      while (FillInputBuffer(false, 250, false) != 0) {
      }
  } catch (const Exception&) {
    // The peer's end, a reset or a time-out: what came so far is the text.
  }
  WorkEnd(wmRead);
  return TakeBufferedText(byteEncoding, textEncoding);
}

void TNetIOHandler::CaptureLines(TObject* dest, int& lineCount, std::string_view delimiter,
                                 bool undoDotStuffing, const TNetTextEncoding* byteEncoding,
                                 const TNetTextEncoding* textEncoding) {
  lineCount = 0;
  auto* list = Is<TStrings>(dest) ? static_cast<TStrings*>(dest) : nullptr;
  auto* stream = Is<TStream>(dest) ? static_cast<TStream*>(dest) : nullptr;
  if (!list && !stream) throw ENetObjectTypeNotSupported(SNetObjectTypeNotSupported);
  WorkBegin(wmRead);
  ScopeGuard endWork([&] { WorkEnd(wmRead); });
  while (true) {
    AnsiString line = ReadLine("\n", -1, -1, byteEncoding, textEncoding);
    if (line == delimiter) break;
    if (CaptureLineLimit > 0 && lineCount > CaptureLineLimit)
      throw ENetMaxCaptureLineExceeded(SNetMaxCaptureLineExceeded);
    if (undoDotStuffing && line.starts_with("..")) line.erase(0, 1);
    ++lineCount;
    if (list)
      list->Add(line);
    else
      EncodeTextToStream(stream, line + "\r\n", -1, 1, ByteEncodingOr(byteEncoding),
                         TextEncodingOr(textEncoding));
  }
}

AnsiString TNetIOHandler::InputLine(std::string_view mask, bool echo, int tabWidth, int maxLength,
                                    const TNetTextEncoding* byteEncoding,
                                    const TNetTextEncoding* textEncoding) {
  if (maxLength < 0) maxLength = MaxLineLength;
  AnsiString line;
  while (true) {
    const char c = ReadCharacter(byteEncoding, textEncoding);
    if (c == '\n') break;
    if (static_cast<int>(line.size()) > maxLength) continue;
    if (c == 8) {
      if (!line.empty()) {
        line.pop_back();
        if (echo) WriteText("\b \b", byteEncoding, textEncoding);
      }
    } else if (c == 9) {
      if (tabWidth <= 0) {
        line += '\t';
        if (echo) WriteCharacter('\t', byteEncoding, textEncoding);
      } else {
        const AnsiString blanks(static_cast<size_t>(tabWidth - static_cast<int>(line.size()) % tabWidth),
                                ' ');
        line += blanks;
        if (echo) WriteText(blanks, byteEncoding, textEncoding);
      }
    } else if (c != 13 && c != 27) {
      line += c;
      if (echo) {
        if (!mask.empty())
          WriteText(mask, byteEncoding, textEncoding);
        else
          WriteCharacter(c, byteEncoding, textEncoding);
      }
    }
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (echo) WriteLine("", byteEncoding, textEncoding);
  return line;
}

void TNetIOHandler::DiscardInput(Int64 count) {
  NetAssert(count >= 0, "DiscardInput: negative count");
  if (count == 0) return;
  WorkBegin(wmRead, count);
  ScopeGuard endWork([&] { WorkEnd(wmRead); });
  while (count > 0) {
    if (!InputIsEmpty()) {
      const int n = static_cast<int>(std::min<Int64>(count, FReceiveBuffer->UnreadCount()));
      FReceiveBuffer->DiscardBytes(n);
      count -= n;
    } else if (FillInputBuffer(false, -1, true) <= 0) {
      CheckDisconnect(true, true);
    }
  }
}

void TNetIOHandler::DrainInput() {
  WorkBegin(wmRead);
  ScopeGuard endWork([&] { WorkEnd(wmRead); });
  FReceiveBuffer->DiscardBytes(FReceiveBuffer->UnreadCount());
  try {
    while (true) {
      if (FillInputBuffer(false, -1, true) > 0)
        FReceiveBuffer->DiscardBytes(FReceiveBuffer->UnreadCount());
      else
        CheckDisconnect(true, true);
      TNetAntiFreezeBase::PumpIfNeeded(true);
    }
  } catch (const ENetConnClosedGracefully&) {
    FReceiveBuffer->DiscardBytes(FReceiveBuffer->UnreadCount());
  }
}

// --- writing ------------------------------------------------------------------------------------------

void TNetIOHandler::WriteBytes(const TNetBytes& bytes, int count, int offset) {
  const int n = AvailableByteCount(bytes, count, offset);
  if (n < 1) return;
  if (FPendingWrites) {
    FPendingWrites->AppendToBuffer(bytes, n, offset);
    if (FlushThreshold > 0)
      while (FPendingWrites && FPendingWrites->UnreadCount() >= FlushThreshold)
        FlushWriteBuffer(FlushThreshold);
    return;
  }
  SendDirect(bytes, n, offset);
}

void TNetIOHandler::SendDirect(const TNetBytes& bytes, int count, int offset) {
  CheckDisconnect(true, true);
  TNetBytes filtered;
  const TNetBytes* data = &bytes;
  int position = offset;
  int remaining = AvailableByteCount(bytes, count, offset);
  if (FIntercept) {
    filtered = ByteSubArray(bytes, remaining, offset);
    FIntercept->FilterOutgoing(filtered);
    data = &filtered;
    position = 0;
    remaining = static_cast<int>(filtered.size());
  }
  while (remaining > 0) {
    const int n = TransportWrite(*data, position, remaining);
    if (n < 0) {
      const int code = TransportErrorCode(n);
      KeepArrivedInput();
      FClosedGracefully = true;
      CloseTransport();
      RaiseTransportError(code);
    }
    TNetAntiFreezeBase::PumpIfNeeded(false);
    if (n == 0) {
      // A transport that takes nothing of a non-empty range will never take it: the connection is over.
      FClosedGracefully = true;
      CheckDisconnect(false, false);
      RaiseClosedGracefully();
    }
    CheckDisconnect(true, false);
    WorkProgress(wmWrite, n);
    position += n;
    remaining -= n;
  }
}

void TNetIOHandler::WriteText(std::string_view text, const TNetTextEncoding* byteEncoding,
                              const TNetTextEncoding* textEncoding) {
  if (text.empty()) return;
  WriteBytes(TextToByteArray(text, -1, 1, ByteEncodingOr(byteEncoding), TextEncodingOr(textEncoding)));
}

void TNetIOHandler::WriteLine(std::string_view text, const TNetTextEncoding* byteEncoding,
                              const TNetTextEncoding* textEncoding) {
  byteEncoding = ByteEncodingOr(byteEncoding);
  textEncoding = TextEncodingOr(textEncoding);
  if (SameBytesIn(textEncoding, byteEncoding, text) && SameBytesIn(textEncoding, byteEncoding, "\r\n")) {
    FLineBytes.assign(text.begin(), text.end());
    FLineBytes.push_back('\r');
    FLineBytes.push_back('\n');
    WriteBytes(FLineBytes);
    return;
  }
  WriteText(AnsiString(text) + "\r\n", byteEncoding, textEncoding);
}

void TNetIOHandler::WriteLineDotStuffed(std::string_view text, const TNetTextEncoding* byteEncoding,
                                        const TNetTextEncoding* textEncoding) {
  if (text.starts_with('.'))
    WriteLine("." + AnsiString(text), byteEncoding, textEncoding);
  else
    WriteLine(text, byteEncoding, textEncoding);
}

void TNetIOHandler::WriteLines(TStrings* lines, bool writeCount, const TNetTextEncoding* byteEncoding,
                               const TNetTextEncoding* textEncoding) {
  const bool buffering = !IsWriteBuffering();
  if (buffering) BeginWriteBuffering(-1);
  ScopeGuard cancel([&] {
    if (buffering) CancelWriteBuffering();
  });
  if (writeCount) WriteInt32(lines->Count());
  for (int i = 0; i < lines->Count(); ++i) WriteLine(lines->Strings(i), byteEncoding, textEncoding);
  cancel.Dismiss();
  if (buffering) EndWriteBuffering();
}

void TNetIOHandler::WriteCharacter(char c, const TNetTextEncoding* byteEncoding,
                                   const TNetTextEncoding* textEncoding) {
  WriteBytes(CharToByteArray(c, ByteEncodingOr(byteEncoding), TextEncodingOr(textEncoding)));
}

void TNetIOHandler::WriteInt32(Longint value, bool toNetworkOrder) {
  Cardinal v = static_cast<Cardinal>(value);
  if (toNetworkOrder) v = TNetStack::HostToNet32(v);
  WriteBytes(UInt32ToByteArray(v));
}

void TNetIOHandler::WriteInt64(Int64 value, bool toNetworkOrder) {
  WriteBytes(Int64ToByteArray(toNetworkOrder ? TNetStack::HostToNet64(value) : value));
}

void TNetIOHandler::WriteStream(TStream* stream, Int64 size, bool writeSize) {
  if (size < 0) {
    size = std::max<Int64>(stream->Size() - stream->Position(), 0);
  } else if (size == 0) {
    stream->SetPosition(0);
    size = stream->Size();
  }
  if (writeSize) {
    if (LargeStream) {
      WriteInt64(size);
    } else {
      if (size > std::numeric_limits<Longint>::max())
        throw ENetIOHandlerRequiresLargeStream(SNetRequiresLargeStream);
      WriteInt32(static_cast<Longint>(size));
    }
  }
  WorkBegin(wmWrite, size);
  ScopeGuard endWork([&] { WorkEnd(wmWrite); });
  const int chunkSize = std::max(SendBufferSize, 1);
  TNetBytes chunk;
  while (size > 0) {
    const Int64 read = TNetStreamHelperTk::StreamReadInto(stream, chunk, std::min<Int64>(chunkSize, size), 0);
    if (read <= 0) throw ENetNoDataToRead(SNetNoDataToRead);
    WriteBytes(chunk, static_cast<int>(read), 0);
    size -= read;
  }
}

Int64 TNetIOHandler::WriteFileContents(const AnsiString& fileName, bool) {
  const Cardinal previous = platform::SetErrorMode(platform::SemFailCriticalErrors);
  ScopeGuard restore([&] { platform::SetErrorMode(previous); });
  if (!FileExists(fileName)) throw ENetFileNotFound(SNetFileNotFound, {fileName});
  TNetReadFileExclusiveStream file(fileName);
  const Int64 size = file.Size();
  WriteStream(&file, 0, false);
  return size;
}

// --- write buffering ------------------------------------------------------------------------------------

void TNetIOHandler::BeginWriteBuffering(int threshold) {
  if (FPendingWrites)
    FPendingWrites->ResetBuffer();
  else
    FPendingWrites = FSpareWrites ? std::move(FSpareWrites) : std::make_unique<TNetBuffer>();
  FlushThreshold = threshold;
}

void TNetIOHandler::EndWriteBuffering() {
  ScopeGuard drop([&] {
    if (!FPendingWrites) return;
    FPendingWrites->ResetBuffer();
    FSpareWrites = std::move(FPendingWrites);
  });
  FlushWriteBuffer(-1);
}

void TNetIOHandler::CancelWriteBuffering() {
  ClearWriteBuffer();
  EndWriteBuffering();
}

void TNetIOHandler::ClearWriteBuffer() {
  if (FPendingWrites) FPendingWrites->ResetBuffer();
}

void TNetIOHandler::FlushWriteBuffer(int count) {
  if (!FPendingWrites || FPendingWrites->UnreadCount() == 0) return;
  const int n = count < 0 ? FPendingWrites->UnreadCount() : std::min(count, FPendingWrites->UnreadCount());
  // A large flush (a buffered upload) does not stay allocated with the handler.
  ScopeGuard trim([&] {
    if (FFlushChunk.capacity() > static_cast<size_t>(TNetBuffer::KeptMemory)) TNetBytes().swap(FFlushChunk);
  });
  FPendingWrites->TakeBytes(FFlushChunk, n, false);
  SendDirect(FFlushChunk, n);
}

// --- the handler class registry -------------------------------------------------------------------------

namespace {
struct THandlerRegistry {
  std::mutex Lock;
  TNetIOHandlerClass Default = nullptr;
  std::vector<TNetIOHandlerClass> Classes;
};
THandlerRegistry& Registry() {
  static THandlerRegistry registry;
  return registry;
}
}  // namespace

void TNetIOHandler::SetDefaultHandlerClass(TNetIOHandlerClass cls) {
  {
    std::lock_guard<std::mutex> guard(Registry().Lock);
    Registry().Default = cls;
  }
  RegisterHandlerClass(cls);
}

TNetIOHandlerClass TNetIOHandler::DefaultHandlerClass() {
  std::lock_guard<std::mutex> guard(Registry().Lock);
  return Registry().Default;
}

TNetIOHandler* TNetIOHandler::CreateDefaultHandler(TComponent* owner) {
  TNetIOHandlerClass cls = DefaultHandlerClass();
  if (!cls) return nullptr;
  return As<TNetIOHandler>(cls->Create(owner));
}

void TNetIOHandler::RegisterHandlerClass(TNetIOHandlerClass cls) {
  std::lock_guard<std::mutex> guard(Registry().Lock);
  auto& classes = Registry().Classes;
  if (std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
}

}  // namespace tk
