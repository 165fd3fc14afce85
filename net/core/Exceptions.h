// The network library's exception tree: ENetException and the classes every layer of the library raises.
#pragma once

#include "toolkit/rtl/Exceptions.h"

namespace tk {

// The root of every failure of the network library; each carries a fixed English message.
class ENetException : public Exception {
  TK_EXCEPTION_CLASS(ENetException)
  using Exception::Exception;

  // Creates an exception of exactly `cls` (ENetException or a descendant) with `msg` and raises it.
  [[noreturn]] static void RaiseNew(ExceptClass cls, const AnsiString& msg);
};

// Raises the toolkit's OS-error exception for the calling thread's last platform error code.
[[noreturn]] void RaiseLastPlatformError();

// A socket call failed: the platform's error code and its fixed English text.
class ENetSocketError : public ENetException {
  TK_EXCEPTION_CLASS(ENetSocketError)
  explicit ENetSocketError(const AnsiString& msg) : ENetException(msg) {}
  ENetSocketError(Longint code, const AnsiString& msg) : ENetException(msg), SocketErrorCode(code) {}
  Longint SocketErrorCode = 0;
};

// A line-protocol reply that reports failure, with its numeric code.
class ENetReplyError : public ENetException {
  TK_EXCEPTION_CLASS(ENetReplyError)
  using ENetException::ENetException;
};
class ENetReplyRFCError : public ENetReplyError {
  TK_EXCEPTION_CLASS(ENetReplyRFCError)
  explicit ENetReplyRFCError(const AnsiString& msg) : ENetReplyError(msg) {}
  ENetReplyRFCError(Longint code, const AnsiString& msg) : ENetReplyError(msg), ReplyCode(code) {}
  Longint ReplyCode = 0;
};

}  // namespace tk

// Every exception class that adds nothing but its name and place in the tree: X(class, parent).
#define TK_NET_EXCEPTION_CLASSES(X)                             \
  X(ENetSilentException, ENetException)                         \
  X(ENetConnClosedGracefully, ENetSilentException)              \
  X(ENetSocketHandleError, ENetException)                       \
  X(ENetPackageSizeTooBig, ENetSocketHandleError)               \
  X(ENetNotAllBytesSent, ENetSocketHandleError)                 \
  X(ENetCouldNotBindSocket, ENetSocketHandleError)              \
  X(ENetCanNotBindPortInRange, ENetSocketHandleError)           \
  X(ENetInvalidPortRange, ENetSocketHandleError)                \
  X(ENetCannotSetIPVersionWhenConnected, ENetSocketHandleError) \
  X(ENetInvalidIPv6Address, ENetException)                      \
  X(ENetFailedToRetreiveTimeZoneInfo, ENetException)            \
  X(ENetAlreadyConnected, ENetException)                        \
  X(ENetClosedSocket, ENetException)                            \
  X(ENetReadTimeout, ENetException)                             \
  X(ENetReadLnMaxLineLengthExceeded, ENetException)             \
  X(ENetReadLnWaitMaxAttemptsExceeded, ENetException)           \
  X(ENetPortRequired, ENetException)                            \
  X(ENetHostRequired, ENetException)                            \
  X(ENetNotConnected, ENetException)                            \
  X(ENetSSLProtocolReplyError, ENetException)                   \
  X(ENetConnectTimeout, ENetException)                          \
  X(ENetConnectException, ENetException)                        \
  X(ENetTransparentProxyCantBind, ENetException)                \
  X(ENetSocksError, ENetException)                              \
  X(ENetMaxCaptureLineExceeded, ENetException)                  \
  X(ENetTCPConnectionError, ENetException)                      \
  X(ENetObjectTypeNotSupported, ENetTCPConnectionError)         \
  X(ENetIOHandlerPropInvalid, ENetTCPConnectionError)           \
  X(ENetNoDataToRead, ENetTCPConnectionError)                   \
  X(ENetFileNotFound, ENetTCPConnectionError)                   \
  X(ENetSocksRequestFailed, ENetSocksError)                     \
  X(ENetSocksRequestServerFailed, ENetSocksError)               \
  X(ENetSocksRequestIdentFailed, ENetSocksError)                \
  X(ENetSocksUnknownError, ENetSocksError)                      \
  X(ENetSocksServerRespondError, ENetSocksError)                \
  X(ENetSocksAuthMethodError, ENetSocksError)                   \
  X(ENetSocksAuthError, ENetSocksError)                         \
  X(ENetSocksServerGeneralError, ENetSocksError)                \
  X(ENetSocksServerPermissionError, ENetSocksError)             \
  X(ENetSocksServerNetUnreachableError, ENetSocksError)         \
  X(ENetSocksServerHostUnreachableError, ENetSocksError)        \
  X(ENetSocksServerConnectionRefusedError, ENetSocksError)      \
  X(ENetSocksServerTTLExpiredError, ENetSocksError)             \
  X(ENetSocksServerCommandError, ENetSocksError)                \
  X(ENetSocksServerAddressError, ENetSocksError)                \
  X(ENetNotASocket, ENetSocketError)                            \
  X(ENetStackError, ENetException)                              \
  X(ENetStackInitializationFailed, ENetStackError)              \
  X(ENetStackSetSizeExceeded, ENetStackError)                   \
  X(ENetIPVersionUnsupported, ENetStackError)                   \
  X(ENetInvalidServiceName, ENetException)                      \
  X(ENetIPv6Unavailable, ENetException)                         \
  X(ENetTooMuchDataInBuffer, ENetException)                     \
  X(ENetNotEnoughDataInBuffer, ENetException)                   \
  X(ENetInterceptCircularLink, ENetException)                   \
  X(ENetTransparentProxyCircularLink, ENetException)            \
  X(ENetTransparentProxyUDPNotSupported, ENetException)         \
  X(ENetSocksUDPNotSupportedBySOCKSVersion, ENetException)      \
  X(ENetIOHandlerRequiresLargeStream, ENetException)            \
  X(ENetIOHandlerStreamDataTooLarge, ENetException)

namespace tk {
#define TK_NET_DECLARE_EXCEPTION(Self, Parent) TK_DECLARE_EXCEPTION(Self, Parent)
TK_NET_EXCEPTION_CLASSES(TK_NET_DECLARE_EXCEPTION)
#undef TK_NET_DECLARE_EXCEPTION
}  // namespace tk
