#pragma once

#include <stdexcept>
#include <string>

namespace tilemond {

// The one exception type of core, imaging and the programs. Its message is the sentence a user
// should read: it names the file and the cause where there is one. The caption is the title of
// the message box the windows show it in.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::string caption = "Tilemond")
      : std::runtime_error(message), caption_(std::move(caption)) {}

  const std::string& caption() const { return caption_; }

 private:
  std::string caption_;
};

}  // namespace tilemond
