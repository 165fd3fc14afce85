// The OpenSSL 3 binding: the two library files, the functions resolved from them at run time, the list of
// mandatory functions a load did not find, and the constants of OpenSSL's interface that we use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Strings.h"

// OpenSSL's exports use the C calling convention; on 32-bit x86 that must be said, since it is not the
// only one there.
#if defined(__i386__)
#define TK_OPENSSL_CDECL __attribute__((cdecl))
#else
#define TK_OPENSSL_CDECL
#endif

namespace tk {

// The OpenSSL library files, crypto first: the names OpenSSL 3 gets when built for this architecture.
// Everything that names the files (the loader, the application's check for its companion files) uses
// this one list.
enum TOpenSslLibrary { oslCrypto, oslTls };
#if defined(_WIN64)
inline constexpr std::array<const char*, 2> OpenSslLibraryFiles = {"libcrypto-3-x64.dll", "libssl-3-x64.dll"};
#elif defined(_WIN32)
inline constexpr std::array<const char*, 2> OpenSslLibraryFiles = {"libcrypto-3.dll", "libssl-3.dll"};
#else
inline constexpr std::array<const char*, 2> OpenSslLibraryFiles = {"libcrypto.so.3", "libssl.so.3"};
#endif

namespace openssl {

// OpenSSL's objects, only ever handled through pointers.
struct SSL;
struct SSL_CTX;
struct SSL_METHOD;
struct SSL_CIPHER;
struct X509;
struct X509_NAME;
struct X509_STORE;
struct X509_STORE_CTX;
struct X509_VERIFY_PARAM;
struct EVP_MD;
// The key schedule of the single-DES functions: sixteen round keys of two 32-bit words.
struct DES_key_schedule {
  unsigned int Words[32];
};
constexpr int DES_ENCRYPT = 1;
struct EVP_MD_CTX;
struct HMAC_CTX;
struct ENGINE;
struct OSSL_LIB_CTX;
struct OPENSSL_STACK;
struct OPENSSL_INIT_SETTINGS;

using PasswordCallback = int(TK_OPENSSL_CDECL*)(char* buffer, int size, int rwflag, void* userdata);
using VerifyCallback = int(TK_OPENSSL_CDECL*)(int preverifyOk, X509_STORE_CTX* store);
// The locking callback of the libraries before 1.1; later ones lock themselves and export neither it
// nor CRYPTO_num_locks.
using LockingCallback = void(TK_OPENSSL_CDECL*)(int mode, int index, const char* file, int line);
constexpr int CRYPTO_LOCK = 1;
using InfoCallback = void(TK_OPENSSL_CDECL*)(const SSL* ssl, int where, int ret);

// Session error kinds (SSL_get_error).
constexpr int SSL_ERROR_NONE = 0;
constexpr int SSL_ERROR_SSL = 1;
constexpr int SSL_ERROR_WANT_READ = 2;
constexpr int SSL_ERROR_WANT_WRITE = 3;
constexpr int SSL_ERROR_SYSCALL = 5;
constexpr int SSL_ERROR_ZERO_RETURN = 6;

constexpr int SSL_CTRL_MODE = 33;
constexpr int SSL_CTRL_SET_READ_AHEAD = 41;
constexpr int SSL_CTRL_SET_TLSEXT_HOSTNAME = 55;
constexpr int SSL_CTRL_SET_MIN_PROTO_VERSION = 123;
constexpr long SSL_MODE_AUTO_RETRY = 4;
constexpr long TLSEXT_NAMETYPE_host_name = 0;
constexpr long TLS1_2_VERSION = 0x0303;
constexpr std::uint64_t SSL_OP_IGNORE_UNEXPECTED_EOF = std::uint64_t(1) << 7;
constexpr std::uint64_t OPENSSL_INIT_LOAD_CRYPTO_STRINGS = 0x00000002;
constexpr std::uint64_t OPENSSL_INIT_LOAD_SSL_STRINGS = 0x00200000;
constexpr int SSL_FILETYPE_PEM = 1;
constexpr int SSL_VERIFY_NONE = 0;
constexpr int SSL_VERIFY_PEER = 1;
constexpr int SSL_VERIFY_FAIL_IF_NO_PEER_CERT = 2;
constexpr int SSL_VERIFY_CLIENT_ONCE = 4;
constexpr unsigned X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS = 4;
constexpr long X509_V_OK = 0;
constexpr int SSL_APP_DATA_INDEX = 0;  // the ex-data slot OpenSSL keeps for the application

// Info callback "where" bits.
constexpr int SSL_CB_LOOP = 0x01;
constexpr int SSL_CB_EXIT = 0x02;
constexpr int SSL_CB_READ = 0x04;
constexpr int SSL_CB_WRITE = 0x08;
constexpr int SSL_CB_HANDSHAKE_START = 0x10;
constexpr int SSL_CB_HANDSHAKE_DONE = 0x20;
constexpr int SSL_ST_CONNECT = 0x1000;
constexpr int SSL_ST_ACCEPT = 0x2000;
constexpr int SSL_CB_ALERT = 0x4000;

}  // namespace openssl

// X(library, mandatory, result, name, parameters). A missing mandatory function fails the load; the
// optional ones (the digest and HMAC layers, FIPS mode, the DES of NTLM) are used only when present. The
// functions that OpenSSL 3 introduced are mandatory, so an older library never passes for this one.
#define TK_OPENSSL_FUNCTIONS(X)                                                                              \
  X(oslCrypto, true, unsigned long, OpenSSL_version_num, ())                                                 \
  X(oslCrypto, true, unsigned long, ERR_get_error, ())                                                       \
  X(oslCrypto, true, void, ERR_error_string_n, (unsigned long e, char* buf, std::size_t len))                \
  X(oslCrypto, true, void, ERR_clear_error, ())                                                              \
  X(oslCrypto, true, void, X509_free, (openssl::X509 * x))                                                   \
  X(oslCrypto, true, void*, X509_STORE_CTX_get_ex_data, (const openssl::X509_STORE_CTX* ctx, int idx))       \
  X(oslCrypto, true, openssl::X509*, X509_STORE_CTX_get_current_cert, (const openssl::X509_STORE_CTX* ctx))  \
  X(oslCrypto, true, int, X509_STORE_CTX_get_error, (const openssl::X509_STORE_CTX* ctx))                    \
  X(oslCrypto, true, int, X509_STORE_CTX_get_error_depth, (const openssl::X509_STORE_CTX* ctx))              \
  X(oslCrypto, true, const char*, X509_verify_cert_error_string, (long n))                                   \
  X(oslCrypto, true, int, X509_STORE_add_cert, (openssl::X509_STORE * store, openssl::X509 * x))             \
  X(oslCrypto, true, openssl::X509*, d2i_X509,                                                               \
    (openssl::X509 * *out, const unsigned char** in, long length))                                           \
  X(oslCrypto, true, openssl::X509_NAME*, X509_get_subject_name, (const openssl::X509* x))                   \
  X(oslCrypto, true, openssl::X509_NAME*, X509_get_issuer_name, (const openssl::X509* x))                    \
  X(oslCrypto, true, char*, X509_NAME_oneline, (const openssl::X509_NAME* name, char* buf, int size))        \
  X(oslCrypto, true, int, X509_VERIFY_PARAM_set1_host,                                                       \
    (openssl::X509_VERIFY_PARAM * param, const char* name, std::size_t length))                              \
  X(oslCrypto, true, int, X509_VERIFY_PARAM_set1_ip_asc,                                                     \
    (openssl::X509_VERIFY_PARAM * param, const char* ip))                                                    \
  X(oslCrypto, true, void, X509_VERIFY_PARAM_set_hostflags,                                                  \
    (openssl::X509_VERIFY_PARAM * param, unsigned f))                                                        \
  X(oslCrypto, true, openssl::EVP_MD*, EVP_MD_fetch,                                                         \
    (openssl::OSSL_LIB_CTX * ctx, const char* algorithm, const char* properties))                            \
  X(oslCrypto, true, void, EVP_MD_free, (openssl::EVP_MD * md))                                              \
  X(oslCrypto, false, openssl::EVP_MD_CTX*, EVP_MD_CTX_new, ())                                              \
  X(oslCrypto, false, void, EVP_MD_CTX_free, (openssl::EVP_MD_CTX * ctx))                                    \
  X(oslCrypto, false, int, EVP_DigestInit_ex,                                                                \
    (openssl::EVP_MD_CTX * ctx, const openssl::EVP_MD* type, openssl::ENGINE* engine))                       \
  X(oslCrypto, false, int, EVP_DigestUpdate, (openssl::EVP_MD_CTX * ctx, const void* data, std::size_t n))   \
  X(oslCrypto, false, int, EVP_DigestFinal_ex, (openssl::EVP_MD_CTX * ctx, unsigned char* md, unsigned* n))  \
  X(oslCrypto, false, openssl::HMAC_CTX*, HMAC_CTX_new, ())                                                  \
  X(oslCrypto, false, void, HMAC_CTX_free, (openssl::HMAC_CTX * ctx))                                        \
  X(oslCrypto, false, int, HMAC_Init_ex,                                                                     \
    (openssl::HMAC_CTX * ctx, const void* key, int length, const openssl::EVP_MD* md, openssl::ENGINE* e))   \
  X(oslCrypto, false, int, HMAC_Update, (openssl::HMAC_CTX * ctx, const unsigned char* data, std::size_t n)) \
  X(oslCrypto, false, int, HMAC_Final, (openssl::HMAC_CTX * ctx, unsigned char* md, unsigned* n))            \
  X(oslCrypto, false, int, X509_digest,                                                                      \
    (const openssl::X509* x, const openssl::EVP_MD* md, unsigned char* out, unsigned* n))                    \
  X(oslCrypto, false, int, X509_get_signature_nid, (const openssl::X509* x))                                 \
  X(oslCrypto, false, const char*, OBJ_nid2ln, (int nid))                                                    \
  X(oslCrypto, false, void, RAND_screen, ())                                                                 \
  X(oslCrypto, false, int, CRYPTO_num_locks, ())                                                             \
  X(oslCrypto, false, void, CRYPTO_set_locking_callback, (openssl::LockingCallback callback))                \
  X(oslCrypto, false, int, EVP_default_properties_is_fips_enabled, (openssl::OSSL_LIB_CTX * ctx))            \
  X(oslCrypto, false, int, EVP_default_properties_enable_fips, (openssl::OSSL_LIB_CTX * ctx, int enable))    \
  X(oslCrypto, false, void, DES_set_odd_parity, (unsigned char(*key)[8]))                                    \
  X(oslCrypto, false, int, DES_set_key, (const unsigned char(*key)[8], openssl::DES_key_schedule* schedule)) \
  X(oslCrypto, false, void, DES_ecb_encrypt,                                                                 \
    (const unsigned char(*in)[8], unsigned char(*out)[8], openssl::DES_key_schedule* schedule, int enc))     \
  X(oslTls, true, int, OPENSSL_init_ssl, (std::uint64_t options, const openssl::OPENSSL_INIT_SETTINGS* s))   \
  X(oslTls, true, const openssl::SSL_METHOD*, TLS_method, ())                                                \
  X(oslTls, true, const openssl::SSL_METHOD*, TLS_client_method, ())                                         \
  X(oslTls, true, const openssl::SSL_METHOD*, TLS_server_method, ())                                         \
  X(oslTls, true, openssl::SSL_CTX*, SSL_CTX_new, (const openssl::SSL_METHOD* method))                       \
  X(oslTls, true, void, SSL_CTX_free, (openssl::SSL_CTX * ctx))                                              \
  X(oslTls, true, long, SSL_CTX_ctrl, (openssl::SSL_CTX * ctx, int cmd, long larg, void* parg))              \
  X(oslTls, true, std::uint64_t, SSL_CTX_set_options, (openssl::SSL_CTX * ctx, std::uint64_t options))       \
  X(oslTls, true, void, SSL_CTX_set_default_passwd_cb,                                                       \
    (openssl::SSL_CTX * ctx, openssl::PasswordCallback cb))                                                  \
  X(oslTls, true, void, SSL_CTX_set_default_passwd_cb_userdata, (openssl::SSL_CTX * ctx, void* userdata))    \
  X(oslTls, true, int, SSL_CTX_load_verify_locations,                                                        \
    (openssl::SSL_CTX * ctx, const char* file, const char* dir))                                             \
  X(oslTls, true, int, SSL_CTX_use_certificate_file, (openssl::SSL_CTX * ctx, const char* file, int type))   \
  X(oslTls, true, int, SSL_CTX_use_PrivateKey_file, (openssl::SSL_CTX * ctx, const char* file, int type))    \
  X(oslTls, true, int, SSL_CTX_check_private_key, (const openssl::SSL_CTX* ctx))                             \
  X(oslTls, true, int, SSL_CTX_set_cipher_list, (openssl::SSL_CTX * ctx, const char* list))                  \
  X(oslTls, true, void, SSL_CTX_set_verify, (openssl::SSL_CTX * ctx, int mode, openssl::VerifyCallback cb))  \
  X(oslTls, true, void, SSL_CTX_set_verify_depth, (openssl::SSL_CTX * ctx, int depth))                       \
  X(oslTls, true, int, SSL_CTX_set_session_id_context,                                                       \
    (openssl::SSL_CTX * ctx, const unsigned char* id, unsigned length))                                      \
  X(oslTls, true, void, SSL_CTX_set_client_CA_list,                                                          \
    (openssl::SSL_CTX * ctx, openssl::OPENSSL_STACK * names))                                                \
  X(oslTls, true, openssl::OPENSSL_STACK*, SSL_load_client_CA_file, (const char* file))                      \
  X(oslTls, true, void, SSL_CTX_set_info_callback, (openssl::SSL_CTX * ctx, openssl::InfoCallback cb))       \
  X(oslTls, true, openssl::X509_STORE*, SSL_CTX_get_cert_store, (const openssl::SSL_CTX* ctx))               \
  X(oslTls, true, openssl::SSL*, SSL_new, (openssl::SSL_CTX * ctx))                                          \
  X(oslTls, true, void, SSL_free, (openssl::SSL * ssl))                                                      \
  X(oslTls, true, int, SSL_set_fd, (openssl::SSL * ssl, int fd))                                             \
  X(oslTls, true, int, SSL_set_ex_data, (openssl::SSL * ssl, int idx, void* data))                           \
  X(oslTls, true, void*, SSL_get_ex_data, (const openssl::SSL* ssl, int idx))                                \
  X(oslTls, true, int, SSL_get_ex_data_X509_STORE_CTX_idx, ())                                               \
  X(oslTls, true, int, SSL_copy_session_id, (openssl::SSL * to, const openssl::SSL* from))                   \
  X(oslTls, true, int, SSL_connect, (openssl::SSL * ssl))                                                    \
  X(oslTls, true, int, SSL_accept, (openssl::SSL * ssl))                                                     \
  X(oslTls, true, int, SSL_read, (openssl::SSL * ssl, void* buf, int num))                                   \
  X(oslTls, true, int, SSL_peek, (openssl::SSL * ssl, void* buf, int num))                                   \
  X(oslTls, true, int, SSL_write, (openssl::SSL * ssl, const void* buf, int num))                            \
  X(oslTls, true, int, SSL_shutdown, (openssl::SSL * ssl))                                                   \
  X(oslTls, true, int, SSL_get_error, (const openssl::SSL* ssl, int ret))                                    \
  X(oslTls, true, int, SSL_pending, (const openssl::SSL* ssl))                                               \
  X(oslTls, true, int, SSL_has_pending, (const openssl::SSL* ssl))                                           \
  X(oslTls, true, long, SSL_ctrl, (openssl::SSL * ssl, int cmd, long larg, void* parg))                      \
  X(oslTls, true, openssl::X509_VERIFY_PARAM*, SSL_get0_param, (openssl::SSL * ssl))                         \
  X(oslTls, true, long, SSL_get_verify_result, (const openssl::SSL* ssl))                                    \
  X(oslTls, true, const char*, SSL_get_version, (const openssl::SSL* ssl))                                   \
  X(oslTls, true, const char*, SSL_state_string_long, (const openssl::SSL* ssl))                             \
  X(oslTls, true, const char*, SSL_alert_type_string_long, (int value))                                      \
  X(oslTls, true, const char*, SSL_alert_desc_string_long, (int value))                                      \
  X(oslTls, true, const openssl::SSL_CIPHER*, SSL_get_current_cipher, (const openssl::SSL* ssl))             \
  X(oslTls, true, const char*, SSL_CIPHER_get_name, (const openssl::SSL_CIPHER* c))                          \
  X(oslTls, true, char*, SSL_CIPHER_description, (const openssl::SSL_CIPHER* c, char* buf, int size))        \
  X(oslTls, true, int, SSL_CIPHER_get_bits, (const openssl::SSL_CIPHER* c, int* algBits))                    \
  X(oslTls, true, const char*, SSL_CIPHER_get_version, (const openssl::SSL_CIPHER* c))                       \
  X(oslTls, true, openssl::X509*, SSL_get1_peer_certificate, (const openssl::SSL* ssl))

// The resolved functions; every one is nil while the library is not loaded, and an optional one also
// when the library lacks it.
struct TOpenSslApi {
#define TK_OPENSSL_FIELD(lib, mandatory, result, name, params) \
  result(TK_OPENSSL_CDECL* name) params = nullptr;
  TK_OPENSSL_FUNCTIONS(TK_OPENSSL_FIELD)
#undef TK_OPENSSL_FIELD
};
extern TOpenSslApi OpenSsl;

// A text an OpenSSL call gives, which may be null (then empty).
inline AnsiString OpenSslText(const char* s) { return s ? AnsiString(s) : AnsiString(); }

// Loads both files and resolves every function, with the platform's error box for missing files off.
// Already loaded: true at once. Any mandatory function missing (a missing file misses all of its own)
// lists its name in LoadFailures, releases both files and returns false; so does an initialisation that
// OpenSSL refuses. Not thread-safe: the TLS layer calls it under its own lock.
bool LoadOpenSslLibrary();
// Releases both files and clears every function. OpenSSL keeps its process-wide state, so a later load
// works again.
void UnloadOpenSslLibrary();
// The release step of the unload: both files freed and every function cleared. (The clean-up calls the
// libraries before 1.1 needed are gone: OpenSSL 3 frees its state when the process ends.)
void ReleaseOpenSsl();
bool OpenSslLoaded();

// The mandatory functions the last load did not find, in the order of the binding.
TStringList& LoadFailures();

// The folder the files are loaded from; empty (the default) lets the platform search as it does for
// any library. For installations that keep the files elsewhere, and for tests.
void SetOpenSslFolder(const AnsiString& folder);
AnsiString OpenSslFolder();

}  // namespace tk
