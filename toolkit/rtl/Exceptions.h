// Exception, the root of every error the system raises, and the toolkit's standard exception classes.
#pragma once

#include <exception>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/VarRec.h"

namespace tk {

class Exception : public TObject, public std::exception {
 public:
  using MetaClass = TMetaClass<Exception, const AnsiString&>;
  TK_CLASS(Exception)

  explicit Exception(const AnsiString& msg) : Message(msg) {}
  // The message is Format(fmt, args).
  Exception(std::string_view fmt, std::initializer_list<TVarRec> args);
  Exception(std::string_view fmt, std::span<const TVarRec> args);

  const char* what() const noexcept override { return Message.c_str(); }

  // A new exception of the same class with the same message and fields, to be raised elsewhere (for
  // example on the thread that waits for a worker).
  virtual std::unique_ptr<Exception> Clone() const { return std::make_unique<Exception>(*this); }
  [[noreturn]] virtual void Rethrow() const { throw *this; }

  AnsiString Message;
};
using ExceptClass = const Exception::MetaClass*;

}  // namespace tk

// In the body of an exception class: metadata, Clone and Rethrow of exactly this class.
#define TK_EXCEPTION_CLASS(Self)                                                                    \
  TK_CLASS(Self)                                                                                    \
  std::unique_ptr<::tk::Exception> Clone() const override { return std::make_unique<Self>(*this); } \
  [[noreturn]] void Rethrow() const override { throw *this; }

// An exception class that adds nothing but its name.
#define TK_DECLARE_EXCEPTION(Self, Parent) \
  class Self : public Parent {             \
    TK_EXCEPTION_CLASS(Self)               \
    using Parent::Parent;                  \
  };

namespace tk {

TK_DECLARE_EXCEPTION(EAbort, Exception)
TK_DECLARE_EXCEPTION(EConvertError, Exception)
TK_DECLARE_EXCEPTION(EAssertionFailed, Exception)
TK_DECLARE_EXCEPTION(EOutOfMemory, Exception)
TK_DECLARE_EXCEPTION(EOutOfResources, EOutOfMemory)
TK_DECLARE_EXCEPTION(EInvalidPointer, Exception)
TK_DECLARE_EXCEPTION(EInvalidCast, Exception)
TK_DECLARE_EXCEPTION(EIntError, Exception)
TK_DECLARE_EXCEPTION(EDivByZero, EIntError)
TK_DECLARE_EXCEPTION(EIntOverflow, EIntError)
TK_DECLARE_EXCEPTION(ERangeError, EIntError)
TK_DECLARE_EXCEPTION(EAbstractError, Exception)
TK_DECLARE_EXCEPTION(EListError, Exception)
TK_DECLARE_EXCEPTION(EStringListError, Exception)
TK_DECLARE_EXCEPTION(EStreamError, Exception)
TK_DECLARE_EXCEPTION(EFCreateError, EStreamError)
TK_DECLARE_EXCEPTION(EFOpenError, EStreamError)
TK_DECLARE_EXCEPTION(EFilerError, EStreamError)
TK_DECLARE_EXCEPTION(EReadError, EFilerError)
TK_DECLARE_EXCEPTION(EWriteError, EFilerError)
TK_DECLARE_EXCEPTION(EClassNotFound, EFilerError)
TK_DECLARE_EXCEPTION(EResNotFound, Exception)
TK_DECLARE_EXCEPTION(EInvalidOperation, Exception)
TK_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
TK_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)
TK_DECLARE_EXCEPTION(EPropertyError, Exception)
TK_DECLARE_EXCEPTION(EPropertyConvertError, Exception)
TK_DECLARE_EXCEPTION(EComponentError, Exception)
TK_DECLARE_EXCEPTION(EParserError, Exception)
TK_DECLARE_EXCEPTION(EIniFileException, Exception)
TK_DECLARE_EXCEPTION(ERegistryException, Exception)
TK_DECLARE_EXCEPTION(EThread, Exception)
TK_DECLARE_EXCEPTION(EClipboardException, Exception)
TK_DECLARE_EXCEPTION(EMenuError, Exception)
TK_DECLARE_EXCEPTION(EPrinter, Exception)
// Raised to end a paint silently; the default handler shows nothing, like EAbort.
TK_DECLARE_EXCEPTION(EAbortPaint, Exception)

// A failed system call: the message names the code and the system's text for it.
class EOSError : public Exception {
  TK_EXCEPTION_CLASS(EOSError)
  using Exception::Exception;
  Cardinal ErrorCode = 0;
};

// A failed COM call.
class EOleError : public Exception {
  TK_EXCEPTION_CLASS(EOleError)
  using Exception::Exception;
  Longint ErrorCode = 0;
};

// Raises EAbort, the silent exception: the default handler shows nothing.
[[noreturn]] void Abort();

// Raises EAssertionFailed when `condition` is false. Assertions are never compiled out. The message is
// `msg` (or "Assertion failure"), followed by the unit and line: "msg (unit, line 42)".
void Assert(bool condition, std::string_view msg, std::string_view unit, int line);

// Raises EOSError for `code`: "System Error. Code: <code>.\r\n<system text>".
[[noreturn]] void RaiseOSError(Cardinal code);
// Raises EOSError for the calling thread's last platform error.
[[noreturn]] void RaiseLastOSError();

// Raises EOleError for a failed HRESULT; does nothing for a success code.
void OleCheck(Longint result);

}  // namespace tk
