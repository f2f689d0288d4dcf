// A File menu's list of the files opened last, and the submenu that offers them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

namespace tilemond {

inline constexpr int kRecentPictureCount = 8;

// The paths opened last, newest first, each at most once, at most kRecentPictureCount. The
// submenu holds an item for each ("&" shown as itself) and is disabled while the list is empty.
// Choosing an item whose file is still there calls `open` with its path; one whose file is gone
// is taken off the list and the message `gone` (with %1 for the path) is shown over `window`.
class RecentFiles {
 public:
  RecentFiles(QWidget* window, std::function<void(const QString&)> open, QString gone);

  // The submenu that offers the paths; filled now and each time the list changes.
  void setMenu(QMenu* menu);
  const QStringList& paths() const { return paths_; }
  // Takes the first kRecentPictureCount of `paths`, in their order.
  void setPaths(const QStringList& paths);
  // Puts `path` first (moving it up when it is already in the list).
  void add(const QString& path);
  void remove(const QString& path);

 private:
  void fill();
  // By value on purpose: choosing an item rebuilds the menu that holds the item's string.
  void choose(QString path);

  QWidget* window_;
  std::function<void(const QString&)> open_;
  QString gone_;
  QStringList paths_;
  QMenu* menu_ = nullptr;
};

}  // namespace tilemond
