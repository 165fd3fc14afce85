// TNetAuthentication, the Basic scheme and the scheme registry.
#include "net/http/Authentication.h"

#include <mutex>
#include <utility>
#include <vector>

#include "net/core/Bytes.h"
#include "net/core/TextRoutines.h"
#include "net/http/AuthenticationDigest.h"
#include "net/http/AuthenticationNTLM.h"
#include "net/http/CoderMIME.h"
#include "net/http/HeaderList.h"
#include "net/http/SystemAuthentication.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Maps scheme names to classes in one ordered, locked registry, and holds the state that the
// schemes of an exchange share. A scheme finds its challenge in FChallengeLines and keeps what it
// reads from it in FParamList, beside the credentials. NextStep wraps the scheme's own
// DecideNextStep and stops a run of asks that brings no new credentials. Basic is the simplest
// user of this: it needs the challenge lines for its realm, but builds its answer from the
// credentials alone.
TK_IMPLEMENT_CLASS(TNetAuthentication, TPersistent)
TK_IMPLEMENT_CLASS(TNetBasicAuthentication, TNetAuthentication)

namespace {

constexpr std::string_view UsernameParam = "Username";
constexpr std::string_view PasswordParam = "Password";

// Made on first use, so the built-in schemes are registered before anyone can look them up.
struct TAuthSchemeRegistry {
  TAuthSchemeRegistry() { RegisterBuiltIn(); }
  // The start-up order: Basic, the library's NTLM (replaced, with Negotiate after it, by the system's
  // where it has one), Digest.
  void RegisterBuiltIn() {
    // Emptying the list first lets RestoreAuthSchemes drop whatever a program registered. The lock
    // is not taken here: RestoreAuthSchemes already holds it, and std::mutex cannot be locked
    // twice by one thread.
    Schemes.clear();
    Schemes.emplace_back("Basic", &TNetBasicAuthentication::ClassInfo);
    Schemes.emplace_back("NTLM", &TNetNTLMAuthentication::ClassInfo);
    if (TNetAuthenticationClass system = SystemNTLMAuthenticationClass()) {
      // The last entry is still NTLM at this point, so its class is swapped in place. With a
      // system class the order becomes Basic, NTLM, Negotiate, Digest.
      Schemes.back().second = system;
      Schemes.emplace_back("Negotiate", system);
    }
    Schemes.emplace_back("Digest", &TNetDigestAuthentication::ClassInfo);
  }
  // Guards Schemes; the registry functions below hold it for their whole pass over the list.
  std::mutex Lock;
  std::vector<std::pair<AnsiString, TNetAuthenticationClass>> Schemes;
};

TAuthSchemeRegistry& AuthSchemes() {
  static TAuthSchemeRegistry registry;
  return registry;
}

}  // namespace

void RegisterAuthScheme(std::string_view name, TNetAuthenticationClass cls) {
  TAuthSchemeRegistry& r = AuthSchemes();
  std::lock_guard lock(r.Lock);
  for (auto& entry : r.Schemes)
    if (SameTextNoCase(entry.first, name)) {
      // A known name keeps its place and its first spelling: registering "basic" changes the class
      // of "Basic" and adds no second entry.
      entry.second = cls;
      return;
    }
  r.Schemes.emplace_back(AnsiString(name), cls);
}

void UnregisterAuthScheme(std::string_view name) {
  TAuthSchemeRegistry& r = AuthSchemes();
  std::lock_guard lock(r.Lock);
  std::erase_if(r.Schemes, [&](const auto& entry) { return SameTextNoCase(entry.first, name); });
}

void RestoreAuthSchemes() {
  TAuthSchemeRegistry& r = AuthSchemes();
  std::lock_guard lock(r.Lock);
  r.RegisterBuiltIn();
}

std::vector<AnsiString> AuthSchemeNames() {
  TAuthSchemeRegistry& r = AuthSchemes();
  std::lock_guard lock(r.Lock);
  std::vector<AnsiString> names;
  // Names are copied under the lock, so the caller can walk the result while other threads
  // register schemes.
  for (const auto& entry : r.Schemes) names.push_back(entry.first);
  return names;
}

TNetAuthenticationClass FindAuthScheme(std::string_view name) {
  TAuthSchemeRegistry& r = AuthSchemes();
  std::lock_guard lock(r.Lock);
  for (const auto& entry : r.Schemes)
    if (SameTextNoCase(entry.first, name)) return entry.second;
  return nullptr;
}

TNetAuthentication::TNetAuthentication()
    : FChallengeLines(std::make_unique<TNetHeaderList>(hqHTTP)),
      FParamList(std::make_unique<TNetHeaderList>(hqHTTP)) {
  // Credentials are kept as given: folding a long value would change it when read back.
  FParamList->FoldOnWrite = false;
}

TNetAuthentication::~TNetAuthentication() = default;

void TNetAuthentication::SetChallengeLines(TStrings* value) { FChallengeLines->Assign(value); }

AnsiString TNetAuthentication::Username() const { return FParamList->GetHeaderValue(UsernameParam); }
AnsiString TNetAuthentication::Password() const { return FParamList->GetHeaderValue(PasswordParam); }

void TNetAuthentication::SetUsername(const AnsiString& value) {
  FParamList->SetHeaderValue(UsernameParam, value);
}

void TNetAuthentication::SetPassword(const AnsiString& value) {
  FParamList->SetHeaderValue(PasswordParam, value);
}

void TNetAuthentication::ResetSteps() {
  StepIndex = 0;
  // Forgetting the last ask allows the program to be asked again, even with unchanged credentials.
  FAsked = false;
}

AuthNextStep TNetAuthentication::NextStep() {
  const AuthNextStep step = DecideNextStep();
  if (step != ansAskProgram) {
    FAsked = false;
    return step;
  }
  const AnsiString user = Username();
  const AnsiString password = Password();
  // With an empty user name, Basic asks on the first call. If the program leaves the credentials
  // as they were, the second call ends here with ansFail, and the cleared flag lets a third call
  // ask afresh.
  if (FAsked && user == FAskedUsername && password == FAskedPassword) {
    FAsked = false;
    return ansFail;
  }
  FAsked = true;
  FAskedUsername = user;
  FAskedPassword = password;
  return ansAskProgram;
}

AnsiString TNetAuthentication::ChallengeFor(std::string_view scheme) const {
  // Lines are tried in the order received, and the first match wins.
  for (int i = 0; i < FChallengeLines->Count(); ++i) {
    const AnsiString line = FChallengeLines->Strings(i);
    // The scheme is the line's first word: "Basicx" is another scheme than "Basic".
    if (StartsWithNoCase(line, scheme) &&
        (line.size() == scheme.size() || line[scheme.size()] == ' ' || line[scheme.size()] == '\t'))
      return line;
  }
  return {};
}

AuthNextStep TNetBasicAuthentication::DecideNextStep() {
  AnsiString rest = ChallengeFor("Basic");
  // Drops the scheme word, so Basic realm="x" leaves realm="x" for the loop.
  ExtractToken(rest, " ");
  while (!rest.empty()) {
    AnsiString param = ExtractToken(rest, ", ");
    const size_t eq = param.find('=');
    const AnsiString name = Trim(param.substr(0, eq));
    // The credentials live in the same list: a challenge never supplies them.
    if (name.empty() || SameTextNoCase(name, UsernameParam) || SameTextNoCase(name, PasswordParam)) continue;
    // Turns the pair into the header form that GetHeaderValue reads below. Only the first equals
    // sign is replaced, so realm="a=b" becomes realm: "a=b".
    if (eq != AnsiString::npos) param.replace(eq, 1, ": ");
    ParamList()->Add(param);
  }
  AnsiString realm = ParamList()->GetHeaderValue("realm");
  // The length test keeps a lone quote, which is both first and last character, from being taken
  // for a quoted pair.
  if (realm.size() >= 2 && realm.front() == '"' && realm.back() == '"')
    realm = realm.substr(1, realm.size() - 2);
  Realm = realm;
  // This class does not advance StepIndex itself. Once its user has, the same credentials would
  // only give the same header again, so the exchange ends.
  if (StepIndex != 0) return ansFail;
  return Username().empty() ? ansAskProgram : ansDoRequest;
}

AnsiString TNetBasicAuthentication::AuthorizationText() {
  // User "a" with password "b" gives the bytes of "a:b" and so the value "Basic YTpi".
  return "Basic " + TNetEncoderMIME::EncodeBytesToText(RawTextToByteArray(Username() + ":" + Password()));
}

}  // namespace tk
