#include "platform/host_name.h"

#include <unistd.h>

namespace qv {

std::string HostName::name() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return "";
  std::string name(buffer);
  // The workstation name is at most 15 characters, as the settings file expects.
  if (name.size() > 15) name.resize(15);
  return name;
}

}  // namespace qv
