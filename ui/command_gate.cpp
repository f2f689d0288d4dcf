#include "ui/command_gate.h"

#include <QMetaObject>
#include <algorithm>

namespace tilemond {

void CommandGate::run(const QString& name, QObject* context, std::function<void()> command) {
  if (!running_) {
    command();
    return;
  }
  const bool alreadyHeld =
      std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.name == name; });
  if (!alreadyHeld) held_.push_back({name, context, std::move(command)});
}

void CommandGate::end() {
  running_ = false;
  std::vector<Held> due;
  due.swap(held_);
  for (Held& h : due) {
    if (!h.context) continue;
    // Each command comes back through run(), so one posted behind a command that starts a new
    // run waits for that run in turn.
    QMetaObject::invokeMethod(
        this,
        [this, name = h.name, context = h.context, command = std::move(h.command)]() mutable {
          if (context) run(name, context.data(), std::move(command));
        },
        Qt::QueuedConnection);
  }
}

}  // namespace tilemond
