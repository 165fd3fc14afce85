// The socket stack's usage count, the portable parts of TNetStack (errors, addresses, name resolution of
// literal addresses) and the socket list.
#include "net/core/Stack.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#include "net/core/EnglishFormat.h"
#include "net/core/Exceptions.h"
#include "net/core/IPText.h"
#include "net/core/SocketListWindows.h"
#include "net/core/TextRoutines.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Keeps one process-wide stack object alive while usages of it are held, and supplies its
// platform-independent behaviour. AcquireStack creates the object from the registered class and
// ReleaseStack frees it, both under the lock in TStackState, whereas GlobalStack hands out the
// pointer without locking. ReceiveBytes and SendBytes call the virtual raw operations and pass the
// result to CheckSocketResult, which turns -1 into an exception built from SocketLastError and the
// error table. ResolveHostName settles literal addresses itself and leaves other names to the
// virtual HostToAddress. Socket lists come from a separately registered class, and SelectOn hands
// a wait to the first list it is given.
const char* const SNetSocketError = "Socket Error # %d\r\n%s";
const char* const SNetStackAlreadyCreated = "Stack already created.";
const char* const SNetStackClassUndefined = "Stack Class is undefined.";
const char* const SNetIPVersionUnsupported = "The requested IPVersion / Address family is not supported.";
const char* const SNetIPv6Unavailable = "IPv6 unavailable";
const char* const SNetInvalidServiceName = "%s is not a valid service.";
const char* const SNetSetSizeExceeded = "Set Size Exceeded.";
const char* const SNetHostNotFound = "Host not found.";
const char* const SNetStackNotImplemented = "This build has no socket stack.";
const char* const SNetPackageSizeTooBig = "Package Size Too Big.";
const char* const SNetNotAllBytesSent = "Not all bytes sent.";

TK_IMPLEMENT_CLASS(TNetStack, TObject)
TK_IMPLEMENT_CLASS(TNetSocketList, TObject)

namespace {

// StackLock guards the global stack, its usage count and the stack class.
struct TStackState {
  TCriticalSection Lock;
  // Non-nil exactly while UsageCount is above zero; AcquireStack and ReleaseStack change the two
  // together under Lock.
  TNetStack* Stack = nullptr;
  int UsageCount = 0;
  // Starts as the platform's class, so AcquireStack works without a prior SetStackClass call.
  TNetStackClass Class = PlatformStackClass();
};

// A function-local static is built on the first call, and thread-safely, so code that runs during
// static initialisation elsewhere can already take a usage.
TStackState& State() {
  static TStackState state;
  return state;
}

// These two are atomics outside TStackState, so reading them takes no lock and does not depend on
// a stack existing.
std::atomic<bool> gIPv6FunctionsAvailable{false};
std::atomic<TNetSendFileRoutine> gSendFileRoutine{nullptr};

// Keyed by the Windows error numbers. The table is built once, on first use, and only read
// afterwards, so concurrent lookups need no lock.
const std::map<int, const char*>& SocketErrorTexts() {
  static const std::map<int, const char*> texts = {
      {10004, "Interrupted system call."},
      {10009, "Bad file number."},
      {10013, "Access denied."},
      {10014, "Buffer fault."},
      {10022, "Invalid argument."},
      {10024, "Too many open files."},
      {10035, "Operation would block."},
      {10036, "Operation now in progress."},
      {10037, "Operation already in progress."},
      {10038, "Socket operation on non-socket."},
      {10039, "Destination address required."},
      {10040, "Message too long."},
      {10041, "Protocol wrong type for socket."},
      {10042, "Bad protocol option."},
      {10043, "Protocol not supported."},
      {10044, "Socket type not supported."},
      {10045, "Operation not supported on socket."},
      {10046, "Protocol family not supported."},
      {10047, "Address family not supported by protocol family."},
      {10048, "Address already in use."},
      {10049, "Cannot assign requested address."},
      {10050, "Network is down."},
      {10051, "Network is unreachable."},
      {10052, "Net dropped connection or reset."},
      {10053, "Software caused connection abort."},
      {10054, "Connection reset by peer."},
      {10055, "No buffer space available."},
      {10056, "Socket is already connected."},
      {10057, "Socket is not connected."},
      {10058, "Cannot send or receive after socket is closed."},
      {10059, "Too many references, cannot splice."},
      {10060, "Connection timed out."},
      {10061, "Connection refused."},
      {10062, "Too many levels of symbolic links."},
      {10063, "File name too long."},
      {10064, "Host is down."},
      {10065, "No route to host."},
      {10066, "Directory not empty"},
  };
  return texts;
}

}  // namespace

// --- the usage count ----------------------------------------------------------------------------------

void TNetStack::AcquireStack() {
  TStackState& st = State();
  TLockGuard guard(st.Lock);
  if (st.UsageCount == 0) {
    // With no usage held the pointer must be nil; raising here keeps a leftover object from being
    // overwritten and leaked.
    if (st.Stack) throw ENetException(SNetStackAlreadyCreated);
    if (!st.Class) throw ENetException(SNetStackClassUndefined);
    // Creation comes before the count goes up. If Create raises, the count stays 0 and the pointer
    // nil, so the next AcquireStack simply tries again.
    st.Stack = st.Class->Create();
  }
  ++st.UsageCount;
}

void TNetStack::ReleaseStack() {
  TStackState& st = State();
  TLockGuard guard(st.Lock);
  // A surplus release must not drive the count negative: at -1 the next AcquireStack would skip
  // creation and leave the global pointer nil.
  if (st.UsageCount <= 0) return;
  if (--st.UsageCount == 0) {
    TNetStack* stack = st.Stack;
    // The global pointer is cleared before the object is freed, so GlobalStack answers nil, not a
    // half-destroyed object, while the destructor runs.
    st.Stack = nullptr;
    Free(stack);
  }
}

int TNetStack::StackUsageCount() {
  TStackState& st = State();
  TLockGuard guard(st.Lock);
  return st.UsageCount;
}

// Takes effect at the next creation only; a stack that already exists keeps its class until its
// last usage is released. Setting nil makes the next first usage raise SNetStackClassUndefined.
void TNetStack::SetStackClass(const MetaClass* cls) {
  TStackState& st = State();
  TLockGuard guard(st.Lock);
  st.Class = cls;
}

TNetStackClass TNetStack::StackClass() {
  TStackState& st = State();
  TLockGuard guard(st.Lock);
  return st.Class;
}

// Reads the pointer without the lock, so the caller must hold a usage of its own for as long as it
// uses the result.
TNetStack* GlobalStack() { return State().Stack; }

// Nil until a routine is installed, so callers test the result before calling through it.
TNetSendFileRoutine NetSendFileRoutine() { return gSendFileRoutine; }
void SetNetSendFileRoutine(TNetSendFileRoutine routine) { gSendFileRoutine = routine; }

bool IPv6FunctionsAvailable() { return gIPv6FunctionsAvailable; }
void SetIPv6FunctionsAvailable(bool value) { gIPv6FunctionsAvailable = value; }

// --- operations the platform supplies ------------------------------------------------------------------

void TNetStack::NotImplemented() const { throw ENetStackError(SNetStackNotImplemented); }

// The value-returning bodies below need no return statement because NotImplemented is declared
// noreturn.
AnsiString TNetStack::HostToAddress(const AnsiString&, TNetIPVersion) { NotImplemented(); }
AnsiString TNetStack::AddressToHost(const AnsiString&, TNetIPVersion) { NotImplemented(); }
AnsiString TNetStack::LocalHostName() { NotImplemented(); }
TNetSocket TNetStack::CreateSocket(int, int, TNetIPVersion, bool) { NotImplemented(); }
void TNetStack::BindSocket(TNetSocket, const AnsiString&, Word, TNetIPVersion) { NotImplemented(); }
void TNetStack::ConnectSocket(TNetSocket, const AnsiString&, Word, TNetIPVersion) { NotImplemented(); }
bool TNetStack::BeginConnect(TNetSocket, const AnsiString&, Word, TNetIPVersion) { NotImplemented(); }
void TNetStack::ListenOn(TNetSocket, int) { NotImplemented(); }
TNetSocket TNetStack::AcceptConnection(TNetSocket, AnsiString&, Word&, TNetIPVersion&) { NotImplemented(); }
void TNetStack::PeerAddressOf(TNetSocket, AnsiString&, Word&, TNetIPVersion&) { NotImplemented(); }
void TNetStack::LocalAddressOf(TNetSocket, AnsiString&, Word&, TNetIPVersion&) { NotImplemented(); }
void TNetStack::ShutdownAndClose(TNetSocket) { NotImplemented(); }
void TNetStack::CloseSocketHandle(TNetSocket) { NotImplemented(); }
int TNetStack::RawReceive(TNetSocket, void*, int) { NotImplemented(); }
int TNetStack::RawSend(TNetSocket, const void*, int) { NotImplemented(); }
void TNetStack::RawShutdown(TNetSocket, int) { NotImplemented(); }
int TNetStack::ReceiveDatagram(TNetSocket, TNetBytes&, AnsiString&, Word&, TNetIPVersion&) {
  NotImplemented();
}
int TNetStack::RawReceiveFrom(TNetSocket, void*, int, AnsiString&, Word&, TNetIPVersion&) {
  NotImplemented();
}
int TNetStack::RawSendTo(TNetSocket, const void*, int, const AnsiString&, Word, TNetIPVersion) {
  NotImplemented();
}
int TNetStack::SendDatagram(TNetSocket, const TNetBytes&, int, int, const AnsiString&, Word, TNetIPVersion) {
  NotImplemented();
}
int TNetStack::ReceiveMessage(TNetSocket, TNetBytes&, TNetPacketInfo&) { NotImplemented(); }
TNetSocket TNetStack::RawSocket(int, int, int, bool) { NotImplemented(); }
void TNetStack::RawGetOption(TNetSocket, int, int, void*, int&) { NotImplemented(); }
void TNetStack::RawSetOption(TNetSocket, int, int, const void*, int) { NotImplemented(); }
int TNetStack::SocketIoControl(TNetSocket, long, Cardinal&) { NotImplemented(); }
// Capability questions such as this one and SupportsFamily answer false instead of raising, so a
// caller can ask about IPv6 even where the stack has no sockets.
bool TNetStack::HasIPv6Protocol() { return false; }
void TNetStack::SetMulticastTTL(TNetSocket, int, TNetIPVersion) { NotImplemented(); }
void TNetStack::SetMulticastLoopback(TNetSocket, bool, TNetIPVersion) { NotImplemented(); }
bool TNetStack::JoinMulticastGroup(TNetSocket, const AnsiString&, const AnsiString&, TNetIPVersion) {
  NotImplemented();
}
bool TNetStack::LeaveMulticastGroup(TNetSocket, const AnsiString&, const AnsiString&, TNetIPVersion) {
  NotImplemented();
}
void TNetStack::WriteChecksum(TNetSocket, TNetBytes&, TNetIPVersion, Word, const AnsiString&, int) {
  NotImplemented();
}
void TNetStack::ListLocalAddresses(TStrings*) { NotImplemented(); }
void TNetStack::AddServiceNamesForPort(Word, TStrings*) { NotImplemented(); }
std::unique_ptr<TStringList> TNetStack::ServiceNamesForPort(Word) { NotImplemented(); }
int TNetStack::GetSocketOptionInt(TNetSocket, int, int) { NotImplemented(); }
void TNetStack::SetSocketOptionInt(TNetSocket, int, int, int) { NotImplemented(); }
void TNetStack::SetBlockingMode(TNetSocket, bool) { NotImplemented(); }
void TNetStack::ApplyKeepAlive(TNetSocket, bool, int, int) { NotImplemented(); }
bool TNetStack::SupportsFamily(TNetIPVersion) { return false; }
Word TNetStack::PortForService(const AnsiString&) { NotImplemented(); }
// The base class keeps no error code: this reads as 0 and SetSocketLastError discards its
// argument, both without raising.
int TNetStack::SocketLastError() { return 0; }
void TNetStack::SetSocketLastError(int) {}
int TNetStack::WaitOnSockets(TNetSocketSet*, TNetSocketSet*, TNetSocketSet*, int) { NotImplemented(); }

// --- errors -------------------------------------------------------------------------------------------

AnsiString TNetStack::SocketErrorMessage(int code) {
  const auto& texts = SocketErrorTexts();
  const auto it = texts.find(code);
  // A code missing from the table still yields a message with its number: 11001 gives "Socket
  // Error # 11001", the line break and no text.
  return FormatEnglish(SNetSocketError, {code, it == texts.end() ? "" : it->second});
}

void TNetStack::RaiseForSocketError(int code) {
  const AnsiString msg = SocketErrorMessage(code);
  // Code 10038 gets its own exception class, so a handler can tell a handle that is no socket from
  // other failures without comparing codes.
  if (code == NetErrNotSocket) throw ENetNotASocket(code, msg);
  throw ENetSocketError(code, msg);
}

void TNetStack::RaiseIPVersionUnsupported() { throw ENetIPVersionUnsupported(SNetIPVersionUnsupported); }

// Call it directly after the platform call: the error code is fetched only here, and another
// socket call in between could replace it.
int TNetStack::CheckSocketResult(int result) {
  if (result == -1) RaiseCurrentSocketError();
  return result;
}

// For failures the caller expects. With {10035} allowed, a result of -1 and last error 10035
// returns 10035, while last error 10054 raises. The code is read once, so the value compared is
// also the one returned or raised.
int TNetStack::CheckSocketResultExcept(int result, std::initializer_list<int> codes) {
  if (result != -1) return result;
  const int code = SocketLastError();
  if (std::find(codes.begin(), codes.end(), code) != codes.end()) return code;
  RaiseForSocketError(code);
}

bool TNetStack::IsWouldBlock(int result) { return CheckSocketResultExcept(result, {NetErrWouldBlock}) != 0; }

// --- addresses ----------------------------------------------------------------------------------------

AnsiString TNetStack::ResolveHostName(const AnsiString& host, TNetIPVersion version) {
  switch (version) {
    case Net_IPv4:
      if (SameTextNoCase(host, "LOCALHOST")) return "127.0.0.1";
      if (IsIPv4Text(host)) return host;
      return HostToAddress(host, Net_IPv4);
    case Net_IPv6: {
      // An empty canonical form means the host is no IPv6 literal, and only then is the resolver
      // asked.
      AnsiString canonical = CanonicalIPv6Text(host);
      return canonical.empty() ? HostToAddress(host, Net_IPv6) : canonical;
    }
  }
  // Reached only with a version value outside the two enumerators, since both cases return.
  RaiseIPVersionUnsupported();
}

bool TNetStack::IsIPv4Text(std::string_view text) {
  AnsiString rest(text);
  for (int i = 0; i < 4; ++i) {
    const int v = TrimStrToIntDef(ExtractToken(rest, "."), -1);
    if (v < 0 || v > 255) return false;
  }
  return rest.empty();
}

bool TNetStack::IsIPv4MulticastGroup(std::string_view text) {
  if (!IsIPv4Text(text)) return false;
  AnsiString rest(text);
  const int first = TrimStrToIntDef(ExtractToken(rest, "."), -1);
  return first >= 224 && first <= 239;
}

bool TNetStack::IsIPv6MulticastGroup(std::string_view text) {
  const AnsiString canonical = CanonicalIPv6Text(text);
  // Text that is no IPv6 literal has an empty canonical form and is therefore no group; the prefix
  // comparison ignores case.
  return !canonical.empty() && StartsWithNoCase(canonical, "FF");
}

// The current size of `bytes` is the room offered, so the caller sizes it first. It is not shrunk
// afterwards: only the first returned count of bytes is received data.
int TNetStack::ReceiveBytes(TNetSocket s, TNetBytes& bytes) {
  return CheckSocketResult(RawReceive(s, bytes.data(), static_cast<int>(bytes.size())));
}

int TNetStack::SendBytes(TNetSocket s, const TNetBytes& bytes, int count, int offset) {
  const int n = AvailableByteCount(bytes, count, offset);
  // An empty range returns 0 without a platform call, so no zero-length send goes out.
  if (n == 0) return 0;
  // The platform may take fewer than n bytes; the count comes back as it is, and a caller that
  // needs everything sent must continue from there.
  return CheckSocketResult(RawSend(s, bytes.data() + offset, n));
}

// Swaps the bytes inside each word and leaves the order of the words alone. Swapping twice
// restores the input, which is why NetToHostIPv6 can call this same routine.
TNetIPv6Words TNetStack::HostToNetIPv6(const TNetIPv6Words& words) {
  TNetIPv6Words out;
  for (size_t i = 0; i < words.size(); ++i) out[i] = HostToNet16(words[i]);
  return out;
}

// Sums little-endian words, folds the carries back in and inverts. Bytes 01 02 03 give 0x0201 +
// 0x0003 = 0x0204, and the result is 0xFDFB. Because the words are read low byte first, the result
// must also be stored low byte first. Empty input gives 0xFFFF.
Word TNetStack::InternetChecksum(const TNetBytes& bytes) {
  std::uint64_t sum = 0;
  const size_t n = bytes.size();
  for (size_t i = 0; i + 1 < n; i += 2) sum += LoadU16LE(&bytes[i]);
  // An odd last byte counts as the low half of a word whose high half is zero, as if a zero byte
  // followed it.
  if (n % 2) sum += bytes[n - 1];
  while (sum >> 16) sum = (sum >> 16) + (sum & 0xFFFF);
  // Folding has to loop because a fold can carry again: 0x1FFFF becomes 0x10000 and then 1. The
  // cast keeps the low 16 bits of the inverted 64-bit sum.
  return static_cast<Word>(~sum);
}

// Reads 4 bytes for Net_IPv4 and 16 for any other version, so `address` must hold that many.
AnsiString TNetStack::AddressToText(const Byte* address, TNetIPVersion version) {
  if (version == Net_IPv4)
    return IntToStr(address[0]) + "." + IntToStr(address[1]) + "." + IntToStr(address[2]) + "." +
           IntToStr(address[3]);
  AnsiString out;
  for (int i = 0; i < 8; ++i) {
    if (i) out += ':';
    // Each pair of bytes is one word, high byte first: 00 01 is written as "1" and 00 00 as "0".
    out += IntToHex(LoadU16BE(address + 2 * i), 1);
  }
  return out;
}

// The counterpart of AddressToText: `address` must have room for 4 bytes (IPv4) or 16 (IPv6). IPv6
// words are stored high byte first, so 0x2001 becomes the bytes 20 01.
void TNetStack::TextToAddress(std::string_view text, Byte* address, TNetIPVersion version) {
  if (version == Net_IPv4) {
    AnsiString rest(text);
    for (int i = 0; i < 4; ++i) address[i] = static_cast<Byte>(TrimStrToInt(ExtractToken(rest, ".")));
    return;
  }
  TNetIPv6Words words;
  IPv6TextToWords(text, words);
  for (int i = 0; i < 8; ++i) StoreU16BE(address + 2 * i, words[i]);
}

// --- socket lists -------------------------------------------------------------------------------------

namespace {
// Nil stands for the default class; SocketListClass substitutes it on reading, so nothing has to
// be registered at start-up.
std::atomic<const TNetSocketList::MetaClass*> gSocketListClass{nullptr};
}  // namespace

std::unique_ptr<TNetSocketList> TNetSocketList::NewSocketList() {
  return std::unique_ptr<TNetSocketList>(SocketListClass()->Create());
}

void TNetSocketList::SetSocketListClass(const MetaClass* cls) { gSocketListClass = cls; }

const TNetSocketList::MetaClass* TNetSocketList::SocketListClass() {
  // The atomic is loaded once into a local, so a concurrent SetSocketListClass(nullptr) cannot
  // turn the tested value into a nil result.
  const MetaClass* cls = gSocketListClass;
  return cls ? cls : &TNetSocketListWindows::ClassInfo;
}

bool TNetSocketList::SelectOn(TNetSocketList* read, TNetSocketList* write, TNetSocketList* error,
                              int timeout) {
  // The waiter only selects whose Select override runs; it still receives all three lists in their
  // own roles. With read nil and write given, the write list does the wait.
  TNetSocketList* waiter = read ? read : write ? write : error;
  return waiter && waiter->Select(read, write, error, timeout);
}

// The fallback for list classes that cannot wait: it returns at once, ignoring the time-out and
// leaving the lists unchanged.
bool TNetSocketList::Select(TNetSocketList*, TNetSocketList*, TNetSocketList*, int) { return false; }

}  // namespace tk
