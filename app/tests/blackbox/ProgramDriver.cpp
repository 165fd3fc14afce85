// The black-box test's hands inside Windows: finds the running program's windows by class, tells where
// to click them on the screen (the test clicks with the X pointer, as a person would), and reads and
// writes the clipboard. One command per run, results on standard output; or, with "serve", every command
// of a test in one run (a Wine process's start costs more than most commands).
//   ProgramDriver wait-main <seconds>           the main window's handle once it shows, or exit code 1
//   ProgramDriver visible                       1 when the main window is visible, 0 when hidden, 2 when gone
//   ProgramDriver point <class> <text|*> <x> <y> [index]
//                                               screen point of client point (x, y) of the index-th (first)
//                                               descendant of the main window with that class (and text),
//                                               counted top to bottom; a negative x or y counts
//                                               from the right or bottom edge
//   ProgramDriver parent-point <class> <index> <width> <x> <y>
//                                               the same for the child of width <width> of the parent of the
//                                               index-th window of <class> (buttons without windows)
//   ProgramDriver enabled <class> <text>        1 or 0
//   ProgramDriver text <class> <index>          the window text of the index-th window of <class>, UTF-8
//   ProgramDriver pane-text <class> <index>     the same as the window answers WM_GETTEXT (a rich-text pane's
//                                               document)
//   ProgramDriver items <class> <index>         the entries of the index-th list of <class> (a combo box),
//                                               one per line, UTF-8
//   ProgramDriver collation <locale> <file>     the first two neighbouring lines of the UTF-8 file that
//                                               CompareStringEx for <locale> ("" the invariant one) puts
//                                               the other way round, as "a > b", or nothing
//   ProgramDriver rect                          the main window's screen rectangle: left top width height
//   ProgramDriver clipboard-get                 the clipboard's Unicode text, as UTF-8
//   ProgramDriver clipboard-set <utf-8 text>
//   ProgramDriver clipboard-set-rtf <file>      the file's bytes as RTF, as a word processor copies
//   ProgramDriver clipboard-get-rtf <file>      the clipboard's RTF into the file, up to its end or first
//                                               NUL; exit code 1 when it holds none
//   ProgramDriver tray-click                    clicks the program's notification-area icon as the shell
//                                               reports a click: notifications (SendNotifyMessage) to the
//                                               program's hidden windows
//   ProgramDriver post <message> <wparam>       sends a message to the main window (16 = WM_CLOSE, 17 =
//                                               WM_QUERYENDSESSION); prints its result
//   ProgramDriver posted <message> <wparam> <lparam>
//                                               posts a message to the main window (numbers in decimal)
//   ProgramDriver tray-click right              the same with the right button: the icon's menu opens
//   ProgramDriver tray-click double             a double click, as the shell reports one
//   ProgramDriver tray-click left|right|double posted
//                                               the same messages posted, as no shell delivers them
//   ProgramDriver active                        the classes of the program's foreground window and of the
//                                               window with its keyboard focus ("-" for none)
//   ProgramDriver wait-window <class> <seconds> the handle of the program's visible window of that class
//                                               (a dialog) once it shows, or exit code 1
//   ProgramDriver wait-gone <class> <seconds>   exit code 0 once no visible window of that class is left
//   ProgramDriver menu                          the items of the popup menu that is open, one per line
//                                               ("-" for a separator), or exit code 1 when none is open
//   ProgramDriver menu-key <key>...             presses keys (Up, Down, Return, Escape) in the open popup
//                                               menu, for a menu whose program has no focused window
//   ProgramDriver checked <class> <text>        1 or 0: the state of a check box or radio button
//   ProgramDriver serve <folder>                answers command N from the file <folder>/N.args (its
//                                               arguments, each ended by a NUL, in UTF-8) with N.out,
//                                               N.err and last N.rc (its exit code), counting from 1;
//                                               each file is whole once its name shows. It ends on the
//                                               command "quit" or after five minutes without one.
// The commands that look for windows below the main window look below the program's visible window of
// class <class> instead when they follow "--in <class>" (a dialog's controls).
#include <windows.h>
// After the Windows header it needs.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/win32/MenuItemTexts.h"

namespace {

constexpr wchar_t kMainClass[] = L"TfrmMain.UnicodeClass";

std::wstring Widen(const char* s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  std::wstring w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s, -1, w.data(), n);
  w.resize(wcslen(w.c_str()));
  return w;
}

std::string Narrow(const std::wstring& w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
  s.resize(strlen(s.c_str()));
  return s;
}

std::string FileBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::wstring ClassOf(HWND wnd) {
  wchar_t name[128] = {};
  GetClassNameW(wnd, name, 128);
  return name;
}

std::wstring TextOf(HWND wnd) {
  wchar_t text[512] = {};
  GetWindowTextW(wnd, text, 512);
  return text;
}

HWND MainWindow() { return FindWindowW(kMainClass, nullptr); }

// The visible top-level window of class `cls`, or nil.
HWND VisibleWindow(const std::wstring& cls) {
  for (HWND wnd = FindWindowW(cls.c_str(), nullptr); wnd;
       wnd = FindWindowExW(nullptr, wnd, cls.c_str(), nullptr))
    if (IsWindowVisible(wnd)) return wnd;
  return nullptr;
}

// Waits up to `seconds` for `done`, asking every `pollMs` milliseconds.
template <class F>
bool WaitFor(int seconds, F done, DWORD pollMs = 100) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  while (!done()) {
    if (GetTickCount() >= end) return false;
    Sleep(pollMs);
  }
  return true;
}

struct TSearch {
  std::wstring cls, text;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectMatching(HWND wnd, LPARAM param) {
  auto* s = reinterpret_cast<TSearch*>(param);
  if (ClassOf(wnd) == s->cls && (s->text == L"*" || TextOf(wnd) == s->text)) s->found.push_back(wnd);
  return TRUE;
}

// The hidden utility windows of a process.
struct TUtility {
  DWORD process;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectUtilityWindows(HWND wnd, LPARAM param) {
  auto* u = reinterpret_cast<TUtility*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(wnd, &owner);
  if (owner == u->process && ClassOf(wnd) == L"TPUtilWindow") u->windows.push_back(wnd);
  return TRUE;
}

// Every descendant of `root` of class `cls` (and text `text`, unless it is "*"), top to bottom and left to
// right on the screen.
std::vector<HWND> Descendants(HWND root, const std::wstring& cls, const std::wstring& text) {
  TSearch search{cls, text, {}};
  EnumChildWindows(root, CollectMatching, reinterpret_cast<LPARAM>(&search));
  auto place = [](HWND wnd) {
    RECT r;
    GetWindowRect(wnd, &r);
    return std::make_pair(r.top, r.left);
  };
  std::sort(search.found.begin(), search.found.end(), [&](HWND a, HWND b) { return place(a) < place(b); });
  return search.found;
}

// A negative coordinate counts from the right or bottom edge of the client area (controls anchored there).
int PrintPoint(HWND wnd, int x, int y) {
  RECT client;
  GetClientRect(wnd, &client);
  POINT p{x < 0 ? client.right + x : x, y < 0 ? client.bottom + y : y};
  ClientToScreen(wnd, &p);
  std::printf("%ld %ld\n", p.x, p.y);
  return 0;
}

int Fail(const char* what) {
  std::fprintf(stderr, "ProgramDriver: %s\n", what);
  return 1;
}

// Puts `size` bytes on the clipboard in `format`, in place of what it held.
int SetClipboard(UINT format, const void* bytes, size_t size) {
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!data) return Fail("out of memory");
  memcpy(GlobalLock(data), bytes, size);
  GlobalUnlock(data);
  if (!OpenClipboard(nullptr)) return Fail("cannot open the clipboard");
  EmptyClipboard();
  SetClipboardData(format, data);
  CloseClipboard();
  return 0;
}

// The commands that need no window of the program: its start, the clipboard, the desktop's windows and
// menus; nothing when `command` is none of them.
std::optional<int> DesktopCommand(const std::string& command, int argc, const char* const* argv) {
  if (command == "wait-main" && argc == 3) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(std::atoi(argv[2])) * 1000;
    while (GetTickCount() < end) {
      HWND main = MainWindow();
      if (main && IsWindowVisible(main)) {
        std::printf("%p\n", static_cast<void*>(main));
        return 0;
      }
      Sleep(100);
    }
    return Fail("the main window did not show");
  }
  if (command == "visible") {
    HWND main = MainWindow();
    std::printf("%d\n", !main ? 2 : IsWindowVisible(main) ? 1 : 0);
    return 0;
  }
  if (command == "clipboard-get") {
    if (!OpenClipboard(nullptr)) return Fail("cannot open the clipboard");
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
        text = chars;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    std::fwrite(Narrow(text).data(), 1, Narrow(text).size(), stdout);
    return 0;
  }
  if (command == "clipboard-set" && argc == 3) {
    const std::wstring text = Widen(argv[2]);
    return SetClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }
  if (command == "clipboard-set-rtf" && argc == 3) {
    const std::string rtf = FileBytes(Widen(argv[2]));
    if (rtf.empty()) return Fail("no RTF in the file");
    return SetClipboard(RegisterClipboardFormatW(L"Rich Text Format"), rtf.c_str(), rtf.size() + 1);
  }

  if (command == "clipboard-get-rtf" && argc == 3) {
    if (!OpenClipboard(nullptr)) return Fail("cannot open the clipboard");
    std::string rtf;
    if (HANDLE data = GetClipboardData(RegisterClipboardFormatW(L"Rich Text Format"))) {
      if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
        rtf.assign(bytes, strnlen(bytes, GlobalSize(data)));
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    if (rtf.empty()) return Fail("no RTF on the clipboard");
    std::ofstream(std::filesystem::path(Widen(argv[2])), std::ios::binary) << rtf;
    return 0;
  }

  if (command == "collation" && argc == 4) {
    const std::wstring locale = Widen(argv[2]);
    std::ifstream in(std::filesystem::path(Widen(argv[3])), std::ios::binary);
    std::vector<std::wstring> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(Widen(line.c_str()));
    for (size_t i = 1; i < lines.size(); ++i) {
      const std::wstring &a = lines[i - 1], &b = lines[i];
      if (CompareStringEx(locale.c_str(), 0, a.c_str(), -1, b.c_str(), -1, nullptr, nullptr, 0) ==
          CSTR_GREATER_THAN) {
        std::printf("%s > %s\n", Narrow(a).c_str(), Narrow(b).c_str());
        break;
      }
    }
    return 0;
  }

  if (command == "wait-window" && argc == 4) {
    HWND found = nullptr;
    if (!WaitFor(std::atoi(argv[3]), [&] { return (found = VisibleWindow(Widen(argv[2]))) != nullptr; }))
      return Fail("the window did not show");
    std::printf("%p\n", static_cast<void*>(found));
    return 0;
  }
  if (command == "wait-gone" && argc == 4) {
    return WaitFor(std::atoi(argv[3]), [&] { return VisibleWindow(Widen(argv[2])) == nullptr; })
               ? 0
               : Fail("the window is still shown");
  }
  if (command == "menu") {
    // The open popup menu's window (class "#32768") tells its menu.
    HWND popup = VisibleWindow(L"#32768");
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
    if (!menu) return Fail("no menu is open");
    for (const std::wstring& text : MenuItemTexts(menu)) std::printf("%s\n", Narrow(text).c_str());
    return 0;
  }

  if (command == "menu-key" && argc >= 3) {
    HWND popup = VisibleWindow(L"#32768");
    if (!popup) return Fail("no menu is open");
    const std::pair<const char*, WPARAM> keys[] = {
        {"Up", VK_UP}, {"Down", VK_DOWN}, {"Return", VK_RETURN}, {"Escape", VK_ESCAPE}};
    for (int i = 2; i < argc; ++i) {
      const auto key = std::find_if(std::begin(keys), std::end(keys),
                                    [&](const auto& k) { return std::strcmp(k.first, argv[i]) == 0; });
      if (key == std::end(keys)) return Fail("unknown key");
      // The menu's loop takes the keys of its thread's queue.
      PostMessageW(popup, WM_KEYDOWN, key->second, 1);
      PostMessageW(popup, WM_KEYUP, key->second, 0xC0000001);
      Sleep(100);
    }
    return 0;
  }
  return std::nullopt;
}

// The commands on the program's window `main` (or the one "--in" named); nothing when `command` is none.
std::optional<int> WindowCommand(HWND main, const std::string& command, int argc, const char* const* argv) {
  if (command == "checked" && argc == 4) {
    const std::vector<HWND> found = Descendants(main, Widen(argv[2]), Widen(argv[3]));
    if (found.empty()) return Fail("no such window");
    std::printf("%d\n", SendMessageW(found.front(), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    return 0;
  }
  if (command == "tray-click") {
    // The shell tells the icon's window (one of the program's hidden utility windows) with the callback
    // message, the icon's id (the program's only icon is 1) and the mouse message.
    constexpr UINT kTrayCallback = WM_USER + 1024;
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    TUtility utility{process, {}};
    EnumWindows(CollectUtilityWindows, reinterpret_cast<LPARAM>(&utility));
    const std::string how = argc >= 3 ? argv[2] : "";
    const bool posted = argc == 4 && std::strcmp(argv[3], "posted") == 0;
    std::vector<LPARAM> mouse = {WM_LBUTTONDOWN, WM_LBUTTONUP};
    if (how == "right") mouse = {WM_RBUTTONDOWN, WM_RBUTTONUP};
    if (how == "double") mouse = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    for (HWND wnd : utility.windows)
      for (LPARAM m : mouse)
        posted ? PostMessageW(wnd, kTrayCallback, 1, m) : SendNotifyMessageW(wnd, kTrayCallback, 1, m);
    return utility.windows.empty() ? Fail("no hidden window") : 0;
  }
  if (command == "active") {
    // The program's thread tells which of its windows is active and which has the keys.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info))
      return Fail("no thread information");
    HWND foreground = GetForegroundWindow();
    std::printf("%s %s\n", foreground ? Narrow(ClassOf(foreground)).c_str() : "-",
                info.hwndFocus ? Narrow(ClassOf(info.hwndFocus)).c_str() : "-");
    return 0;
  }
  if (command == "post" && argc == 4) {
    const LRESULT result =
        SendMessageW(main, static_cast<UINT>(std::atoi(argv[2])), static_cast<WPARAM>(std::atoi(argv[3])), 0);
    std::printf("%lld\n", static_cast<long long>(result));
    return 0;
  }
  if (command == "posted" && argc == 5) {
    const auto number = [&](int i) { return std::strtoll(argv[i], nullptr, 10); };
    return PostMessageW(main, static_cast<UINT>(number(2)), static_cast<WPARAM>(number(3)),
                        static_cast<LPARAM>(number(4)))
               ? 0
               : Fail("the post failed");
  }
  if (command == "point" && (argc == 6 || argc == 7)) {
    const std::vector<HWND> found = Descendants(main, Widen(argv[2]), Widen(argv[3]));
    const size_t index = argc == 7 ? static_cast<size_t>(std::atoi(argv[6])) : 0;
    if (index >= found.size()) return Fail("no such window");
    return PrintPoint(found[index], std::atoi(argv[4]), std::atoi(argv[5]));
  }
  if (command == "enabled" && argc == 4) {
    const std::vector<HWND> found = Descendants(main, Widen(argv[2]), Widen(argv[3]));
    if (found.empty()) return Fail("no such window");
    std::printf("%d\n", IsWindowEnabled(found.front()) ? 1 : 0);
    return 0;
  }
  if ((command == "text" || command == "pane-text") && argc == 4) {
    const std::vector<HWND> found = Descendants(main, Widen(argv[2]), L"*");
    const size_t index = static_cast<size_t>(std::atoi(argv[3]));
    if (index >= found.size()) return Fail("no such window");
    std::wstring wide;
    if (command == "text") {
      wide = TextOf(found[index]);
    } else {
      // GetWindowText of another process's window reads only its caption; the message reaches the pane.
      const LRESULT length = SendMessageW(found[index], WM_GETTEXTLENGTH, 0, 0);
      wide.assign(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
      SendMessageW(found[index], WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()));
      wide.resize(wcslen(wide.c_str()));
    }
    const std::string text = Narrow(wide);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (command == "items" && argc == 4) {
    const std::vector<HWND> found = Descendants(main, Widen(argv[2]), L"*");
    const size_t index = static_cast<size_t>(std::atoi(argv[3]));
    if (index >= found.size()) return Fail("no such window");
    std::string out;
    const LRESULT count = SendMessageW(found[index], CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring entry(
          static_cast<size_t>(std::max<LRESULT>(SendMessageW(found[index], CB_GETLBTEXTLEN, i, 0), 0)) + 1,
          L'\0');
      SendMessageW(found[index], CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
      entry.resize(wcslen(entry.c_str()));
      out += Narrow(entry) + "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
  }
  if (command == "rect") {
    RECT r;
    GetWindowRect(main, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
  }
  if (command == "parent-point" && argc == 7) {
    const std::vector<HWND> found = Descendants(main, Widen(argv[2]), L"*");
    const size_t index = static_cast<size_t>(std::atoi(argv[3]));
    if (index >= found.size()) return Fail("no such window");
    HWND parent = GetParent(found[index]);
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(child, &r);
      if (r.right - r.left == std::atoi(argv[4]))
        return PrintPoint(child, std::atoi(argv[5]), std::atoi(argv[6]));
    }
    return Fail("no child of that width");
  }
  return std::nullopt;
}

// One command as its arguments give it (argv[0] is the driver's); its exit code.
int RunCommand(int argc, const char* const* argv) {
  // "--in <class>": the commands below look into that window instead of the main window.
  std::wstring rootClass;
  if (argc >= 3 && std::strcmp(argv[1], "--in") == 0) {
    rootClass = Widen(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc < 2) return Fail("no command");
  const std::string command = argv[1];
  if (const std::optional<int> done = DesktopCommand(command, argc, argv)) return *done;
  HWND main = rootClass.empty() ? MainWindow() : VisibleWindow(rootClass);
  if (!main) return Fail("the program has no such window");
  if (const std::optional<int> done = WindowCommand(main, command, argc, argv)) return *done;
  return Fail("unknown command or wrong arguments");
}

// Writes `bytes` to `path` under another name first, so that the reader never sees it in part.
void WriteWhole(const std::wstring& path, const std::string& bytes) {
  const std::wstring part = path + L".part";
  std::ofstream(std::filesystem::path(part), std::ios::binary) << bytes;
  MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The commands of a test's session from the files in `folder` (see "serve" above). A command's output
// goes to its own files, as it would to the standard handles of a run of its own.
int Serve(const std::wstring& folder) {
  constexpr int kIdleSeconds = 300;  // a test that ended without "quit" leaves no process behind
  for (unsigned long n = 1;; ++n) {
    const std::wstring base = folder + L"/" + std::to_wstring(n);
    const std::wstring request = base + L".args";
    if (!WaitFor(
            kIdleSeconds, [&] { return GetFileAttributesW(request.c_str()) != INVALID_FILE_ATTRIBUTES; },
            /*pollMs=*/5))
      return 0;
    const std::string bytes = FileBytes(request);
    DeleteFileW(request.c_str());
    std::vector<std::string> args{"ProgramDriver"};
    for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
      args.push_back(bytes.substr(start, end - start));
    if (args.size() == 2 && args[1] == "quit") return 0;
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    _wfreopen((base + L".out").c_str(), L"wb", stdout);
    _wfreopen((base + L".err").c_str(), L"wb", stderr);
    const int rc = RunCommand(static_cast<int>(argv.size()), argv.data());
    // Closes the command's files before its exit code tells the reader they are whole.
    _wfreopen(L"NUL", L"wb", stdout);
    _wfreopen(L"NUL", L"wb", stderr);
    WriteWhole(base + L".rc", std::to_string(rc));
  }
}

}  // namespace

int main() {
  // The wide command line: the 8-bit one would pass only what the ANSI code page holds.
  int argc = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::wstring> args(wide, wide + argc);
  LocalFree(wide);
  if (args.size() == 3 && args[1] == L"serve") return Serve(args[2]);
  std::vector<std::string> narrow;
  for (const std::wstring& a : args) narrow.push_back(Narrow(a));
  std::vector<const char*> argv;
  for (const std::string& a : narrow) argv.push_back(a.c_str());
  return RunCommand(static_cast<int>(argv.size()), argv.data());
}
