// TNetSSLOptions: the streamed settings of a TLS handler (certificate files, role, verification, ciphers)
// and the protocol names that stay in streamed definitions.
#pragma once

#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/Set.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

// The protocol names are kept for the definitions that stream them; every context negotiates TLS 1.2 or
// later whatever they say.
TK_ENUM(TNetSSLVersion, sslvSSLv2, sslvSSLv23, sslvSSLv3, sslvTLSv1)
using TNetSSLVersions = TSet<TNetSSLVersion>;
TK_ENUM(TNetSSLMode, sslmUnassigned, sslmClient, sslmServer, sslmBoth)
TK_ENUM(TNetSSLVerifyMode, sslvrfPeer, sslvrfFailIfNoPeerCert, sslvrfClientOnce)
using TNetSSLVerifyModeSet = TSet<TNetSSLVerifyMode>;

class TNetSSLOptions : public TPersistent {
  TK_CLASS(TNetSSLOptions)
  TK_PUBLISHED_PROPERTIES
  TNetSSLOptions() = default;

  // Copies every field from other options, Method and then SSLVersions through their setters.
  void Assign(TPersistent* source) override;

  TNetSSLVersion Method() const { return FMethod; }
  // Also sets SSLVersions to the method's family.
  void SetMethod(TNetSSLVersion value);
  TNetSSLVersions SSLVersions() const { return FSSLVersions; }
  // A set of exactly one of SSLv2, SSLv3 and TLSv1 makes that the Method; any other makes it SSLv23,
  // without SSLv23 itself in the set, and a set left empty means all three.
  void SetSSLVersions(TNetSSLVersions value);

  AnsiString RootCertFile;
  AnsiString CertFile;
  AnsiString KeyFile;
  TNetSSLMode Mode = sslmUnassigned;
  TNetSSLVerifyModeSet VerifyMode;
  // The deepest chain position accepted; 0 or less leaves OpenSSL's own limit.
  Longint VerifyDepth = 0;
  AnsiString VerifyDirs;
  // Empty: the default list of the TLS layer.
  AnsiString CipherList;

 private:
  TNetSSLVersion FMethod = sslvTLSv1;
  TNetSSLVersions FSSLVersions{sslvTLSv1};
};

}  // namespace tk
