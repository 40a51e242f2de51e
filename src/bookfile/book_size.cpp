#include "bookfile/book_size.h"

namespace qv {

long CREATEBOOK(Files&, const std::string&) { return -1; }
bool TESTOPEN(Files&, const std::string&) { return false; }
bool TESTSIZE(Files&, const std::string&) { return false; }

}  // namespace qv
