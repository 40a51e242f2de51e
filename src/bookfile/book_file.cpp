#include "bookfile/book_file.h"

namespace qv {

std::string BUILDDATA(long, long, long, long) { return "00000000"; }
std::string BURSTDATA(const std::string&, long, const std::string&) { return ""; }
std::string READRECORD(Files&, const std::string&, long) { return ""; }
std::string READFILE(Files&, const std::string&, long) { return ""; }
bool WRITERECORD(Files&, const std::string&, long, const std::string&) { return false; }
std::string record_of(const std::string&, long) { return ""; }

}  // namespace qv
