#pragma once
// A recorder of the message boxes of a run, for tests: every box once it was
// answered, in order, with the button chosen.
#include <vector>

#include "platform/message_box.h"

namespace qv::testing {

class BoxLog : public BoxRecorder {
 public:
  void answered(const BoxRecord& box) override { boxes.push_back(box); }
  std::vector<BoxRecord> boxes;
};

}  // namespace qv::testing
