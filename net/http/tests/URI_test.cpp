// URI split and build, path slashes, and the UTF-16 character routines.
#include "net/http/URI.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(NetURI, SplitsIntoParts) {
  struct Row {
    const char* name;
    const char* uri;
    const char* protocol;
    const char* user;
    const char* password;
    const char* host;
    const char* port;
    const char* path;
    const char* document;
    const char* params;
    const char* fragment;
    TNetIPVersion version;
  };
  // A "#" is split off as the fragment only when there is no query; after a "?" it stays in the
  // params, as in "x=1#top". A URI with a host and no path gets the path "/", while a relative
  // reference keeps an empty host and adds no slash. The brackets of an IPv6 host are removed and
  // remembered only through the version. A password without a user is dropped.
  const Row rows[] = {
      {"full with query before fragment", "http://h:8080/a/b/c.html?x=1#top", "http", "", "", "h", "8080",
       "/a/b/", "c.html", "x=1#top", "", Net_IPv4},
      {"fragment without query", "http://h/a/b/c.html#top", "http", "", "", "h", "", "/a/b/", "c.html", "",
       "top", Net_IPv4},
      {"user info", "ftp://me:secret@h/f", "ftp", "me", "secret", "h", "", "/", "f", "", "", Net_IPv4},
      {"user without password", "http://me@h/", "http", "me", "", "h", "", "/", "", "", "", Net_IPv4},
      {"empty user drops password", "http://:pw@h/", "http", "", "", "h", "", "/", "", "", "", Net_IPv4},
      {"IPv6 host with port", "http://[::1]:8080/", "http", "", "", "::1", "8080", "/", "", "", "", Net_IPv6},
      {"IPv6 host without port", "http://[fe80::1]/x", "http", "", "", "fe80::1", "", "/", "x", "", "",
       Net_IPv6},
      {"bare host", "http://h", "http", "", "", "h", "", "/", "", "", "", Net_IPv4},
      {"query without path", "http://h?q=1", "http", "", "", "h", "", "/", "", "q=1", "", Net_IPv4},
      {"relative reference", "a/b?q", "", "", "", "", "", "a/", "b", "q", "", Net_IPv4},
      {"document only", "page.html#s", "", "", "", "", "", "", "page.html", "", "s", Net_IPv4},
      {"empty text", "", "", "", "", "", "", "", "", "", "", Net_IPv4},
  };
  // One object set to each URI in turn (as a client parses each request's URL) holds what a new one
  // holds: nothing of the URI before, which had every part.
  TNetURI reused("http://old:pw@[::2]:1/p/q/r.s?t=1#u");
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TNetURI uri(r.uri);
    reused.SetURI(r.uri);
    // The table of member pointers lets one loop compare all nine text parts. IPVersion has
    // another type and is compared on its own.
    const AnsiString TNetURI::*const parts[] = {&TNetURI::Protocol, &TNetURI::Username, &TNetURI::Password,
                                                &TNetURI::Host,     &TNetURI::Port,     &TNetURI::Path,
                                                &TNetURI::Document, &TNetURI::Params,   &TNetURI::Fragment};
    for (const auto part : parts) EXPECT_EQ(reused.*part, uri.*part);
    EXPECT_EQ(reused.IPVersion, uri.IPVersion);
    // Filling every part again before the next row makes sure that row has something to clear. The
    // IPv6 host matters too: the version has to go back to IPv4 for most rows.
    reused.SetURI("http://old:pw@[::2]:1/p/q/r.s?t=1#u");
    EXPECT_EQ(uri.Protocol, r.protocol);
    EXPECT_EQ(uri.Username, r.user);
    EXPECT_EQ(uri.Password, r.password);
    EXPECT_EQ(uri.Host, r.host);
    EXPECT_EQ(uri.Port, r.port);
    EXPECT_EQ(uri.Path, r.path);
    EXPECT_EQ(uri.Document, r.document);
    EXPECT_EQ(uri.Params, r.params);
    EXPECT_EQ(uri.Fragment, r.fragment);
    EXPECT_EQ(uri.IPVersion, r.version);
  });
}

TEST(NetURI, Builds) {
  struct Row {
    const char* name;
    const char* uri;
    URIOptionalFields fields;
    const char* built;
  };
  // A port is dropped only when its text is the default of the URI's own protocol, so 443 goes for
  // https but stays for http, and "080" stays because it is not the text "80". User info and
  // fragment are written only when their option is given. A user without a password is written
  // without a colon.
  const Row rows[] = {
      {"IPv6 round trip", "http://[::1]:8080/", {}, "http://[::1]:8080/"},
      {"bare host gains a slash", "http://h", {}, "http://h/"},
      {"default HTTPS port dropped", "https://h:443/x", {}, "https://h/x"},
      {"default port compared case-insensitively", "HTTP://h:80/", {}, "HTTP://h/"},
      {"HTTPS port kept for HTTP", "http://h:443/x", {}, "http://h:443/x"},
      {"port text compared exactly", "http://h:080/", {}, "http://h:080/"},
      {"user info left out", "http://u:p@h/d#f", {}, "http://h/d"},
      {"user info written", "http://u:p@h/d#f", {uoUserInfo}, "http://u:p@h/d"},
      {"user without password", "http://u@h/", {uoUserInfo}, "http://u@h/"},
      {"fragment written", "http://u:p@h/d#f", {uoFragment}, "http://h/d#f"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(TNetURI(r.uri).BuildURI(r.fields), r.built); });
}

TEST(NetURI, BuildRaisesWithoutProtocolOrHost) {
  // This text has neither protocol nor host, so the message also fixes the order of the checks:
  // the protocol comes first.
  TNetURI relative("a/b?q");
  try {
    relative.BuildURI();
    FAIL() << "no exception";
  } catch (const ENetURIException& e) {
    EXPECT_EQ(e.Message, "Protocol field is empty");
  }
  // The empty authority between the slashes leaves a protocol but no host, which gets past the
  // first check and reaches the second.
  TNetURI noHost("http:///x");
  try {
    noHost.BuildURI();
    FAIL() << "no exception";
  } catch (const ENetURIException& e) {
    EXPECT_EQ(e.Message, "Host field is empty");
  }
}

TEST(NetURI, GetterDropsUserInfoAndFragmentButStoresThem) {
  TNetURI uri("http://u:p@h/a?b#c");
  EXPECT_EQ(uri.URI(), "http://h/a?b#c");  // "#c" belongs to the query here
  // Without a query the "#c" is a real fragment, so the getter leaves it out this time. The stored
  // text keeps it together with the user info, and the path with params has neither.
  uri.SetURI("http://u:p@h/a#c");
  EXPECT_EQ(uri.URI(), "http://h/a");
  EXPECT_EQ(uri.StoredURI(), "http://u:p@h/a#c");
  EXPECT_EQ(uri.PathAndParams(), "/a");
}

TEST(NetURI, NormalizesPathSlashesUpToTheQuery) {
  struct Row {
    const char* name;
    const char* text;
    const char* result;
  };
  // The scan starts behind the scheme's colon and the two characters after it, which is why the
  // backslashes of "http:\\" survive while the one after the host is turned. It stops at the first
  // "?" or "#", so backslashes beyond that are left as they are.
  const Row rows[] = {
      {"path slashes, query kept", "http://h\\dir\\file?a\\b", "http://h/dir/file?a\\b"},
      {"scheme backslashes", "http:\\\\h\\x", "http:\\\\h/x"},
      {"fragment ends the scan", "h\\a#b\\c", "h/a#b\\c"},
      {"no colon starts at the beginning", "\\a\\b", "/a/b"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    AnsiString text = r.text;
    // The text is changed in place, so each row works on its own copy.
    TNetURI::NormalizePathSlashes(text);
    EXPECT_EQ(text, r.result);
  });
  // Setting a URI normalizes before it splits: the path comes out as "/dir/" only because the
  // backslashes were already turned, and the stored text is the normalized one.
  TNetURI uri("http://h\\dir\\file?a\\b");
  EXPECT_EQ(uri.StoredURI(), "http://h/dir/file?a\\b");
  EXPECT_EQ(uri.Path, "/dir/");
}

TEST(NetURI, UTF16Routines) {
  // The first two units form one pair: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The last unit is
  // a high surrogate with nothing after it, used by the failing rows below.
  const std::u16string units = {0xD83D, 0xDE00, u'a', 0xD800};
  EXPECT_EQ(UTF16CodePointAt(units, 0), 0x1F600u);
  EXPECT_EQ(UTF16CharLength(units, 0), 2);
  EXPECT_EQ(UTF16CodePointAt(units, 2), 0x61u);
  EXPECT_EQ(UTF16CharLength(units, 2), 1);

  struct Row {
    const char* name;
    std::u16string units;
    int index;
    const char* message;
  };
  // Indexes and the length count UTF-16 units, so these four units have length 4 though the pair
  // is one character. The message names the unit at fault, not the index asked for: a letter after
  // the high surrogate at 0 is reported at index 1.
  const Row rows[] = {
      {"low surrogate first", units, 1, "Character at Index 1 is not a valid UTF-16 High Surrogate"},
      {"high surrogate at the end", units, 3, "Missing a Low Surrogate in UTF-16 sequence"},
      {"high surrogate before a letter",
       {0xD800, u'x'},
       0,
       "Character at Index 1 is not a valid UTF-16 Low Surrogate"},
      {"index past the end", units, 4, "Character Index 4 out of Range, Length = 4"},
      {"negative index", units, -1, "Character Index -1 out of Range, Length = 4"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // Both routines must reject the same input with the same message, so each row runs once
    // through each of them.
    for (int pass = 0; pass < 2; ++pass) {
      try {
        if (pass == 0)
          UTF16CodePointAt(r.units, r.index);
        else
          UTF16CharLength(r.units, r.index);
        // Unlike FAIL, this does not return from the lambda, so the second pass still runs when
        // the first one throws nothing.
        ADD_FAILURE() << "no exception";
      } catch (const ENetUTF16Exception& e) {
        EXPECT_EQ(e.Message, r.message);
      }
    }
  });
  // The loop above catches the base class; this pins the more specific type thrown for a missing
  // low surrogate.
  EXPECT_THROW(UTF16CharLength(units, 3), ENetUTF16MissingLowSurrogate);
  EXPECT_TRUE(WideCharInSet(u"-_.~", u'~'));
  EXPECT_FALSE(WideCharInSet(u"-_.~", u'a'));
}

}  // namespace
}  // namespace tk
