// TNetCookies: the thread-safe cookie store.
#include "net/http/Cookies.h"

#include <algorithm>
#include <optional>

#include "net/core/TextRoutines.h"
#include "net/http/URI.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

TK_IMPLEMENT_CLASS(TNetCookies, TOwnedCollection)

namespace {

// Holds one of the store's locks for a scope.
class TCookieLock {
 public:
  TCookieLock(TNetCookies& store, TNetCookieAccess access) : store_(store), access_(access) {
    list_ = &store_.LockCookies(access_);
  }
  ~TCookieLock() { store_.UnlockCookies(access_); }
  TCookieLock(const TCookieLock&) = delete;
  TCookieLock& operator=(const TCookieLock&) = delete;
  TNetCookieList& List() { return *list_; }

 private:
  TNetCookies& store_;
  TNetCookieAccess access_;
  TNetCookieList* list_;
};

}  // namespace

TNetCookies::TNetCookies(TPersistent* owner) : TOwnedCollection(owner, &TNetCookie::ClassInfo) {}

// The collection's own destructor frees the items too, but by then this class's Notify no longer runs.
TNetCookies::~TNetCookies() { ClearCookies(); }

TNetCookieList& TNetCookies::LockCookies(TNetCookieAccess access) {
  if (access == skRead)
    FAccessLock.BeginRead();
  else
    FAccessLock.BeginWrite();
  return FCookieList;
}

void TNetCookies::UnlockCookies(TNetCookieAccess access) {
  if (access == skRead)
    FAccessLock.EndRead();
  else
    FAccessLock.EndWrite();
}

void TNetCookies::Notify(TCollectionItem* item, TCollectionNotification action) {
  TOwnedCollection::Notify(item, action);
  if (action == cnAdded) return;
  TCookieLock lock(*this, skReadWrite);
  std::erase(lock.List(), static_cast<TNetCookie*>(item));
}

TNetCookie* TNetCookies::NewCookie() { return static_cast<TNetCookie*>(Add()); }

bool TNetCookies::StoreCookie(TNetCookie* cookie, const TNetURI* uri, bool replace) {
  TCookieLock lock(*this, skReadWrite);
  TNetCookieList& list = lock.List();
  if (replace) {
    const auto old = std::find_if(list.begin(), list.end(), [&](const TNetCookie* c) {
      return c != cookie && SameTextNoCase(c->Name, cookie->Name) &&
             SameTextNoCase(c->Domain, cookie->Domain) && SameTextNoCase(c->Path, cookie->Path);
    });
    if (old != list.end()) {
      // A script's request cannot replace a cookie that only HTTP may see.
      if (uri && !IsHttpScheme(uri->Protocol) && (*old)->HttpOnlyFlag) return false;
      TNetCookie* replaced = *old;
      cookie->CreationTime = replaced->CreationTime;
      list.erase(old);
      Free(replaced);
    }
  }
  if (cookie->Expired()) return false;
  if (std::find(list.begin(), list.end(), cookie) == list.end()) list.push_back(cookie);
  return true;
}

void TNetCookies::CopyCookies(TNetCookies* other) {
  if (!other || other == this) return;
  TCookieLock source(*other, skRead);
  TCookieLock dest(*this, skReadWrite);
  for (TNetCookie* from : source.List()) {
    // A copy of the cookie's own class, so a store of cookies of a derived kind stays of that kind.
    const auto cls = static_cast<TCollectionItemClass>(from->ClassType());
    TOwned<TNetCookie> copy(static_cast<TNetCookie*>(cls->Create(this)));
    {
      std::lock_guard times(other->FAccessTimeLock);
      copy->Assign(from);
    }
    dest.List().push_back(copy.get());
    copy.release();
  }
}

void TNetCookies::Assign(TPersistent* source) {
  if (source && !Is<TNetCookies>(source)) {
    TOwnedCollection::Assign(source);
    return;
  }
  auto* other = static_cast<TNetCookies*>(source);
  if (other == this) return;
  // The source is locked before this store, in the order CopyCookies takes them.
  std::optional<TCookieLock> sourceLock;
  if (other) sourceLock.emplace(*other, skRead);
  TCookieLock lock(*this, skReadWrite);
  ClearCookies();
  CopyCookies(other);
}

void TNetCookies::ClearCookies() {
  TCookieLock lock(*this, skReadWrite);
  lock.List().clear();
  Clear();
}

void TNetCookies::PurgeExpired() {
  TCookieLock lock(*this, skReadWrite);
  TNetCookieList& list = lock.List();
  for (size_t i = list.size(); i > 0; --i) {
    TNetCookie* cookie = list[i - 1];
    if (!cookie->Expired()) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i - 1));
    Free(cookie);
  }
}

AnsiString TNetCookies::CookieHeaderFor(const TNetURI& uri, bool secure) {
  TCookieLock lock(*this, skRead);
  std::vector<TNetCookie*> chosen;
  for (TNetCookie* cookie : lock.List()) {
    // Parsing refuses such cookies, but a program may set a cookie's fields itself: a line break would
    // end the Cookie header and start a header of the cookie's choosing.
    const AnsiString pair = cookie->CookiePairText();
    if (pair.find_first_of(std::string_view("\r\n\0", 3)) != AnsiString::npos) continue;
    if (cookie->MatchesRequest(uri, secure)) chosen.push_back(cookie);
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](const TNetCookie* a, const TNetCookie* b) {
    return CompareCookiesForSending(a, b) < 0;
  });
  AnsiString text;
  if (chosen.empty()) return text;
  const TDateTime now = Now();
  std::lock_guard times(FAccessTimeLock);
  for (TNetCookie* cookie : chosen) {
    cookie->LastAccessTime = now;
    if (!text.empty()) text += "; ";
    text += cookie->CookiePairText();
  }
  return text;
}

}  // namespace tk
