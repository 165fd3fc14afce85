// TNetProxyConnectionInfo: the HTTP proxy a client goes through, with its credentials and the
// Proxy-Authorization header they give.
#pragma once

#include <memory>

#include "toolkit/base/Types.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TNetAuthentication;
class TNetHeaderList;

class TNetProxyConnectionInfo : public TPersistent {
  TK_CLASS(TNetProxyConnectionInfo)
  TK_PUBLISHED_PROPERTIES
  TNetProxyConnectionInfo();
  ~TNetProxyConnectionInfo() override;

  // Empties server, user name and password and sets the port to 0; the flag and AuthObject stay.
  void ClearProxy();
  // Sets "Proxy-Authorization" from AuthObject, or from a Basic object made for the proxy credentials
  // when BasicAuthentication is set; adds nothing otherwise. An AuthObject of other credentials than
  // ProxyUsername and ProxyPassword is dropped first. A value holding CR, LF or NUL raises.
  void AddAuthorizationHeader(TNetHeaderList* headers);

  const AnsiString& ProxyServer() const { return FProxyServer; }
  // Another server (ASCII case folded) or port ends the authentication with the old one.
  void SetProxyServer(const AnsiString& value);
  int ProxyPort() const { return FProxyPort; }
  void SetProxyPort(int value);
  TNetAuthentication* AuthObject() const { return FAuthObject.get(); }
  // Takes ownership; the previous object is freed.
  void SetAuthObject(std::unique_ptr<TNetAuthentication> value);

  AnsiString ProxyUsername;
  AnsiString ProxyPassword;
  bool BasicAuthentication = false;

 protected:
  void AssignTo(TPersistent* dest) override;

 private:
  AnsiString FProxyServer;
  int FProxyPort = 0;
  std::unique_ptr<TNetAuthentication> FAuthObject;
};

}  // namespace tk
