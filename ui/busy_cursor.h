#pragma once

namespace tilemond {

// The hourglass of a long command. Making it shows the busy cursor and lets pending events run;
// end() puts the cursor back and lets pending events run again. A command that fails before
// end() gets its cursor back from the destructor, without running events.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  void end();

 private:
  bool active_ = true;
};

}  // namespace tilemond
