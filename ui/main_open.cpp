// Opening a picture without the dialog: dropped on the window, chosen from the recent
// pictures, or named on the command line.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "core/base/error.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"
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

// Why "Load..." refused `path`, put to the user with the offer of the photo road.
QString PhotoOffer(const QString& path, const PictureRefused& refused, PhotoSize size) {
  const QString why =
      refused.kind() == ErrorKind::kPictureTooLarge
          ? QStringLiteral("is %1 x %2 pixels, more than \"Load...\" takes (%3 x %3 at most)")
                .arg(size.width)
                .arg(size.height)
                .arg(kMaxLoadSide)
          : QStringLiteral("is in a format that \"Load...\" does not take (.bmp and .jpg files)");
  return QStringLiteral(
             "The picture \"%1\" %2.\n\nLoad it as a photo, scaled to a width in "
             "studs?")
      .arg(path, why);
}

}  // namespace

void TMainForm::OpenPicture(const QString& path) {
  RunCommand(Button4->objectName(), false, [this, path] {
    OpenPictureDialog1.FileName = path;
    try {
      LoadPictureFile(path);
    } catch (const PictureRefused& refused) {
      if (!OfferPhoto(path, refused)) throw;
    }
  });
}

bool TMainForm::OfferPhoto(const QString& path, const PictureRefused& refused) {
  PhotoSize size;
  try {
    size = ReadPhotoSize(LocalPath(path));
  } catch (const Error&) {
    return false;  // no photo either: the refusal of "Load..." stands
  }
  if (Dialogs().askYesNo(this, {QStringLiteral("Load photo"), PhotoOffer(path, refused, size)})) {
    OpenPhotoDialog.FileName = path;
    LoadPhotoFile(path);
  }
  return true;
}

void TMainForm::OpenRecentPicture(const QString& path) {
  const auto photo = recentPhotos_.constFind(path);
  if (photo == recentPhotos_.cend()) {
    OpenPicture(path);
    return;
  }
  const PhotoChoice choice = *photo;
  RunCommand(QStringLiteral("LoadPhotoAction"), false, [this, path, choice] {
    OpenPhotoDialog.FileName = path;
    LoadPhotoAs(path, choice);
  });
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  if (IsProjectFile(file)) {
    OpenProject(file);
  } else {
    OpenPicture(file);
  }
}

}  // namespace tilemond
