/*
 * Runs entry fields as a modal form over the caller's own variables. Adding a field keeps a
 * pointer to its variable and draws it at once, so the variable must outlive the form's last
 * read(). read() walks the list and has edit() handle one field at a time, which returns the
 * direction to go and the key that caused it. edit() works on a FieldBuffer, stores the result in
 * the variable and only then calls passes(), so a validity test sees the new value through that
 * variable.
 */
#include "platform/form.h"

#include "platform/call_chain.h"
#include "platform/keys.h"

namespace qv {

namespace {

constexpr int kNoticeRow = 0;  // "Ins" and the range check's text
constexpr int kNoticeCol = 60;

using FieldValue = std::variant<std::string, long, bool>;

FieldValue value_of(const FieldSpec& field) {
  return std::visit([](auto* p) { return FieldValue(*p); }, field.value);
}

void put_back(FieldSpec& field, const FieldValue& value) {
  // std::get throws if the types differ, so the value must come from value_of() on the same field.
  std::visit([&](auto* p) { *p = std::get<std::remove_reference_t<decltype(*p)>>(value); },
             field.value);
}

// Stores what the field shows into its variable.
void store(FieldSpec& field, const std::string& text) {
  switch (field.kind) {
    // The variable receives the full picture width, trailing blanks and fixed characters included.
    case FieldKind::kText: *std::get<std::string*>(field.value) = text; break;
    case FieldKind::kNumber:
      *std::get<long*>(field.value) = number_value(text, field.picture);
      break;
    case FieldKind::kYesNo: *std::get<bool*>(field.value) = !text.empty() && text[0] == 'Y'; break;
  }
}

}  // namespace

FieldRef& FieldRef::range(long lo, long hi) {
  spec_->has_range = true;
  spec_->lo = lo;
  spec_->hi = hi;
  return *this;
}

FieldRef& FieldRef::strict_range(long lo, long hi) {
  range(lo, hi);
  spec_->strict_range = true;
  return *this;
}

FieldRef& FieldRef::valid(std::function<bool()> test) {
  spec_->valid = std::move(test);
  return *this;
}

std::string field_display(const FieldSpec& field) {
  switch (field.kind) {
    case FieldKind::kNumber: return number_text(*std::get<long*>(field.value), field.picture);
    case FieldKind::kYesNo: return *std::get<bool*>(field.value) ? "Y" : "N";
    case FieldKind::kText: break;
  }
  return fitted_text(*std::get<std::string*>(field.value), field.picture);
}

FieldSpec& Form::add(FieldKind kind, int row, int col, std::string_view prompt,
                     std::string_view picture) {
  auto spec = std::make_unique<FieldSpec>();
  spec->kind = kind;
  spec->row = row;
  // One blank separates prompt and field: a four-letter prompt at column 5 puts the field at 5 + 4
  // + 1 = 10.
  spec->col = prompt.empty() ? col : col + static_cast<int>(prompt.size()) + 1;
  spec->picture = std::string(picture);
  if (!prompt.empty()) console_.say(row, col, prompt);
  // Each spec has its own allocation, so the FieldRef handed to the caller stays valid when the
  // vector grows.
  fields_.push_back(std::move(spec));
  return *fields_.back();
}

FieldRef Form::text(int row, int col, std::string_view prompt, std::string& value,
                    std::string_view picture) {
  FieldSpec& s = add(FieldKind::kText, row, col, prompt, picture);
  // Must come before field_display(), which reads the value through this pointer.
  s.value = &value;
  draw(s, field_display(s), kBrightWhiteOnCyan);
  return FieldRef(s);
}

FieldRef Form::number(int row, int col, std::string_view prompt, long& value,
                      std::string_view picture) {
  FieldSpec& s = add(FieldKind::kNumber, row, col, prompt, picture);
  s.value = &value;
  draw(s, field_display(s), kBrightWhiteOnCyan);
  return FieldRef(s);
}

FieldRef Form::yes_no(int row, int col, std::string_view prompt, bool& value) {
  FieldSpec& s = add(FieldKind::kYesNo, row, col, prompt, "Y");
  s.value = &value;
  draw(s, field_display(s), kBrightWhiteOnCyan);
  return FieldRef(s);
}

void Form::draw(const FieldSpec& field, const std::string& text, int colour) {
  Screen& screen = console_.screen();
  const int saved = screen.colour();
  screen.set_colour(colour);
  screen.say(field.row, field.col, text);
  screen.set_colour(saved);
}

void Form::set_insert(bool on) {
  insert_ = on;
  // The notice must not take the cursor away from the field.
  Screen& screen = console_.screen();
  const int row = screen.cursor_row();
  const int col = screen.cursor_col();
  console_.say(kNoticeRow, kNoticeCol, on ? "Ins" : "   ");
  screen.move_cursor(row, col);
  console_.screen().set_cursor_shape(on ? CursorShape::kInsert : CursorShape::kNormal);
}

void Form::read() {
  QV_ROUTINE("READFORM");
  if (fields_.empty()) return;
  Screen& screen = console_.screen();
  const CursorShape shape = screen.cursor_shape();
  // Each read starts overwriting, with the cursor to be seen in the field.
  insert_ = false;
  screen.set_cursor_shape(CursorShape::kNormal);
  // The variables may have changed since the fields were defined.
  for (const auto& field : fields_) draw(*field, field_display(*field), kBrightWhiteOnCyan);

  std::size_t i = 0;
  int last_key = kNoKey;
  for (;;) {
    Leave leave = edit(*fields_[i], i == 0, i + 1 == fields_.size());
    last_key = leave.key;
    if (leave.move == Move::kNext && i + 1 < fields_.size()) {
      ++i;
    } else if (leave.move == Move::kPrevious) {
      // Cannot go below zero: edit() ignores Up and Shift+Tab when told the field is the first.
      --i;
    } else {
      break;
    }
  }
  // Before the saved shape is put back, because set_insert() sets a cursor shape itself.
  if (insert_) set_insert(false);
  screen.set_cursor_shape(shape);
  console_.set_last_key(last_key);
}

Form::Leave Form::edit(FieldSpec& field, bool first, bool last) {
  Screen& screen = console_.screen();
  // Both forms are kept, as the text cannot always give the value back: a number too wide shows
  // only asterisks.
  const FieldValue entry_value = value_of(field);
  const std::string entry_text = field_display(field);
  FieldBuffer buffer(field.kind, field.picture, entry_text);

  for (;;) {
    draw(field, buffer.text(), kYellowOnRed);
    screen.move_cursor(field.row, field.col + buffer.cursor());
    const int key = console_.key_wait();
    Move move;
    // In this switch "continue" stays in the field and redraws it, while "break" goes on to store
    // and test the value.
    switch (key) {
      case kEsc:
        // Back to the value on entry; no test.
        put_back(field, entry_value);
        draw(field, field_display(field), kBrightWhiteOnCyan);
        // Only this field is undone; fields left earlier in the same read() keep what was stored.
        return {Move::kEsc, key};
      case kDown:
      case kTab:
        // Only Enter ends the form from its last field.
        if (last) continue;
        move = Move::kNext;
        break;
      case kEnter: move = Move::kNext; break;
      case kUp:
      case kShiftTab:
        if (first) continue;
        move = Move::kPrevious;
        break;
      case kPgUp:
      case kPgDn:
      // Ending the form this way still stores and tests the value, so a refusal keeps the operator
      // in the field.
      case kCtrlW: move = Move::kEnd; break;
      case kLeft: buffer.left(); continue;
      case kRight: buffer.right(); continue;
      case kHome: buffer.home(); continue;
      case kEnd: buffer.end(); continue;
      case kBackspace: buffer.backspace(); continue;
      case kDel: buffer.del(); continue;
      case kIns: set_insert(!insert_); continue;
      case kCtrlU: buffer.reset(entry_text); continue;
      default:
        if (!is_char_key(key)) continue;
        // Without confirm mode, typing the last position leaves as Enter does.
        if (buffer.type(static_cast<char>(key), insert_) != FieldBuffer::Typed::kTypedLast ||
            console_.confirm())
          continue;
        // On the last field read() takes kNext as the end of the form.
        move = Move::kNext;
        break;
    }
    // Compared with the text on entry, not with the last refused one: if 5 was changed to 50 and
    // refused, pressing Enter again still counts as a change and is tested again.
    const bool changed = buffer.text() != entry_text;
    draw(field, buffer.text(), kYellowOnRed);
    // A number left as it was shown keeps its value on entry: one too wide
    // for the field shows as asterisks, and a refused value undone with
    // Ctrl+U must not stay behind.
    if (changed || field.kind != FieldKind::kNumber) {
      // Text is stored even when unchanged, so "ab" under "XXXX" comes back as "ab  ".
      store(field, buffer.text());
    } else {
      put_back(field, entry_value);
    }
    if (!passes(field, changed)) {
      // The operator edits the refused value as if the field were entered anew.
      buffer.reset(field_display(field));
      continue;
    }
    // Drawn from the variable, not the buffer: a 7 typed into "999" stands as "7  " while edited
    // and as "  7" afterwards.
    draw(field, field_display(field), kBrightWhiteOnCyan);
    return {move, key};
  }
}

bool Form::passes(const FieldSpec& field, bool changed) {
  // With range(1, 9) a start value of 0 may be left by Enter untouched; with strict_range(1, 9) it
  // is refused.
  if (field.has_range && field.kind == FieldKind::kNumber && (changed || field.strict_range)) {
    const long v = *std::get<long*>(field.value);
    if (v < field.lo || v > field.hi) {
      const std::string notice =
          "Range: " + std::to_string(field.lo) + " - " + std::to_string(field.hi);
      console_.say(kNoticeRow, kNoticeCol, notice);
      // After a refusal the field is edited from its first position again.
      console_.screen().move_cursor(field.row, field.col);
      console_.key_peek_wait();
      // Blanks as many columns as the notice took, 13 for "Range: 1 - 10". That wipes "Ins" as
      // well, hence the next line.
      console_.say(kNoticeRow, kNoticeCol, std::string(notice.size(), ' '));
      if (insert_) console_.say(kNoticeRow, kNoticeCol, "Ins");
      return false;
    }
  }
  // Runs after the range check has let the value through, and for unchanged values too; a field
  // without a test passes.
  return !field.valid || field.valid();
}

}  // namespace qv
