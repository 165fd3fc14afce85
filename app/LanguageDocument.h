// The interface-language document: one block per interface language with the names of the translation
// languages and the interface texts, and the list of the interface languages themselves.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

class TStream;
class TXmlDocument;

// The interface texts that are not the main window's own (captions, button hints, status notice): the
// Options dialog's texts, the wait text and the messages.
struct TUiStrings {
  WideString Pleasewait, Options, Preferences, AutoRun, Minimize, AutoPaste, AutoCopy, InterfaceLanguage,
      SelectLanguage, FontSize, Default, Connection, ProxySettings, NoProxy, ManuallyProxy, Address, Port,
      Username, Password, ChooseLanguage, InvalidPort;
  // What a failed request ran into; a block may lack these, and the English text stands in. "%s" in
  // ProxyUnreachable is the proxy's address and port, in ServiceUnreachable the service's origin.
  WideString CertificateExpired = u"The server's certificate has expired.";
  WideString CertificateUntrusted = u"The server's certificate is not trusted.";
  WideString ProxyUnreachable = u"The proxy server %s could not be reached.";
  WideString ServiceUnreachable = u"The translation service at %s could not be reached.";
  // What a proxy or the service answered with a failure, and a TLS version the service refused; "%s" is
  // the proxy's address and port.
  WideString ProxyRefusedCredentials = u"The proxy server %s did not accept the user name and password.";
  WideString ProxyGotNoAnswer = u"The proxy server %s got no valid answer from the translation service.";
  WideString ServiceFailed = u"The translation service could not handle the request.";
  WideString TlsVersionRefused = u"The translation service does not accept TLS 1.2 or later.";
};
extern TUiStrings UiStrings;

// A language as a list shows it: its name and the code its entry carries.
struct TLanguageEntry {
  WideString Name;
  AnsiString Code;
};

// One interface text of a block: its id (one of the document's fixed ids) and its text.
struct TInterfaceText {
  AnsiString Id;
  WideString Text;
};

// What one block holds, in document order: the language entries ("auto" among them) and the interface
// texts.
struct TLanguageBlock {
  std::vector<TLanguageEntry> Languages;
  std::vector<TInterfaceText> Texts;
};

// A document read the way the program reads its resource: UTF-8, CR LF line breaks.
std::unique_ptr<TXmlDocument> LoadLanguageDocument(TStream* stream);

// True for the ids of interface texts; every other id names a translation language.
bool IsInterfaceTextId(const AnsiString& id);
// Where `UiStrings` keeps the text of `id`; nil for the ids of the main window's own texts.
WideString* UiStringFor(TUiStrings& strings, const AnsiString& id);

// The block of interface language `code`. A code that names no block (an edited settings file) gives the
// English block, so that the window stays usable; `found` tells which happened.
TLanguageBlock ReadLanguageBlock(const TXmlDocument& document, const AnsiString& code, bool* found = nullptr);
// The same block straight from the document in `stream` (read as LoadLanguageDocument reads it), parsing
// only the blocks the answer may come from: the whole document is 69 blocks, whose parse and memory (the
// heap grown under Wine) were a large part of the program's start.
TLanguageBlock LoadLanguageBlock(TStream* stream, const AnsiString& code, bool* found = nullptr);
// The interface languages the Options dialog offers: "English name : own name" with the code.
std::vector<TLanguageEntry> ReadInterfaceLanguages(const TXmlDocument& document);

}  // namespace tk
