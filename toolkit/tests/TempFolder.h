// A fresh folder below the system's temporary folder (or a given one) for the files of one test, removed
// afterwards.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
 public:
  TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
  // Below `base` instead, for a test whose paths must stay short.
  explicit TempFolder(const std::filesystem::path& base) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
      dir_ = base / ("zelmo-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
      if (std::filesystem::create_directory(dir_)) break;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  // The path of a file in the folder, for ASCII names and for any name.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::u16string WidePath(const std::u16string& name) const { return (dir_ / name).u16string(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace testsupport
