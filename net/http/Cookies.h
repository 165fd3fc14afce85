// TNetCookies: the thread-safe store of accepted cookies, with the replacement rules of RFC 6265.
#pragma once

#include <mutex>
#include <vector>

#include "net/http/Cookie.h"
#include "toolkit/rtl/SyncObjs.h"

namespace tk {

class TNetURI;

// The accepted cookies in the order they were accepted.
using TNetCookieList = std::vector<TNetCookie*>;

enum TNetCookieAccess { skRead, skReadWrite };

// The collection holds every cookie object, including one being parsed and not yet accepted; the
// cookie list holds the accepted ones. Readers of the list share a lock, a writer has it alone and may
// take it again. The collection itself is changed only by the thread that creates or frees cookies.
class TNetCookies : public TOwnedCollection {
  TK_CLASS(TNetCookies)
  explicit TNetCookies(TPersistent* owner = nullptr);
  ~TNetCookies() override;

  // Takes the read or the write lock and gives the list it guards; UnlockCookies releases it.
  TNetCookieList& LockCookies(TNetCookieAccess access);
  void UnlockCookies(TNetCookieAccess access);

  // A new cookie in the collection, not yet accepted.
  TNetCookie* NewCookie();
  // Accepts `cookie` (an item of this store). With `replace`, an accepted cookie of the same name,
  // domain and path gives up its place and creation time, unless it is HttpOnly and `uri` (when given)
  // is not HTTP. False when the cookie is not accepted: refused, or already expired (which still
  // removes the cookie it replaces).
  bool StoreCookie(TNetCookie* cookie, const TNetURI* uri, bool replace);
  // Appends a copy of each accepted cookie of `other`.
  void CopyCookies(TNetCookies* other);
  // Frees every cookie.
  void ClearCookies();
  // Frees the expired cookies.
  void PurgeExpired();
  // The Cookie header value for a request: the pairs of the accepted cookies that match it, longer
  // paths first, then older ones, joined by "; "; their access time becomes now. Empty when none match.
  AnsiString CookieHeaderFor(const TNetURI& uri, bool secure);

  // From another store: clears this one, then copies its cookies.
  void Assign(TPersistent* source) override;

 protected:
  // A cookie that leaves the collection leaves the list too.
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  TNetCookieList FCookieList;
  TMultiReadExclusiveWriteSynchronizer FAccessLock;
  // Readers that send a cookie set its access time; they share the read lock, so the times have a lock
  // of their own.
  std::mutex FAccessTimeLock;
};

}  // namespace tk
