// TNetTCPConnection: one IO handler and an optional intercept, closing with status notifications, and the
// command and reply exchange of line-based protocols.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "net/core/IOHandler.h"
#include "net/core/IOHandlerSocket.h"
#include "net/core/Reply.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

extern const char* const
    SNetIOHandlerInterceptMismatch;  // "The IOHandler already has a different Intercept assigned"

class TNetTCPConnection : public TNetComponent {
  TK_CLASS(TNetTCPConnection)
  TK_PUBLISHED_PROPERTIES
  explicit TNetTCPConnection(TComponent* owner);
  ~TNetTCPConnection() override;

  TNetIOHandler* IOHandler() const { return FIOHandler; }
  // The same handler again changes nothing; a handler whose intercept differs from the connection's
  // raises. A handler the connection made itself is freed when replaced.
  virtual void SetIOHandler(TNetIOHandler* value);
  TNetIOHandlerSocket* SocketHandler() const { return FSocketHandler; }
  TNetConnectionIntercept* Intercept() const;
  virtual void SetIntercept(TNetConnectionIntercept* value);
  TNetReply* GreetingReply() const { return FGreetingReply.get(); }
  TNetReply* LastReply() const { return FLastReply.get(); }
  bool ManagedHandler() const { return FManagedHandler; }

  // With `notifyPeer` and a live connection the protocol's goodbye first; then, for an open handler,
  // hsDisconnecting, the close, OnDisconnected and hsDisconnected.
  virtual void CloseConnection(bool notifyPeer = true);
  virtual bool IsConnected();
  virtual void CheckPeerClosed(bool raise = true);
  void RequireIOHandler();
  virtual short SendCommandLine(const AnsiString& line, std::initializer_list<short> allowed = {},
                                const TNetTextEncoding* encoding = nullptr);
  // Lines until the reply class accepts a last line, skipping blank ones; parsed into LastReply.
  virtual void ReadReply(const TNetTextEncoding* encoding = nullptr);
  virtual short ReadReplyCode(std::initializer_list<short> allowed = {},
                              const TNetTextEncoding* encoding = nullptr);
  virtual AnsiString ReadReplyText(const AnsiString& allowed = "",
                                   const TNetTextEncoding* encoding = nullptr);
  virtual short CheckReplyCode(short code, std::initializer_list<short> allowed);
  virtual AnsiString CheckReplyText(const AnsiString& code, const AnsiString& allowed);
  [[noreturn]] virtual void RaiseReplyFailure();
  [[noreturn]] virtual void RaiseReplyFailure(ExceptClass cls);
  virtual TNetReplyClass DefaultReplyClass() const { return &TNetReplyRFC::ClassInfo; }

  TNotifyEvent OnDisconnected;

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  virtual void NotifyDisconnected() {
    if (OnDisconnected) OnDisconnected(this);
  }
  virtual void NotifyPeerOfClose() {}
  virtual AnsiString PrepareCommandLine(const AnsiString& line) { return line; }
  void SetManagedHandler(bool value) { FManagedHandler = value; }

 private:
  void DetachHandler();
  TNetIOHandler* FIOHandler = nullptr;  // borrowed, or owned when FManagedHandler
  TNetIOHandlerSocket* FSocketHandler = nullptr;
  bool FManagedHandler = false;
  TNetConnectionIntercept* FIntercept = nullptr;  // borrowed, watched for destruction
  std::unique_ptr<TNetReply> FGreetingReply;
  std::unique_ptr<TNetReply> FLastReply;
};

}  // namespace tk
