#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace qv {

namespace {

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  bool seek(long offset) override { return ::lseek(fd_, offset, SEEK_SET) == offset; }
  long read(char* buffer, std::size_t size) override {
    // One request; a short count only at the end of the file.
    std::size_t done = 0;
    while (done < size) {
      ssize_t n = ::read(fd_, buffer + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return done > 0 ? static_cast<long>(done) : -1;
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
  }
  long write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      ssize_t n = ::write(fd_, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      // A failure before anything was written is a failure, as for read.
      if (n < 0) return done > 0 ? static_cast<long>(done) : -1;
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
  }
  bool sync() override {
    // The data alone: the file's times need not reach the disk first.
    while (::fdatasync(fd_) != 0)
      if (errno != EINTR) return false;
    return true;
  }

 private:
  int fd_;
};

// The system reads a name up to its first zero byte: a name holding one
// would reach another file.
bool usable_name(std::string_view name) {
  return !name.empty() && name.find('\0') == std::string_view::npos;
}

bool has_wildcard(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

bool is_regular(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool Files::exists(std::string_view pattern) {
  if (!usable_name(pattern)) return false;
  if (!has_wildcard(pattern)) {
    // Hidden files do not count, and nothing outside the current folder.
    if (pattern.front() == '.' || pattern.find('/') != std::string_view::npos) return false;
    return is_regular(std::string(pattern));
  }
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return false;
  bool found = false;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.empty() || name.front() == '.') continue;
    if (wildcard_match(pattern, name) && is_regular(name)) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::unique_ptr<File> Files::open(std::string_view name, OpenMode mode) {
  int flags = mode == OpenMode::kRead        ? O_RDONLY
              : mode == OpenMode::kReadWrite ? O_RDWR
                                             : O_WRONLY | O_APPEND;
  std::string path(name);
  if (!usable_name(path)) {
    last_error_ = ENOENT;
    return nullptr;
  }
  // The printer may be a FIFO to a spooler: with nobody reading it, a plain
  // open would wait for a reader for ever. Opened without waiting, it fails
  // at once (ENXIO); once open, writes wait for the reader as usual.
  if (mode == OpenMode::kAppend) flags |= O_NONBLOCK;
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    last_error_ = errno;
    return nullptr;
  }
  if (mode == OpenMode::kAppend) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
      last_error_ = errno;
      ::close(fd);
      return nullptr;
    }
  }
  last_error_ = 0;
  return std::make_unique<PosixFile>(fd);
}

std::unique_ptr<File> Files::create(std::string_view name, bool exclusive) {
  std::string path(name);
  if (!usable_name(path)) {
    last_error_ = ENOENT;
    return nullptr;
  }
  // A symbolic link planted under the name would make the program empty and
  // write a file somewhere else: a link is refused (ELOOP) and its target
  // left as it is. With O_EXCL any existing name is refused, links included.
  int flags = O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
  if (exclusive) flags |= O_EXCL;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    last_error_ = errno;
    return nullptr;
  }
  last_error_ = 0;
  return std::make_unique<PosixFile>(fd);
}

bool Files::rename(std::string_view from, std::string_view to) {
  if (!usable_name(from) || !usable_name(to)) {
    last_error_ = ENOENT;
    return false;
  }
  std::string a(from), b(to);
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) {
    last_error_ = 0;
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    last_error_ = errno;
    return false;
  }
  // A file system without the no-replace rename: a hard link cannot replace
  // anything either.
  if (::link(a.c_str(), b.c_str()) != 0) {
    last_error_ = errno;
    return false;
  }
  if (::unlink(a.c_str()) != 0) {
    last_error_ = errno;
    ::unlink(b.c_str());
    return false;
  }
  last_error_ = 0;
  return true;
}

bool Files::remove(std::string_view name) {
  if (!usable_name(name)) {
    last_error_ = ENOENT;
    return false;
  }
  std::string path(name);
  if (::unlink(path.c_str()) != 0) {
    last_error_ = errno;
    return false;
  }
  last_error_ = 0;
  return true;
}

bool Files::sync_folder() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    last_error_ = errno;
    return false;
  }
  bool done = ::fsync(fd) == 0;
  last_error_ = done ? 0 : errno;
  ::close(fd);
  return done;
}

}  // namespace qv
