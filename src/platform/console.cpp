/*
 * Joins the screen model, the terminal and the printer behind the program's output and key reads.
 * Output changes the model, and refresh() carries it to the terminal before a blocking read or a
 * tone. Key reads take stuffed keys first, then the terminal's; a cancel key from the terminal
 * leaves the read as a thrown ProgramEnd.
 */
#include "platform/console.h"

#include "platform/call_chain.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/program_end.h"

namespace qv {

Console::Console(Terminal& terminal, Files& files, Clock& clock, HostName& host, Shell& shell)
    : terminal_(terminal),
      files_(files),
      clock_(clock),
      host_(host),
      shell_(shell),
      printer_(std::make_unique<Printer>(*this)) {}

// Defined here, where Printer is a complete type, as the unique_ptr needs in order to delete it.
Console::~Console() = default;

void Console::line_out(std::string_view text) {
  if (screen_echo_) {
    screen_.new_line();
    screen_.put(text);
  }
  if (printer_->printing()) {
    std::string bytes = "\r\n";
    bytes += text;
    printer_->send(bytes);
  }
}

void Console::same_line_out(std::string_view text) {
  if (screen_echo_) screen_.put(text);
  if (printer_->printing()) printer_->send(text);
}

void Console::refresh() {
  // An unchanged version skips the draw, so repeated key waits send nothing to the terminal.
  if (screen_.version() == shown_version_) return;
  terminal_.show(screen_);
  shown_version_ = screen_.version();
}

int Console::take_key(bool wait) {
  int key = kNoKey;
  if (!type_ahead_.empty()) {
    key = type_ahead_.front();
    type_ahead_.pop_front();
    last_key_ = key;  // a stuffed zero key sets the last key to 0
    return key;
  }
  if (wait) refresh();
  key = terminal_.read_key(wait);
  if (key == kNoKey) return kNoKey;
  // Throws before last_key_ is set, which so still holds the key before.
  if (is_cancel_key(key)) cancel();
  last_key_ = key;
  return key;
}

int Console::key_wait() {
  for (;;) {
    // A stuffed zero key sets the last key to 0 and is not a key press.
    int key = take_key(true);
    if (key != kNoKey) return key;
  }
}

int Console::key_peek_wait() {
  if (!type_ahead_.empty()) return type_ahead_.front();
  int key = kNoKey;
  while (key == kNoKey) {
    refresh();
    key = terminal_.read_key(true);
    if (is_cancel_key(key)) cancel();
  }
  type_ahead_.push_front(key);
  return key;
}

void Console::stuff(std::initializer_list<int> keys) {
  // Keys the operator typed ahead are part of the type-ahead too.
  terminal_.discard_typed_ahead();
  type_ahead_.clear();
  for (int k : keys) type_ahead_.push_back(k);
}

void Console::tone(int hertz, int ticks) {
  // Drawn first, since the terminal may hold the program for the tone's length.
  refresh();
  terminal_.tone(hertz, ticks);
}

void Console::any_key_wait() {
  line_out("Press any key to continue...");
  int key = key_wait();
  // Echoes a key that fits one printable byte: 65 puts A, while 13 puts nothing.
  if (key >= 32 && key <= 255) same_line_out(std::string(1, static_cast<char>(key)));
}

void Console::cancel() {
  throw ProgramEnd{1, "Cancelled at: " + CallChain::text("", "\r\nCalled from ", "") + "\r\n"};
}

}  // namespace qv
