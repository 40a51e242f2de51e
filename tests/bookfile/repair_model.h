#pragma once
// The integrity test written the plain way, for the tests and the fuzz
// target to hold the real one against: the whole working text one string,
// every repair an edit in place with all behind it moving. It gives the
// boxes that the test shows, the keys that answer them and the copy.
#include <cstdio>
#include <string>
#include <vector>

#include "bookfile/book_file.h"
#include "bookfile/plain_text.h"
#include "bookfile/text_basics.h"

namespace qv::testing {

// The summary box's text: the counts and its last line, by default the
// question that offers the copy.
inline std::string summary(long detected, long repaired,
                           const std::string& last = "Use repaired file?") {
  char text[80];
  std::snprintf(text, sizeof text, "%6ld detected.;%6ld repaired.;", detected, repaired);
  return text + last;
}
// The last lines of the summaries that offer no "Yes".
inline const std::string kIncomplete = "Repaired file incomplete, book kept.";
inline const std::string kStillFaulty = "Repaired file still faulty, book kept.";

// Whether a book text is a whole book of records in order.
inline bool whole_book(const std::string& text) {
  if (text.size() != static_cast<std::size_t>(kBookSize)) return false;
  for (std::size_t at = 0; at < text.size(); at += kRecordSize) {
    for (std::size_t k = 0; k < 8; ++k)
      if (text[at + k] < '0' || text[at + k] > '9') return false;
    if (text.compare(at + 8, 2, "\r\n") != 0) return false;
  }
  return true;
}

struct Outcome {
  std::vector<std::string> boxes;  // whole texts, in order
  std::string keys;                // the answers given to them
  bool copy_written = false;
  std::string copy;
};

// `line_end_answers`: the first letters of the buttons chosen at the
// line-end alerts, one by one; "Continue" once they run out.
inline Outcome model_repair(const std::string& file, const std::string& line_end_answers = "") {
  Outcome out;
  // Zero bytes and all, as far as 32000 records can reach (10000 of junk,
  // ten characters and two stray ones each) and one byte more.
  std::string book = file.substr(0, 32000 * 10012 + 1);
  book.resize(book.find_last_not_of(' ') + 1);
  PlainText t(book, book.size() < 320002 ? 320002 - book.size() : 0, 320000);

  long detected = 0, repaired = 0;
  bool non_stop = false, aborted = false;
  std::size_t answers = 0;
  for (long n = 1; n <= kRecordCount && !aborted; ++n) {
    t.begin_record(static_cast<std::size_t>(n - 1) * 10);
    // Leading junk: at most 10000 characters deleted, counted once.
    if (t.erase_junk(10000)) ++repaired;
    // Bad digits, on the text as edited so far; after a deletion the
    // character that moved up is looked at in the same place. A record too
    // long loses its stray characters before a "1" is put in at the eighth.
    bool bad = false;
    std::size_t p = 2;
    while (p <= 8) {
      if (digit(t.at(p))) {
        ++p;
        continue;
      }
      bad = true;
      ++repaired;
      if (t.next_cr(p) == 10 || t.next_cr(p) == 11) {
        t.erase(p);
      } else if (p == 8 && !digit(t.at(9))) {
        t.insert(8, "1");
        ++p;
      } else {
        t.replace(p, '1');
        ++p;
      }
    }
    if (bad) {
      ++detected;
      out.boxes.push_back("Docket number:" + right_aligned(static_cast<double>(n), 5) +
                          " was corrupted.;The record has been normalized but the;"
                          "data may be incorrect.  Please check it.");
      out.keys += '\r';
    }
    // The line end.
    if (t.at(9) != '\r' || t.at(10) != '\n') {
      t.insert(9, "\r\n");
      ++detected;
      ++repaired;
      if (!non_stop && !bad) {
        out.boxes.push_back("Corruption repaired in record " +
                            right_aligned(static_cast<double>(n), 5) +
                            ";You may continue, run without reporting;"
                            "repairs, or abort the process.");
        char answer = answers < line_end_answers.size() ? line_end_answers[answers++] : 'C';
        out.keys += answer;
        non_stop = answer == 'R';
        aborted = answer == 'A';
      }
    }
  }
  if (!aborted && t.book_left()) ++repaired;  // characters after the last record

  if (detected == 0 && repaired == 0) {
    out.boxes.push_back("No errors detected.");
    out.keys += '\r';
    return out;
  }
  out.copy_written = true;
  out.copy = t.take();
  // A copy that still holds a faulty record is not offered.
  if (!whole_book(out.copy)) {
    out.boxes.push_back(summary(detected, repaired, kStillFaulty));
    out.keys += '\r';
    return out;
  }
  out.boxes.push_back(summary(detected, repaired));
  out.keys += 'N';
  return out;
}

}  // namespace qv::testing
