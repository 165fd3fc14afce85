// The TLS registry and its entries.
#include "net/core/SSLRegistry.h"

namespace tk {

// Fills the shared list of TLS implementations; RegisterTlsImplementation appends an entry and
// sets its fields one by one.
TK_IMPLEMENT_CLASS(TNetSSLRegEntry, TCollectionItem)
TK_IMPLEMENT_CLASS(TNetSSLRegistry, TCollection)

TNetSSLRegistry& TlsRegistry() {
  // A local static is built at the first call, so registrations made from other static
  // initialisers find it ready.
  static TNetSSLRegistry registry;
  return registry;
}

TNetSSLRegEntry* RegisterTlsImplementation(const AnsiString& productName, const AnsiString& vendorName,
                                           const AnsiString& noticeText, const AnsiString& descriptionText,
                                           const AnsiString& infoAddress,
                                           TNetSSLIOHandlerSocketBaseClass clientHandlerClass,
                                           TNetServerIOHandlerSSLBaseClass serverHandlerClass) {
  // Nothing looks for an equal entry, so registering twice gives two entries. The registry owns
  // the returned entry.
  TNetSSLRegEntry* entry = TlsRegistry().AddEntry();
  entry->ProductName = productName;
  entry->VendorName = vendorName;
  entry->NoticeText = noticeText;
  entry->DescriptionText = descriptionText;
  entry->InfoAddress = infoAddress;
  entry->ClientHandlerClass = clientHandlerClass;
  entry->ServerHandlerClass = serverHandlerClass;
  return entry;
}

}  // namespace tk
