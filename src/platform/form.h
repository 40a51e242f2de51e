#pragma once
// Entry fields with picture masks and the modal read of a list of them.
//
// Pictures: "9" a digit (in a numeric field also "+" and "-"), "!" any
// character upper-cased, "X" any character, "Y" Y or N (stored upper-case);
// any other picture character is fixed: the cursor skips it and the value
// keeps it. The picture's length is the field's width.
//
// Keys in a field: Left, Right, Home, End move; Backspace and Del delete; Ins
// switches to inserting ("Ins" at (0,60)) and back; Ctrl+U undoes the field.
// Up and Shift+Tab go to the previous field (nothing on the first); Down,
// Tab and Enter to the next (Down and Tab nothing on the last); Enter on the
// last field, PgUp, PgDn and Ctrl+W end the form; Esc puts the field's value
// back and ends it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/console.h"
#include "platform/entry_field.h"

namespace qv {

class Form;

struct FieldSpec {
  FieldKind kind = FieldKind::kText;
  int row = 0;
  int col = 0;  // where the field starts
  std::string picture;
  std::variant<std::string*, long*, bool*> value;
  // Range check for numeric fields.
  bool has_range = false;
  long lo = 0;
  long hi = 0;
  // A value left unchanged outside the range is refused too.
  bool strict_range = false;
  // Validity test, run after the new value is stored; fails silently.
  std::function<bool()> valid;
};

// Lets a caller add a range check or a validity test to the field it made.
class FieldRef {
 public:
  explicit FieldRef(FieldSpec& spec) : spec_(&spec) {}
  FieldRef& range(long lo, long hi);
  // The range check that refuses also an unchanged start value.
  FieldRef& strict_range(long lo, long hi);
  FieldRef& valid(std::function<bool()> test);

 private:
  FieldSpec* spec_;
};

class Form {
 public:
  explicit Form(Console& console) : console_(console) {}

  // Each call writes the prompt as positioned text at (row,col) in the
  // current colour and shows the field one column behind it in colour 4.
  // An empty prompt puts the field at (row,col) itself.
  FieldRef text(int row, int col, std::string_view prompt, std::string& value,
                std::string_view picture);
  FieldRef number(int row, int col, std::string_view prompt, long& value, std::string_view picture);
  FieldRef yes_no(int row, int col, std::string_view prompt, bool& value);

  // Edits the fields in order until the form ends; the last key tells how
  // it ended (27 after Esc). The fields stay on the screen in colour 4.
  void read();

 private:
  enum class Move { kNext, kPrevious, kEnd, kEsc };
  struct Leave {
    Move move;
    int key;
  };

  FieldSpec& add(FieldKind kind, int row, int col, std::string_view prompt,
                 std::string_view picture);
  Leave edit(FieldSpec& field, bool first, bool last);
  bool passes(const FieldSpec& field, bool changed);
  void draw(const FieldSpec& field, const std::string& text, int colour);
  void set_insert(bool on);

  Console& console_;
  std::vector<std::unique_ptr<FieldSpec>> fields_;
  bool insert_ = false;
};

// The text a field shows for its value: a number right-aligned (asterisks
// when it does not fit), Y or N for a yes/no field, a text padded or cut to
// the width.
std::string field_display(const FieldSpec& field);

}  // namespace qv
