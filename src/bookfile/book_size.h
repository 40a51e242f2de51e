#pragma once
// Book creation, the open test and the size test.
#include <string>

#include "platform/files.h"

namespace qv {

// -1 when the file cannot be created; otherwise the count of bytes its one
// write wrote (320000 when whole; a short write deletes the file).
long CREATEBOOK(Files& files, const std::string& book_file);
bool TESTOPEN(Files& files, const std::string& book_file);
bool TESTSIZE(Files& files, const std::string& book_file);

}  // namespace qv
