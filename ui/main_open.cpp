// Opening a picture without the dialog: dropped on the window, chosen from the recent
// pictures, or named on the command line.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "ui/Unit1.h"
#include "ui/dialogs.h"

namespace tilemond {

namespace {

// The local file a drop carries when it carries exactly one; empty otherwise.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl& url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TMainForm::OpenPicture(const QString& path) {
  RunCommand(Button4->objectName(), false, [this, path] {
    OpenPictureDialog1.FileName = path;
    LoadPictureFile(path);
  });
}

void TMainForm::SetRecentPictures(const QStringList& pictures) {
  recent_ = pictures.mid(0, kRecentPictureCount);
  FillRecentMenu();
}

void TMainForm::FillRecentMenu() {
  if (!recentMenu_) return;
  recentMenu_->clear();
  for (const QString& path : recent_) {
    QString text = path;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    recentMenu_->addAction(text, this, [this, path] { OpenRecentPicture(path); });
  }
  recentMenu_->setEnabled(!recent_.isEmpty());
}

// By value on purpose: choosing an item rebuilds the recent menu that holds the caller's string.
void TMainForm::OpenRecentPicture(QString path) {  // NOLINT(performance-unnecessary-value-param)
  if (QFileInfo(path).isFile()) {
    OpenPicture(path);
    return;
  }
  QStringList recent = recent_;
  recent.removeAll(path);
  SetRecentPictures(recent);
  ShowMessage(this,
              QStringLiteral("The picture \"%1\" is no longer there. It has been taken off the "
                             "recent pictures.")
                  .arg(path),
              QStringLiteral("Tilemond"));
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  OpenPicture(file);
}

}  // namespace tilemond
