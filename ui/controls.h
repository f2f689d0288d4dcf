#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace tilemond {

// Makes a designed control: its name (what commands look it up by) and its place in its parent.
template <typename Control>
Control* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// The same for a control with a caption (button, check box, radio button).
template <typename Control>
Control* MakeCaptioned(QWidget* parent, const char* name, const char* caption, int left, int top,
                       int width, int height) {
  auto* control = Make<Control>(parent, name, left, top, width, height);
  control->setText(QString::fromLatin1(caption));
  return control;
}

// A label that sizes itself to its text, as the designed labels do.
inline QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int left,
                         int top) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace tilemond
