#pragma once
// A fresh folder under the temporary directory as the current directory of
// a benchmark program, so that its book files land nowhere else. It goes,
// with all it holds, when the program ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace qv {

class BenchFolder {
 public:
  BenchFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "qvbench.XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr || ::chdir(templ.c_str()) != 0) std::abort();
    path_ = templ;
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The one folder of the run, made and entered on first use.
inline BenchFolder& bench_folder() {
  static BenchFolder folder;
  return folder;
}

}  // namespace qv
