// The TLS options and the coupling of Method and SSLVersions.
#include "net/tls/SSLOptions.h"

#include "toolkit/classes/PropInfo.h"

namespace tk {

// Keeps a method and a set of protocol versions in step: each setter rewrites both fields, so
// setting either one changes the other. Assign copies the certificate, verification and cipher
// settings directly but sends these two through their setters, the set after the method.
TK_IMPLEMENT_CLASS(TNetSSLOptions, TPersistent)
TK_PROPERTIES(TNetSSLOptions, TK_PROPERTY(RootCertFile, RootCertFile, RootCertFile),
              TK_PROPERTY(CertFile, CertFile, CertFile), TK_PROPERTY(KeyFile, KeyFile, KeyFile),
              TK_PROPERTY(Method, Method, SetMethod, TK_DEFAULT(sslvTLSv1)),
              TK_PROPERTY(SSLVersions, SSLVersions, SetSSLVersions, TK_DEFAULT(TNetSSLVersions{sslvTLSv1})),
              TK_PROPERTY(Mode, Mode, Mode, TK_DEFAULT(sslmUnassigned)),
              TK_PROPERTY(VerifyMode, VerifyMode, VerifyMode, TK_DEFAULT(TNetSSLVerifyModeSet{})),
              TK_PROPERTY(VerifyDepth, VerifyDepth, VerifyDepth, TK_DEFAULT(0)),
              TK_PROPERTY(VerifyDirs, VerifyDirs, VerifyDirs),
              TK_PROPERTY(CipherList, CipherList, CipherList))

namespace {
const TNetSSLVersions kAllVersions{sslvSSLv2, sslvSSLv3, sslvTLSv1};
}

void TNetSSLOptions::SetMethod(TNetSSLVersion value) {
  FMethod = value;
  switch (value) {
    case sslvSSLv23:
      FSSLVersions = kAllVersions;
      break;
    default:
      FSSLVersions = TNetSSLVersions{value};
      break;
  }
}

// {sslvSSLv3} matches a single version and becomes the method; {sslvSSLv3, sslvTLSv1} matches
// none, so the method turns into sslvSSLv23 and the set stays as given.
void TNetSSLOptions::SetSSLVersions(TNetSSLVersions value) {
  for (TNetSSLVersion single : {sslvSSLv2, sslvSSLv3, sslvTLSv1}) {
    if (value == TNetSSLVersions{single}) {
      FSSLVersions = value;
      FMethod = single;
      return;
    }
  }
  FMethod = sslvSSLv23;
  // Has to precede the empty test: {sslvSSLv23} alone is empty after this and so widens to all
  // three versions.
  value.Exclude(sslvSSLv23);
  FSSLVersions = value.Empty() ? kAllVersions : value;
}

void TNetSSLOptions::Assign(TPersistent* source) {
  if (!Is<TNetSSLOptions>(source)) {
    TPersistent::Assign(source);
    return;
  }
  const auto* from = static_cast<TNetSSLOptions*>(source);
  RootCertFile = from->RootCertFile;
  CertFile = from->CertFile;
  KeyFile = from->KeyFile;
  SetMethod(from->FMethod);
  // The set has the last word, since this call derives the method again from it.
  SetSSLVersions(from->FSSLVersions);
  Mode = from->Mode;
  VerifyMode = from->VerifyMode;
  VerifyDepth = from->VerifyDepth;
  VerifyDirs = from->VerifyDirs;
  CipherList = from->CipherList;
}

}  // namespace tk
