// Splitting a command line into arguments, and the program's own.
#include "toolkit/rtl/CommandLine.h"

#include "toolkit/platform/Process.h"

namespace tk {

namespace {

template <class Char>
std::vector<std::basic_string<Char>> Split(std::basic_string_view<Char> line) {
  const auto blank = [](Char c) { return static_cast<std::make_unsigned_t<Char>>(c) <= ' '; };
  std::vector<std::basic_string<Char>> args;
  std::size_t i = 0;
  for (;;) {
    for (;;) {
      while (i < line.size() && blank(line[i])) ++i;
      if (i + 1 < line.size() && line[i] == '"' && line[i + 1] == '"') {
        i += 2;
      } else {
        break;
      }
    }
    if (i >= line.size()) return args;
    std::basic_string<Char> arg;
    while (i < line.size() && !blank(line[i])) {
      if (line[i] == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) arg += line[i];
        if (i < line.size()) ++i;  // the closing quote
      } else {
        arg += line[i++];
      }
    }
    args.push_back(std::move(arg));
  }
}

// The arguments of the command line the system gives: split here when it keeps one line.
template <class String>
std::vector<String> Arguments(platform::TCommandLine<String> line) {
  if (auto* args = std::get_if<std::vector<String>>(&line)) return std::move(*args);
  return SplitCommandLine(std::get<String>(line));
}

}  // namespace

std::vector<AnsiString> SplitCommandLine(std::string_view line) { return Split(line); }
std::vector<WideString> SplitCommandLine(std::u16string_view line) { return Split(line); }

std::vector<AnsiString> CommandLineArgs() { return Arguments(platform::CommandLine()); }
std::vector<WideString> WideCommandLineArgs() { return Arguments(platform::WideCommandLine()); }

}  // namespace tk
