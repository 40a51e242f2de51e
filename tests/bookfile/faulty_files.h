/*
 * ShortWriteFiles opens and creates real files but wraps each in a ShortFile, which passes
 * everything on unchanged except writes.
 */
#pragma once
// A file layer whose writes fall short, as on a full disk: each write
// writes at most `write_limit` bytes (-1: a failed write).
#include <algorithm>
#include <memory>

#include "platform/files.h"

namespace qv::testing {

class ShortFile : public File {
 public:
  ShortFile(std::unique_ptr<File> real, long limit) : real_(std::move(real)), limit_(limit) {}
  bool seek(long offset) override { return real_->seek(offset); }
  long read(char* buffer, std::size_t size) override { return real_->read(buffer, size); }
  // The limit holds for each call, not for the file as a whole. The negative case must come first,
  // as the cast would turn -1 into a huge size.
  long write(const char* data, std::size_t size) override {
    if (limit_ < 0) return -1;
    return real_->write(data, std::min(size, static_cast<std::size_t>(limit_)));
  }
  bool sync() override { return real_->sync(); }

 private:
  std::unique_ptr<File> real_;
  long limit_;
};

class ShortWriteFiles : public Files {
 public:
  explicit ShortWriteFiles(long write_limit) : write_limit(write_limit) {}
  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override {
    return wrap(Files::open(name, mode));
  }
  std::unique_ptr<File> create(std::string_view name, bool exclusive) override {
    return wrap(Files::create(name, exclusive));
  }
  // Copied into each file when it is wrapped, so a change affects only files opened afterwards.
  long write_limit;

 private:
  // A file that could not be opened stays null, so callers still see that failure.
  std::unique_ptr<File> wrap(std::unique_ptr<File> file) {
    return file ? std::make_unique<ShortFile>(std::move(file), write_limit) : nullptr;
  }
};

}  // namespace qv::testing
