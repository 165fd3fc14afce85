// Composing exceptions from OpenSSL's error queue and its session error kinds.
#include "net/tls/OpenSSLErrors.h"

#include <memory>

#include "net/core/Stack.h"

namespace tk {

// Turns OpenSSL failures into exceptions whose message joins the caller's text, OpenSSL's text and
// an optional detail. Crypto failures take the oldest code from the thread's error queue; session
// failures are first sorted by their SSL_get_error kind. Both end in a helper that creates the
// exception from a class chosen at run time and stores the codes if that class has room for them.
const char* const SNetOSSLUnexpectedEof = "EOF was observed that violates the protocol";

namespace {

// OpenSSL's texts for its codes can be longer than 200 characters; it cuts what does not fit.
constexpr size_t kErrorTextSize = 256;

// With all three parts the result is msg, text and detail on separate lines; an empty msg or
// detail leaves no blank line behind.
AnsiString Compose(const AnsiString& msg, const AnsiString& text, const AnsiString& detail) {
  AnsiString result = msg.empty() ? text : msg + "\r\n" + text;
  if (!detail.empty()) result += "\r\n" + detail;
  return result;
}

[[noreturn]] void RaiseCrypto(ExceptClass cls, Cardinal code, const AnsiString& msg,
                              const AnsiString& detail) {
  std::unique_ptr<Exception> e(cls->Create(Compose(msg, OpenSslErrorText(code), detail)));
  if (Is<ENetOpenSSLAPICryptoError>(e.get()))
    static_cast<ENetOpenSSLAPICryptoError*>(e.get())->OpenSslErrorCode = code;
  e->Rethrow();
  __builtin_unreachable();  // Rethrow raises; the compiler cannot see through the virtual call
}

[[noreturn]] void RaiseSession(ExceptClass cls, int kind, int result, const AnsiString& text) {
  std::unique_ptr<Exception> e(cls->Create(text));
  if (Is<ENetOpenSSLAPISSLError>(e.get())) {
    auto* session = static_cast<ENetOpenSSLAPISSLError*>(e.get());
    session->TlsErrorCode = kind;
    session->TlsResult = result;
  }
  e->Rethrow();
  __builtin_unreachable();  // Rethrow raises; the compiler cannot see through the virtual call
}

// Takes the entry off the queue, so a second call reports the next error. The result is 0 when the
// queue is empty or the library is not loaded.
Cardinal NextQueuedError() { return OpenSsl.ERR_get_error ? Cardinal(OpenSsl.ERR_get_error()) : 0; }

}  // namespace

AnsiString OpenSslErrorText(Cardinal code) {
  if (!OpenSsl.ERR_error_string_n) return {};
  char text[kErrorTextSize] = {};
  OpenSsl.ERR_error_string_n(code, text, sizeof text);
  return text;
}

void ClearOpenSslErrors() {
  if (OpenSsl.ERR_clear_error) OpenSsl.ERR_clear_error();
}

void RaiseCryptoErrorCode(ExceptClass cls, Cardinal code, const AnsiString& msg) {
  RaiseCrypto(cls, code, msg, {});
}

void RaiseCryptoError(ExceptClass cls, const AnsiString& msg) {
  RaiseCrypto(cls, NextQueuedError(), msg, {});
}

void RaiseSessionErrorCode(ExceptClass cls, int kind, int result, const AnsiString& msg,
                           const AnsiString& detail) {
  // The caller's `cls` is not used here: the queued error decides, under a fixed class.
  if (kind == openssl::SSL_ERROR_SSL)
    RaiseCrypto(&ENetOSSLUnderlyingCryptoError::ClassInfo, NextQueuedError(), msg, detail);
  if (kind == openssl::SSL_ERROR_SYSCALL) {
    // The queue is consulted first because a recorded error says more than the bare result.
    // Without one, 0 means end of file and -1 a socket error. If there is no global stack, or its
    // call returns, the general raise below takes over.
    if (const Cardinal code = NextQueuedError())
      RaiseCrypto(&ENetOSSLUnderlyingCryptoError::ClassInfo, code, msg, detail);
    if (result == 0) RaiseSession(cls, kind, 0, Compose(msg, SNetOSSLUnexpectedEof, detail));
    if (result == -1 && GlobalStack()) GlobalStack()->RaiseCurrentSocketError();
  }
  RaiseSession(cls, kind, result, Compose(msg, OpenSslErrorText(Cardinal(kind)), detail));
}

void RaiseSessionError(ExceptClass cls, openssl::SSL* session, int result, const AnsiString& msg,
                       const AnsiString& detail) {
  // SSL_get_error inspects the thread's error queue, so it has to run before NextQueuedError
  // removes anything from it.
  RaiseSessionErrorCode(cls, OpenSsl.SSL_get_error(session, result), result, msg, detail);
}

}  // namespace tk
