// The translation worker: one request over the client, its body or error message into the result stream,
// and one message to the window.
#include "app/MyThread.h"

#include "app/TranslationRequest.h"
#include "net/http/HTTP.h"
#include "toolkit/platform/Time.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

TK_IMPLEMENT_CLASS(TMyThread, TThread)

namespace {
constexpr int kRetryInterval = 20;  // ms between refused deliveries
}  // namespace

TMyThread::TMyThread(std::shared_ptr<ITranslationTarget> target, TNetHTTP* http, const AnsiString& origin,
                     const WideString& sourceText, const AnsiString& sourceLang, const AnsiString& targetLang,
                     TStringStream* resultStream)
    : TThread(false),
      TargetWindow(std::move(target)),
      Http(http),
      Origin(origin),
      SourceText(sourceText),
      SourceLang(sourceLang),
      TargetLang(targetLang),
      ResultStream(resultStream) {}

void TMyThread::Execute() {
  if (!Terminated()) DoTranslate();
  Terminate();
}

void TMyThread::DoTranslate() {
  TTranslateMessage outcome = TTranslateMessage::Done;
  // What went wrong is what the window shows, unless the service's body had already arrived.
  auto fail = [&](const char* message) {
    outcome = TTranslateMessage::Failed;
    if (Trim(ResultStream->DataString()).empty()) ResultStream->WriteString(message);
  };
  try {
    const TTranslationRequest request = BuildTranslationRequest(Origin, SourceText, SourceLang, TargetLang);
    TStringStream body;
    if (request.Post) {
      TStringList fields;
      for (const AnsiString& field : request.Fields) fields.Add(field);
      Http->PostForm(request.Url, &fields, &body);
    } else {
      Http->GetUrl(request.Url, &body);
    }
    ResultStream->WriteString(body.DataString());
  } catch (const std::exception& e) {
    fail(e.what());
  }
  Deliver(outcome);
}

void TMyThread::Deliver(TTranslateMessage message) {
  while (!FAbandoned) {
    switch (TargetWindow->Deliver(message)) {
      case TDelivery::Delivered:
      case TDelivery::Gone:
        return;
      case TDelivery::Retry:
        platform::Sleep(kRetryInterval);
        break;
    }
  }
}

}  // namespace tk
