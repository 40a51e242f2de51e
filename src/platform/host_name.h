#pragma once
// The workstation's computer name.
#include <string>

namespace qv {

class HostName {
 public:
  virtual ~HostName() = default;
  // At most 15 characters, empty when the system reports none.
  virtual std::string name();
};

class FixedHostName : public HostName {
 public:
  explicit FixedHostName(std::string name) : name_(std::move(name)) {}
  std::string name() override { return name_; }

 private:
  std::string name_;
};

}  // namespace qv
