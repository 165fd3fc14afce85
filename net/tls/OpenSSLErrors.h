// OpenSSL failures as exceptions: OpenSSL's error text appended to the library's own message.
#pragma once

#include "net/tls/OpenSSLExceptions.h"
#include "net/tls/OpenSSLLibrary.h"

namespace tk {

extern const char* const SNetOSSLUnexpectedEof;  // "EOF was observed that violates the protocol"

// OpenSSL's text for an error code ("error:0A000086:SSL routines::certificate verify failed"); empty
// while the library is not loaded.
AnsiString OpenSslErrorText(Cardinal code);

// Empties the calling thread's error queue, so that the next failure reports its own cause and not an
// older one left behind. Every session step starts with it.
void ClearOpenSslErrors();

// Raises `cls` with `msg`, CR LF and the code's text (the text alone for an empty message), carrying the
// code when the class is a crypto error.
[[noreturn]] void RaiseCryptoErrorCode(ExceptClass cls, Cardinal code, const AnsiString& msg);
// The same with the oldest error of the calling thread's queue.
[[noreturn]] void RaiseCryptoError(ExceptClass cls, const AnsiString& msg);
// A failed session call: `kind` is SSL_get_error's answer for the call's `result`. A protocol failure
// raises ENetOSSLUnderlyingCryptoError with the queued error; a system-call failure raises the queued
// error, the protocol text for an end of file, or the socket stack's error for the thread's last socket
// error; anything else raises `cls` with the kind's text. A non-empty `detail` ends the message on a line
// of its own (the certificate verification's verdict).
[[noreturn]] void RaiseSessionErrorCode(ExceptClass cls, int kind, int result, const AnsiString& msg,
                                        const AnsiString& detail = {});
[[noreturn]] void RaiseSessionError(ExceptClass cls, openssl::SSL* session, int result, const AnsiString& msg,
                                    const AnsiString& detail = {});

}  // namespace tk
