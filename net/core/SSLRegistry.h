// The TLS registry: one entry per TLS implementation, naming it and its client and server handler classes.
#pragma once

#include "net/core/SSLIOHandlerSocketBase.h"
#include "net/core/ServerIOHandler.h"
#include "toolkit/rtl/Collection.h"

namespace tk {

class TNetSSLRegEntry : public TCollectionItem {
  TK_CLASS(TNetSSLRegEntry)
  using TCollectionItem::TCollectionItem;

  AnsiString ProductName;
  AnsiString VendorName;
  AnsiString NoticeText;
  AnsiString DescriptionText;
  AnsiString InfoAddress;
  TNetSSLIOHandlerSocketBaseClass ClientHandlerClass = nullptr;  // a TNetSSLIOHandlerSocketBase class
  TNetServerIOHandlerSSLBaseClass ServerHandlerClass = nullptr;  // a TNetServerIOHandlerSSLBase class
};

class TNetSSLRegistry : public TCollection {
  TK_CLASS(TNetSSLRegistry)
  TNetSSLRegistry() : TCollection(&TNetSSLRegEntry::ClassInfo) {}

  TNetSSLRegEntry* AddEntry() { return static_cast<TNetSSLRegEntry*>(Add()); }
  TNetSSLRegEntry* Entries(int index) const { return static_cast<TNetSSLRegEntry*>(Items(index)); }
};

// The process-wide registry, made on first use. Implementations register while the program starts, on
// one thread, so it has no lock.
TNetSSLRegistry& TlsRegistry();

// Adds one entry to TlsRegistry with the given texts and classes.
TNetSSLRegEntry* RegisterTlsImplementation(const AnsiString& productName, const AnsiString& vendorName,
                                           const AnsiString& noticeText, const AnsiString& descriptionText,
                                           const AnsiString& infoAddress,
                                           TNetSSLIOHandlerSocketBaseClass clientHandlerClass,
                                           TNetServerIOHandlerSSLBaseClass serverHandlerClass);

}  // namespace tk
