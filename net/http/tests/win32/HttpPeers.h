// The HTTP peers of the test fixture (tests/peers/http_peers.py): the ports of nginx and the two tinyproxy
// instances, and scripted servers that play given replies and report the raw requests they received. The
// control connections use plain Windows Sockets, apart from the code under test.
#pragma once

// clang-format off
#include "toolkit/platform/win32/Win32.h"
#include <winsock2.h>
// clang-format on

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "net/core/tests/win32/Peers.h"

namespace nettest {

// "script", "nginx", "proxy" or "authproxy": the port from the file the CTest fixture wrote; 0 when
// missing (the test then fails on it).
inline unsigned short HttpPeerPort(const std::string& name) {
  const char* file = std::getenv("ZELMO_HTTP_PEER_PORT_FILE");
  if (!file) return 0;
  std::string path = file;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos && line.substr(0, eq) == name)
      return static_cast<unsigned short>(std::atoi(line.c_str() + eq + 1));
  }
  return 0;
}

// One step of a script: the action ("keep", "close", "stall", "reset", "repeat", "refuse") and the reply
// bytes (for "repeat", the bytes sent again and again after them).
inline std::string Step(const std::string& action, const std::string& reply,
                        const std::string& repeated = "") {
  std::string step = action + ":" + Hex(reply);
  if (!repeated.empty()) step += ":" + Hex(repeated);
  return step;
}

// A reply with a counted body.
inline std::string Reply(const std::string& status, const std::string& body,
                         const std::string& headers = "") {
  return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// A scripted server for the life of the object.
class TScriptPeer {
 public:
  explicit TScriptPeer(const std::vector<std::string>& steps) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const unsigned short control = HttpPeerPort("script");
    if (control == 0) return;
    control_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(control);
    addr.sin_addr.s_addr = htonl(0x7F000001);
    if (connect(control_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
    std::string line = "script";
    for (const std::string& s : steps) line += " " + s;
    Send(line);
    port_ = static_cast<unsigned short>(std::atoi(ReadLine().c_str()));
  }
  ~TScriptPeer() {
    if (control_ != INVALID_SOCKET) closesocket(control_);
    WSACleanup();
  }
  TScriptPeer(const TScriptPeer&) = delete;
  TScriptPeer& operator=(const TScriptPeer&) = delete;

  unsigned short Port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // The requests received so far: the number of the connection each came on, and its raw bytes.
  std::vector<std::pair<int, std::string>> Log() {
    Send("log");
    std::vector<std::pair<int, std::string>> log;
    const int count = std::atoi(ReadLine().c_str());
    for (int i = 0; i < count; ++i) {
      const std::string line = ReadLine();
      const size_t space = line.find(' ');
      std::string bytes;
      for (size_t k = space + 1; k + 1 < line.size(); k += 2)
        bytes += static_cast<char>(std::stoi(line.substr(k, 2), nullptr, 16));
      log.emplace_back(std::atoi(line.c_str()), bytes);
    }
    return log;
  }
  // The raw bytes of request `index`.
  std::string Request(size_t index) {
    const auto log = Log();
    return index < log.size() ? log[index].second : std::string();
  }
  // Waits (bounded, on the peer's side) until the server has closed its end of connection `number`.
  bool WaitClosed(int number) {
    Send("closed " + std::to_string(number));
    return ReadLine() == "ok";
  }

 private:
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    for (size_t sent = 0; sent < text.size();) {
      const int n = send(control_, text.data() + sent, static_cast<int>(text.size() - sent), 0);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }
  std::string ReadLine() {
    std::string line;
    char c;
    while (recv(control_, &c, 1, 0) == 1 && c != '\n') line += c;
    return line;
  }

  SOCKET control_ = INVALID_SOCKET;
  unsigned short port_ = 0;
};

}  // namespace nettest
