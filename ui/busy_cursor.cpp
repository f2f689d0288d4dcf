/*
 * Pairs one push on Qt's override cursor stack with exactly one pop.
 */
#include "ui/busy_cursor.h"

#include <QApplication>
#include <QCursor>

namespace tilemond {

BusyCursor::BusyCursor() {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  QCoreApplication::processEvents();
}

BusyCursor::~BusyCursor() {
  if (active_) QApplication::restoreOverrideCursor();
}

void BusyCursor::end() {
  if (!active_) return;
  // Cleared first, so neither a repeated end() nor the destructor pops an outer cursor.
  active_ = false;
  QApplication::restoreOverrideCursor();
  QCoreApplication::processEvents();
}

}  // namespace tilemond
