#pragma once
// The edit buffer of one entry field: what the field shows, where the cursor
// is, and what each editing key does to it. The form decides when a field is
// entered and left; this only edits.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class FieldKind { kText, kNumber, kYesNo };

// The character that picture character `pic` lets a typed `ch` become, or 0
// when it refuses it. Fixed picture characters refuse everything.
char picture_accepts(char pic, FieldKind kind, char ch);
bool picture_editable(char pic);

// A number laid into the editable positions of a picture, right-aligned, the
// fixed characters kept ("-" before the first digit; asterisks when it does
// not fit).
std::string number_text(long value, std::string_view picture);
// The number at the start of the editable characters of a field's text;
// 0 when there is none.
long number_value(std::string_view text, std::string_view picture);
// A text cut or padded with blanks to the picture's width, its fixed
// positions holding the picture's own characters.
std::string fitted_text(std::string_view value, std::string_view picture);

class FieldBuffer {
 public:
  enum class Typed { kRefused, kTyped, kTypedLast };

  FieldBuffer(FieldKind kind, std::string picture, std::string shown);

  const std::string& text() const { return text_; }
  // Offset of the cursor from the field's first column; one behind the field
  // once its last position has been typed and the field was not left.
  int cursor() const;

  // A typed character at the cursor, overwriting or inserting. A numeric
  // field is cleared by the first character typed after it was entered.
  Typed type(char ch, bool insert);
  void left();
  void right();
  void home();
  void end();
  void backspace();
  void del();
  // The field as it was on entry: text, cursor at the first position, and a
  // numeric field again cleared by the next character typed.
  void reset(std::string shown);

 private:
  int count() const { return static_cast<int>(editable_.size()); }
  char& at(int k) {
    return text_[static_cast<std::size_t>(editable_[static_cast<std::size_t>(k)])];
  }
  void delete_at(int k);
  // Any key but Ins that comes first means the operator edits what is shown.
  void keep_shown() { clear_pending_ = false; }

  FieldKind kind_;
  std::string picture_;
  std::string text_;
  std::vector<int> editable_;  // offsets of the positions the cursor visits
  int k_ = 0;                  // index into editable_; count() is behind the field
  bool clear_pending_ = false;
};

}  // namespace qv
