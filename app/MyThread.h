// TMyThread, the worker that sends one translation request and hands the reply to the window, and
// ITranslationTarget, where it hands it: the main window in the program, a recorder in the tests.
#pragma once

#include <atomic>
#include <memory>

#include "toolkit/base/Types.h"
#include "toolkit/classes/Thread.h"

namespace tk {

class TNetHTTP;
class TStringStream;

// The two outcomes of a request: the result stream holds the reply body, or an error message.
enum class TTranslateMessage {
  Done,    // WM_TRANSLATE_DONE
  Failed,  // WM_TRANSLATE_FAILED
};

enum class TDelivery {
  Delivered,  // the window has the message: the stream is its own again
  Retry,      // refused for now (a full queue): try again in 20 ms
  Gone,       // the window is no more: nothing will ever take the message
};

class ITranslationTarget {
 public:
  virtual ~ITranslationTarget() = default;
  // Called on the worker thread once the result stream is complete.
  virtual TDelivery Deliver(TTranslateMessage message) = 0;
};

// Runs DoTranslate once, at once. Its owner (TTranslationSession) frees it once the outcome has been
// delivered, or, when the window goes first, abandons it and waits for it: the client and the stream it
// borrows outlive it either way.
class TMyThread : public TThread {
  TK_CLASS(TMyThread)

  TMyThread(std::shared_ptr<ITranslationTarget> target, TNetHTTP* http, const AnsiString& origin,
            const WideString& sourceText, const AnsiString& sourceLang, const AnsiString& targetLang,
            TStringStream* resultStream);

  // From now on the outcome goes nowhere, and a delivery being retried stops.
  void Abandon() { FAbandoned = true; }

  std::shared_ptr<ITranslationTarget> TargetWindow;
  TNetHTTP* Http;  // borrowed
  AnsiString Origin;
  WideString SourceText;
  AnsiString SourceLang;  // a code such as "zh-CN", or "auto"
  AnsiString TargetLang;
  TStringStream* ResultStream;  // borrowed: written here until the outcome is delivered

 protected:
  void Execute() override;
  virtual void DoTranslate();

 private:
  void Deliver(TTranslateMessage message);

  std::atomic<bool> FAbandoned{false};
};

}  // namespace tk
