#include "platform/form.h"

namespace qv {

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

FieldSpec& Form::add(int row, int col, std::string_view prompt, std::string_view picture) {
  auto spec = std::make_unique<FieldSpec>();
  spec->row = row;
  spec->col = prompt.empty() ? col : col + static_cast<int>(prompt.size()) + 1;
  spec->picture = std::string(picture);
  fields_.push_back(std::move(spec));
  return *fields_.back();
}
FieldRef Form::text(int row, int col, std::string_view prompt, std::string& value, std::string_view picture) {
  FieldSpec& s = add(row, col, prompt, picture);
  s.value = &value;
  return FieldRef(s);
}
FieldRef Form::number(int row, int col, std::string_view prompt, long& value, std::string_view picture) {
  FieldSpec& s = add(row, col, prompt, picture);
  s.value = &value;
  return FieldRef(s);
}
FieldRef Form::yes_no(int row, int col, std::string_view prompt, bool& value) {
  FieldSpec& s = add(row, col, prompt, "Y");
  s.value = &value;
  return FieldRef(s);
}
void Form::read() {}
std::string field_display(const FieldSpec&) { return ""; }

}  // namespace qv
