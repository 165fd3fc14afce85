// TNetProxyConnectionInfo: proxy settings and the Proxy-Authorization header.
#include "net/http/ProxyConnectionInfo.h"

#include "net/core/TextRoutines.h"
#include "net/http/Authentication.h"
#include "net/http/HeaderInfo.h"
#include "net/http/HeaderList.h"

namespace tk {

// Holds the proxy settings and turns them into a request header, keeping one authentication object
// across requests. That object is dropped when the server or port really changes. User name and
// password are plain fields, so a change to them is noticed only when AddAuthorizationHeader
// compares them with the object's own.
TK_IMPLEMENT_CLASS(TNetProxyConnectionInfo, TPersistent)

TK_PROPERTIES(TNetProxyConnectionInfo,
              TK_PROPERTY(BasicAuthentication, BasicAuthentication, BasicAuthentication, TK_DEFAULT(false)),
              TK_PROPERTY(ProxyPassword, ProxyPassword, ProxyPassword),
              TK_PROPERTY(ProxyPort, ProxyPort, SetProxyPort, TK_DEFAULT(0)),
              TK_PROPERTY(ProxyServer, ProxyServer, SetProxyServer),
              TK_PROPERTY(ProxyUsername, ProxyUsername, ProxyUsername))

TNetProxyConnectionInfo::TNetProxyConnectionInfo() { ClearProxy(); }

TNetProxyConnectionInfo::~TNetProxyConnectionInfo() = default;

// Writes the fields directly, because the setters would drop the authentication object.
void TNetProxyConnectionInfo::ClearProxy() {
  FProxyServer.clear();
  ProxyUsername.clear();
  ProxyPassword.clear();
  FProxyPort = 0;
}

void TNetProxyConnectionInfo::SetProxyServer(const AnsiString& value) {
  // Compared before the assignment; a change of case alone is stored but keeps the object.
  if (!SameTextNoCase(value, FProxyServer)) FAuthObject.reset();
  FProxyServer = value;
}

void TNetProxyConnectionInfo::SetProxyPort(int value) {
  if (value == FProxyPort) return;
  FAuthObject.reset();
  FProxyPort = value;
}

void TNetProxyConnectionInfo::SetAuthObject(std::unique_ptr<TNetAuthentication> value) {
  FAuthObject = std::move(value);
}

void TNetProxyConnectionInfo::AddAuthorizationHeader(TNetHeaderList* headers) {
  // The program gave other credentials since the exchange began (a corrected password): its answer
  // would send the refused ones again, and a proxy that answers them with 401 never asks for the new.
  if (FAuthObject && (FAuthObject->Username() != ProxyUsername || FAuthObject->Password() != ProxyPassword))
    FAuthObject.reset();
  if (!FAuthObject && BasicAuthentication) {
    // Kept for later requests until the proxy changes.
    FAuthObject = std::make_unique<TNetBasicAuthentication>();
    FAuthObject->SetUsername(ProxyUsername);
    FAuthObject->SetPassword(ProxyPassword);
  }
  if (!FAuthObject) return;
  const AnsiString text = FAuthObject->AuthorizationText();
  if (text.empty()) return;
  // Checked before the list is touched, so a value that raises leaves the headers as they were.
  CheckRequestHeadText(text);
  headers->SetHeaderValue("Proxy-Authorization", text);
}

void TNetProxyConnectionInfo::AssignTo(TPersistent* dest) {
  auto* other = Is<TNetProxyConnectionInfo>(dest) ? static_cast<TNetProxyConnectionInfo*>(dest) : nullptr;
  if (!other) {
    TPersistent::AssignTo(dest);
    return;
  }
  // Going through the setters makes the target drop its authentication object when the proxy
  // differs. This object's own is not handed over, as it has a single owner.
  other->SetProxyServer(FProxyServer);
  other->SetProxyPort(FProxyPort);
  other->ProxyUsername = ProxyUsername;
  other->ProxyPassword = ProxyPassword;
  other->BasicAuthentication = BasicAuthentication;
}

}  // namespace tk
