#pragma once

#include <QWidget>

class QToolButton;

namespace tilemond {

// Spin buttons without an edit of their own, side by side: the left arrow lowers the position by
// one, the right arrow raises it, within [minimum, maximum] and without wrapping around. A press
// that moves the position emits clicked(); a press at a limit changes nothing and emits nothing.
// The arrow keys do the same while the control has the focus.
class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);

  void setRange(int minimum, int maximum);
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int position() const { return position_; }
  // Sets the position, kept within the range, without emitting clicked().
  void setPosition(int position);

  QToolButton* downButton() const { return down_; }
  QToolButton* upButton() const { return up_; }

 signals:
  void clicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void step(int delta);

  QToolButton* down_;
  QToolButton* up_;
  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
};

}  // namespace tilemond
