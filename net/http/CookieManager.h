// TNetCookieManager: the component that stores the cookies of responses and adds them to requests.
#pragma once

#include <memory>
#include <string_view>

#include "net/core/Component.h"
#include "toolkit/classes/PropInfo.h"

namespace tk {

class TNetCookie;
class TNetCookies;
class TNetHeaderList;
class TNetURI;
class TStrings;

using TNetOnCookieManagerEvent = TMethodPtr<void(TObject* Sender, TNetCookies* Store)>;
using TNetOnNewCookieEvent = TMethodPtr<void(TObject* Sender, TNetCookie* Cookie, bool& Accept)>;

class TNetCookieManager : public TNetBaseComponent {
  TK_CLASS(TNetCookieManager)
  TK_PUBLISHED_PROPERTIES
  explicit TNetCookieManager(TComponent* owner = nullptr);
  ~TNetCookieManager() override;

  TNetCookies* CookieStore() const { return FCookieStore.get(); }

  // Parses one Set-Cookie value received for `uri` and stores the cookie when it is valid, OnNewCookie
  // accepts it and the store takes it (an expired one only removes the cookie it replaces).
  void AcceptSetCookie(std::string_view value, const TNetURI& uri);
  // Every line of `values`, in order.
  void AcceptSetCookies(TStrings* values, const TNetURI& uri);
  // Adds one "Cookie" header with the cookies that match the request, when any do.
  void AddCookieHeader(const TNetURI& uri, bool secure, TNetHeaderList* headers);
  void PurgeExpired();

  TNetOnCookieManagerEvent OnCreate;
  TNetOnCookieManagerEvent OnDestroy;
  TNetOnNewCookieEvent OnNewCookie;

 protected:
  virtual void NotifyCreate();
  virtual void NotifyDestroy();
  // OnNewCookie's decision; true without a handler.
  virtual bool NotifyNewCookie(TNetCookie* cookie);

 private:
  std::unique_ptr<TNetCookies> FCookieStore;
};

}  // namespace tk
