// The exception classes' metadata and the raising routines.
#include "toolkit/rtl/Exceptions.h"

#include "toolkit/platform/System.h"
#include "toolkit/rtl/Format.h"

namespace tk {

namespace {
const char* const SOperationAborted = "Operation aborted";
const char* const SAssertionFailed = "Assertion failure";
// Takes its arguments in the order message, unit, line; the list built in Assert must match.
const char* const SAssertError = "%s (%s, line %d)";
const char* const SOSError = "System Error. Code: %d.\r\n%s";
// The precision pads the code with zeros to at least eight hex digits, the usual way to write an
// HRESULT.
const char* const SOleError = "OLE error %.8X";
}  // namespace

// The text is formatted once, here, so what() only hands out the finished Message and the
// arguments need not outlive the constructor.
Exception::Exception(std::string_view fmt, std::initializer_list<TVarRec> args)
    : Message(Format(fmt, args)) {}
Exception::Exception(std::string_view fmt, std::span<const TVarRec> args) : Message(Format(fmt, args)) {}

// The second name in each entry is the base class the header gives that exception; change both
// places together.
TK_IMPLEMENT_CLASS(Exception, TObject)
TK_IMPLEMENT_CLASS(EAbort, Exception)
TK_IMPLEMENT_CLASS(EConvertError, Exception)
TK_IMPLEMENT_CLASS(EAssertionFailed, Exception)
TK_IMPLEMENT_CLASS(EOutOfMemory, Exception)
TK_IMPLEMENT_CLASS(EOutOfResources, EOutOfMemory)
TK_IMPLEMENT_CLASS(EInvalidPointer, Exception)
TK_IMPLEMENT_CLASS(EInvalidCast, Exception)
TK_IMPLEMENT_CLASS(EIntError, Exception)
TK_IMPLEMENT_CLASS(EDivByZero, EIntError)
TK_IMPLEMENT_CLASS(EIntOverflow, EIntError)
TK_IMPLEMENT_CLASS(ERangeError, EIntError)
TK_IMPLEMENT_CLASS(EAbstractError, Exception)
TK_IMPLEMENT_CLASS(EListError, Exception)
TK_IMPLEMENT_CLASS(EStringListError, Exception)
TK_IMPLEMENT_CLASS(EStreamError, Exception)
TK_IMPLEMENT_CLASS(EFCreateError, EStreamError)
TK_IMPLEMENT_CLASS(EFOpenError, EStreamError)
TK_IMPLEMENT_CLASS(EFilerError, EStreamError)
TK_IMPLEMENT_CLASS(EReadError, EFilerError)
TK_IMPLEMENT_CLASS(EWriteError, EFilerError)
TK_IMPLEMENT_CLASS(EClassNotFound, EFilerError)
TK_IMPLEMENT_CLASS(EResNotFound, Exception)
TK_IMPLEMENT_CLASS(EInvalidOperation, Exception)
TK_IMPLEMENT_CLASS(EInvalidGraphic, Exception)
TK_IMPLEMENT_CLASS(EInvalidGraphicOperation, Exception)
TK_IMPLEMENT_CLASS(EPropertyError, Exception)
TK_IMPLEMENT_CLASS(EPropertyConvertError, Exception)
TK_IMPLEMENT_CLASS(EComponentError, Exception)
TK_IMPLEMENT_CLASS(EParserError, Exception)
TK_IMPLEMENT_CLASS(EIniFileException, Exception)
TK_IMPLEMENT_CLASS(ERegistryException, Exception)
TK_IMPLEMENT_CLASS(EThread, Exception)
TK_IMPLEMENT_CLASS(EClipboardException, Exception)
TK_IMPLEMENT_CLASS(EMenuError, Exception)
TK_IMPLEMENT_CLASS(EPrinter, Exception)
TK_IMPLEMENT_CLASS(EAbortPaint, Exception)
TK_IMPLEMENT_CLASS(EOSError, Exception)
TK_IMPLEMENT_CLASS(EOleError, Exception)

void Abort() { throw EAbort(SOperationAborted); }

void Assert(bool condition, std::string_view msg, std::string_view unit, int line) {
  if (condition) return;
  throw EAssertionFailed(SAssertError, {msg.empty() ? std::string_view(SAssertionFailed) : msg, unit, line});
}

void RaiseOSError(Cardinal code) {
  // Built as a named object because the inherited constructors set only the message; ErrorCode has
  // to be filled in before the throw copies or moves the object out.
  EOSError e(SOSError, {code, platform::SysErrorMessage(code)});
  e.ErrorCode = code;
  throw e;
}

// The error code is read before RaiseOSError starts formatting, whose own calls might replace it.
// For the same reason, call this directly after the failed platform call.
void RaiseLastOSError() { RaiseOSError(platform::GetLastError()); }

void OleCheck(Longint result) {
  // An HRESULT carries failure in its sign bit, so S_OK (0) and S_FALSE (1) both return here,
  // while 0x80004005 is negative as a Longint and raises.
  if (result >= 0) return;
  EOleError e(SOleError, {result});
  e.ErrorCode = result;
  throw e;
}

}  // namespace tk
