#pragma once
// Files in the current directory, named exactly as the caller gives them.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace qv {

class File {
 public:
  virtual ~File() = default;  // closes the file
  virtual bool seek(long offset) = 0;
  // Bytes read or written, -1 on failure.
  virtual long read(char* buffer, std::size_t size) = 0;
  virtual long write(const char* data, std::size_t size) = 0;
  // Waits until what was written is on the disk; false when that failed. A
  // file that lives on no disk has nothing to wait for.
  virtual bool sync() { return true; }
};

enum class OpenMode { kRead, kReadWrite, kAppend };

class Files {
 public:
  virtual ~Files() = default;
  // True for a regular file whose name matches; "*" and "?" are wildcards
  // as in a directory search, every other byte is literal. Names beginning
  // with "." and directories never count.
  virtual bool exists(std::string_view pattern);
  // Opens an existing file, shared, never creating it. kAppend writes at the
  // end (the printer) and never waits in the open: a FIFO that nobody reads
  // fails at once. Null on failure, with last_error() set.
  virtual std::unique_ptr<File> open(std::string_view name, OpenMode mode);
  // Creates a new empty file, or truncates an existing one; never through a
  // symbolic link, which fails and leaves the link's target untouched. With
  // `exclusive` it fails when any file of that name exists, links included.
  virtual std::unique_ptr<File> create(std::string_view name, bool exclusive = false);
  // Never replaces an existing file, the file's own name included.
  virtual bool rename(std::string_view from, std::string_view to);
  virtual bool remove(std::string_view name);
  // Waits until the names in the current folder (after a rename) are on
  // the disk; false when that failed.
  virtual bool sync_folder();
  // The system's error code of the last failed operation, 0 when none.
  int last_error() const { return last_error_; }

 protected:
  int last_error_ = 0;
};

// Whether `name` matches `pattern` with "*" and "?" as wildcards.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace qv
