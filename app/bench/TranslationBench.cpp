// Benchmark: the program's own share of one translation against the stand-in of the service on loopback
// over HTTPS (app/tests/peers/service_standin.py, started by tools/bench.sh with the test CA trusted in
// the prefix, and named by ZELMO_TRANSLATOR_SERVICE_ORIGIN). The main window is made from its definition
// as the program makes it; each round clicks Translate and waits until the translation is shown. The
// stand-in notes when each request was in and when its reply had gone out, on the same wall clock:
//   click to request sent:        the click until the stand-in has the request
//   reply received to shown:      the reply handed to the connection until the result pane shows it and
//                                 Translate is enabled again
// Goal: each well under one loopback round trip (a one-byte Winsock ping-pong, measured here) plus 20 ms.
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Settings.h"
#include "app/TranslationRequest.h"
#include "app/bench/BenchTiming.h"
#include "app/win32/MainForm.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/controls/Application.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/win32/IniHelpers.h"
#include "unicode_controls/win32/UniButtons.h"

using namespace tk;

namespace {

constexpr int kWarmUp = 3;
constexpr int kRounds = 30;
constexpr int kPingPongs = 200;
constexpr double kAllowance = 0.020;

// The stand-in's timings of the requests so far, from its folder's timings.log.
struct TServed {
  double received, replied;
};

std::string StandInFile(const char* name) {
  const char* dir = std::getenv("ZELMO_SERVICE_STANDIN_DIR");
  if (!dir) return {};
  // A host path: under Wine the host's root is drive Z:.
  return (dir[0] == '/' ? std::string("Z:") : std::string()) + dir + "/" + name;
}

std::vector<TServed> ServedSoFar() {
  std::vector<TServed> served;
  std::ifstream in(StandInFile("timings.log"));
  for (std::string line; std::getline(in, line);) {
    const size_t r = line.find("\"received\": "), p = line.find("\"replied\": ");
    if (r == std::string::npos || p == std::string::npos) continue;
    served.push_back({std::atof(line.c_str() + r + 12), std::atof(line.c_str() + p + 11)});
  }
  return served;
}

// Runs the window's messages until `done`, waking as soon as one arrives.
template <class F>
bool PumpUntil(F done, double seconds) {
  const double end = appbench::SteadySeconds() + seconds;
  while (!done()) {
    if (appbench::SteadySeconds() > end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    Application->ProcessMessages();
  }
  return true;
}

// One byte there and back over a loopback TCP connection, kPingPongs times: the median, in seconds.
double LoopbackRoundTrip() {
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  listen(listener, 1);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::thread echo([listener] {
    SOCKET peer = accept(listener, nullptr, nullptr);
    char byte;
    while (recv(peer, &byte, 1, 0) == 1) send(peer, &byte, 1, 0);
    closesocket(peer);
  });
  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  const BOOL noDelay = TRUE;
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay));
  connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  std::vector<double> trips;
  char byte = 'x';
  for (int i = 0; i < kPingPongs; ++i) {
    const double start = appbench::SteadySeconds();
    if (send(client, &byte, 1, 0) != 1 || recv(client, &byte, 1, 0) != 1) break;
    trips.push_back(appbench::SteadySeconds() - start);
  }
  closesocket(client);
  echo.join();
  closesocket(listener);
  WSACleanup();
  return appbench::Median(trips);
}

}  // namespace

int main() {
  if (!std::getenv(kServiceOriginVariable) || StandInFile("timings.log").empty()) {
    std::printf("app_translation: no stand-in of the service (run it through tools/bench.sh)\n");
    return 1;
  }
  TUnitScope units;
  // The settings file beside the program: German as the target, nothing copied, shown at start.
  const AnsiString ini = ProgramFolder() + kIniFileName;
  WriteIniString(ini, "General", "FromLang", "auto");
  WriteIniString(ini, "General", "ToLang", "de");
  WriteIniString(ini, "General", "DisplayLanguageCode", "en");
  WriteIniBool(ini, "General", "AutoCopy", false);
  WriteIniBool(ini, "General", "Minimize", false);
  Application->CreateForm(frmMain);
  TfrmMain* window = frmMain;
  window->Show();
  window->SetPaneText(window->E1, u"A sentence for the benchmark, translated again and again.");
  const auto idle = [&] { return window->btnTrans->Enabled(); };
  PumpUntil([] { return false; }, 0.2);

  std::vector<double> toSent, toShown;
  for (int round = -kWarmUp; round < kRounds; ++round) {
    const size_t before = ServedSoFar().size();
    const double click = appbench::WallSeconds();
    SendMessageW(window->btnTrans->Handle(), BM_CLICK, 0, 0);
    PumpUntil([&] { return !idle(); }, 1);  // the request is on its way
    if (!PumpUntil(idle, 30)) {
      std::printf("app_translation: no translation within 30 seconds\n");
      return 1;
    }
    UpdateWindow(window->E2->Handle());
    const double shown = appbench::WallSeconds();
    std::vector<TServed> served;
    PumpUntil([&] { return (served = ServedSoFar()).size() > before; }, 5);
    if (served.size() <= before) {
      std::printf("app_translation: the stand-in did not note the request\n");
      return 1;
    }
    if (round < 0) continue;
    toSent.push_back(served.back().received - click);
    toShown.push_back(shown - served.back().replied);
  }
  const double trip = LoopbackRoundTrip();
  const double limit = trip + kAllowance;
  std::printf("One translation against the stand-in over HTTPS on loopback, median of %d:\n", kRounds);
  std::printf("  click to request sent        %8.2f ms\n", appbench::Median(toSent) * 1e3);
  std::printf("  reply received to shown      %8.2f ms\n", appbench::Median(toShown) * 1e3);
  std::printf("  loopback round trip          %8.3f ms\n", trip * 1e3);
  const bool met = appbench::Median(toSent) < limit && appbench::Median(toShown) < limit;
  std::printf("  goal: each under %.2f ms (a round trip plus 20 ms): %s\n", limit * 1e3,
              met ? "met" : "NOT MET");
  Free(window);
  return 0;
}
