// TNetCookieManager: cookies from responses stored, and sent back with the requests they match.
#include "net/http/CookieManager.h"

#include "net/http/Cookie.h"
#include "net/http/Cookies.h"
#include "net/http/HeaderList.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

TK_IMPLEMENT_CLASS(TNetCookieManager, TNetBaseComponent)

TK_PROPERTIES(TNetCookieManager, TK_PROPERTY(OnCreate, OnCreate, OnCreate),
              TK_PROPERTY(OnDestroy, OnDestroy, OnDestroy),
              TK_PROPERTY(OnNewCookie, OnNewCookie, OnNewCookie))

TNetCookieManager::TNetCookieManager(TComponent* owner)
    : TNetBaseComponent(owner), FCookieStore(std::make_unique<TNetCookies>(this)) {
  NotifyCreate();
}

TNetCookieManager::~TNetCookieManager() {
  // A destructor has nobody to report to: a failing handler must not end the program.
  try {
    PurgeExpired();
    NotifyDestroy();
  } catch (...) {
  }
}

void TNetCookieManager::NotifyCreate() {
  if (OnCreate) OnCreate(this, FCookieStore.get());
}

void TNetCookieManager::NotifyDestroy() {
  if (OnDestroy) OnDestroy(this, FCookieStore.get());
}

bool TNetCookieManager::NotifyNewCookie(TNetCookie* cookie) {
  bool accept = true;
  if (OnNewCookie) OnNewCookie(this, cookie, accept);
  return accept;
}

void TNetCookieManager::AcceptSetCookie(std::string_view value, const TNetURI& uri) {
  // The store keeps a cookie it takes; any other goes here.
  TOwned<TNetCookie> cookie(FCookieStore->NewCookie());
  if (cookie->ParseSetCookie(value, uri) && NotifyNewCookie(cookie.get()) &&
      FCookieStore->StoreCookie(cookie.get(), &uri, true))
    cookie.release();
}

void TNetCookieManager::AcceptSetCookies(TStrings* values, const TNetURI& uri) {
  if (!values) return;
  for (int i = 0; i < values->Count(); ++i) AcceptSetCookie(values->Strings(i), uri);
}

void TNetCookieManager::AddCookieHeader(const TNetURI& uri, bool secure, TNetHeaderList* headers) {
  PurgeExpired();
  const AnsiString text = FCookieStore->CookieHeaderFor(uri, secure);
  if (!text.empty()) headers->AddHeader("Cookie", text);
}

void TNetCookieManager::PurgeExpired() { FCookieStore->PurgeExpired(); }

}  // namespace tk
