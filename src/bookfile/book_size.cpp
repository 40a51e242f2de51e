#include "bookfile/book_size.h"

#include "bookfile/book_file.h"
#include "bookfile/text_basics.h"

namespace qv {

long CREATEBOOK(Files& files, const std::string& book_file) {
  // Exclusive: a file of that name that turned up since the caller looked
  // (another workstation, a link) is neither truncated nor followed.
  auto file = files.create(book_file, /*exclusive=*/true);
  if (!file) return -1;
  std::string book;
  book.reserve(static_cast<std::size_t>(kBookSize));
  for (int n = 0; n < kRecordCount; ++n) book.append(kEmptyRecord).append("\r\n");
  long count = file->write(book.data(), book.size());
  if (count < 0) count = 0;
  file.reset();  // closes it
  // A half-written book must not stay behind under the book's name.
  if (count != kBookSize) files.remove(book_file);
  return count;
}

bool TESTOPEN(Files& files, const std::string& book_file) {
  return files.open(book_file, OpenMode::kReadWrite) != nullptr;
}

bool TESTSIZE(Files& files, const std::string& book_file) {
  return trim_trailing_blanks(READFILE(files, book_file, kBookSize + 1)).size() ==
         static_cast<std::size_t>(kBookSize);
}

}  // namespace qv
