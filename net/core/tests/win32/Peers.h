// A loopback peer of the test hub (tests/peers/peer_hub.py): asks the hub for a scenario and holds it open
// for the life of the object. The control connection uses plain Windows Sockets, apart from the code under
// test.
#pragma once

// clang-format off
#include "toolkit/platform/win32/Win32.h"
#include <winsock2.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace nettest {

// The hub's control port, read from the file the CTest fixture wrote (a host path, seen through Z:).
inline int HubPort() {
  const char* file = std::getenv("ZELMO_NET_PEER_PORT_FILE");
  if (!file) return 0;
  std::string path = file;
  if (!path.empty() && path[0] == '/') {
    path = "Z:" + path;
    for (char& c : path)
      if (c == '/') c = '\\';
  }
  std::ifstream in(path);
  int port = 0;
  in >> port;
  return port;
}

class TPeer {
 public:
  // `request` is "<scenario> [hex ...]" (see peer_hub.py).
  explicit TPeer(const std::string& request) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const int hub = HubPort();
    if (hub == 0) return;
    control_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<u_short>(hub));
    addr.sin_addr.s_addr = htonl(0x7F000001);
    if (connect(control_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
    const std::string line = request + "\n";
    send(control_, line.data(), static_cast<int>(line.size()), 0);
    std::string reply;
    char c;
    while (recv(control_, &c, 1, 0) == 1 && c != '\n') reply += c;
    port_ = std::atoi(reply.c_str());
  }
  ~TPeer() {
    if (control_ != INVALID_SOCKET) closesocket(control_);
    WSACleanup();
  }
  TPeer(const TPeer&) = delete;
  TPeer& operator=(const TPeer&) = delete;

  // A line the scenario writes after the port (a result it reports), without its line break; empty when
  // the hub closed the connection first.
  std::string ReadLine() {
    std::string line;
    char c;
    while (recv(control_, &c, 1, 0) == 1 && c != '\n') line += c;
    return line;
  }

  // 0 when the hub could not be reached (the test then fails on it).
  unsigned short Port() const { return static_cast<unsigned short>(port_); }

 private:
  SOCKET control_ = INVALID_SOCKET;
  int port_ = 0;
};

// Hexadecimal text of a byte string, for the hub's requests.
inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace nettest
