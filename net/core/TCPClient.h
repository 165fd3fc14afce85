// TNetTCPClientCustom and TNetTCPClient: a TCP connection with connect settings and the connect sequence.
#pragma once

#include "net/core/TCPConnection.h"

namespace tk {

extern const char* const SNetAlreadyConnected;  // "Already connected."

class TNetTCPClientCustom : public TNetTCPConnection {
  TK_CLASS(TNetTCPClientCustom)
  explicit TNetTCPClientCustom(TComponent* owner);

  // Raises "Already connected." while connected, ENetHostRequired or ENetPortRequired (empty messages)
  // without a target. A client without a handler makes one of the default class; any failure closes the
  // handler and frees it again when the client made it, leaving the client disconnected.
  virtual void OpenConnection();
  // Connects, reads everything until the peer closes, and closes.
  virtual AnsiString ConnectAndReadAll();
  void SetIOHandler(TNetIOHandler* value) override;

  const AnsiString& Host() const { return FHost; }
  virtual void SetHost(const AnsiString& value);
  Word Port() const { return FPort; }
  virtual void SetPort(Word value);
  TNetIPVersion IPVersion() const { return FIPVersion; }
  virtual void SetIPVersion(TNetIPVersion value);
  int ConnectTimeout() const { return FConnectTimeout; }
  void SetConnectTimeout(int value);
  int ReadTimeout() const;
  void SetReadTimeout(int value);
  const AnsiString& BoundIP() const { return FBoundIP; }
  void SetBoundIP(const AnsiString& value);
  Word BoundPort() const { return FBoundPort; }
  void SetBoundPort(Word value);
  TNetReuseSocket ReuseSocket() const;
  void SetReuseSocket(TNetReuseSocket value);
  bool UseNagle() const;
  void SetUseNagle(bool value);

  Word ClientPortMin = 0;
  Word ClientPortMax = 0;
  AnsiString Destination;
  TNotifyEvent OnBeforeBind;
  TNotifyEvent OnAfterBind;
  TNotifyEvent OnSocketAllocated;
  TNotifyEvent OnConnected;

 protected:
  virtual void NotifyConnected() {
    if (OnConnected) OnConnected(this);
  }
  // A new handler of the registered default class (the stack's IO handler unless another was set).
  virtual TNetIOHandler* MakeDefaultHandler();

 private:
  void CopySettingsTo(TNetIOHandler* handler);
  AnsiString FHost;
  Word FPort = 0;
  TNetIPVersion FIPVersion = Net_IPv4;
  int FConnectTimeout = 0;
  int FReadTimeout = -1;
  AnsiString FBoundIP;
  Word FBoundPort = 0;
  TNetReuseSocket FReuseSocket = rsOSDependent;
  bool FUseNagle = true;
};

class TNetTCPClient : public TNetTCPClientCustom {
  TK_CLASS(TNetTCPClient)
  TK_PUBLISHED_PROPERTIES
  using TNetTCPClientCustom::TNetTCPClientCustom;
};

}  // namespace tk
