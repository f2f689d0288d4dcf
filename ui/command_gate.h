#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace tilemond {

// Keeps a layout run whole. The run lets pending events run after each brick type with every
// control enabled, so a command could start inside it; one that reads or rewrites what the run
// writes (the model, the counts, the drawing, the count labels) would then see half a run or
// tear it apart. Such commands go through run(): while a run is going they are held, and once it
// has ended they are posted to the event loop in the order they were asked for. A command that
// is already held is not held twice.
class CommandGate : public QObject {
 public:
  using QObject::QObject;

  bool running() const { return running_; }

  // Runs `command` now, or holds it while a run is going. `name` tells commands apart;
  // `context` must outlive a held command, or the command is dropped.
  void run(const QString& name, QObject* context, std::function<void()> command);

  // Marks the start and the end of a run; end() posts the held commands.
  void begin() { running_ = true; }
  void end();

  // Holds the gate for the life of a scope, releasing it on every path.
  class Hold {
   public:
    explicit Hold(CommandGate& gate) : gate_(gate) { gate_.begin(); }
    ~Hold() { release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void release() {
      if (held_) gate_.end();
      held_ = false;
    }

   private:
    CommandGate& gate_;
    bool held_ = true;
  };

 private:
  struct Held {
    QString name;
    QPointer<QObject> context;
    std::function<void()> command;
  };

  bool running_ = false;
  std::vector<Held> held_;
};

}  // namespace tilemond
