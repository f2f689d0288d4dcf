/*
 * Keeps the list and its submenu in step: add and remove edit a copy and hand it to setPaths,
 * which cuts it to length and has fill rebuild the items, while a click comes back through choose.
 */
#include "ui/recent_files.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <utility>

#include "ui/dialogs.h"

namespace tilemond {

RecentFiles::RecentFiles(QWidget* window, std::function<void(const QString&)> open, QString gone)
    : window_(window), open_(std::move(open)), gone_(std::move(gone)) {}

void RecentFiles::setMenu(QMenu* menu) {
  menu_ = menu;
  fill();
}

void RecentFiles::setPaths(const QStringList& paths) {
  paths_ = paths.mid(0, kRecentPictureCount);
  fill();
}

void RecentFiles::add(const QString& path) {
  QStringList paths = paths_;
  paths.removeAll(path);
  paths.prepend(path);
  setPaths(paths);
}

void RecentFiles::remove(const QString& path) {
  QStringList paths = paths_;
  paths.removeAll(path);
  setPaths(paths);
}

void RecentFiles::fill() {
  // Paths may be set before there is a menu; setMenu fills it from them later.
  if (!menu_) return;
  menu_->clear();
  for (const QString& path : paths_) {
    QString text = path;
    // Only the item's text is doubled: a&b.png is listed as a&&b.png, while the lambda keeps the
    // path itself.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    menu_->addAction(text, menu_, [this, path] { choose(path); });
  }
  menu_->setEnabled(!paths_.isEmpty());
}

void RecentFiles::choose(QString path) {  // NOLINT(performance-unnecessary-value-param)
  if (QFileInfo(path).isFile()) {
    open_(path);
    return;
  }
  remove(path);
  ShowMessage(window_, gone_.arg(path), QStringLiteral("Tilemond"));
}

}  // namespace tilemond
