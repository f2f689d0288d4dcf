/*
 * Puts the program's file dialogs, message boxes and progress displays behind one replaceable
 * host. OpenDialog, SaveDialog and ShowMessage() ask Dialogs() for the host at the moment of the
 * call, which gives the installed one or else the shared Qt host. The base class answers most
 * questions with Qt boxes itself, so a host has to supply only file choice and messages. Helpers
 * turn filters, extensions and paths into the forms that Qt and the file functions take.
 */
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/base/error.h"
#include "ui/studs_dialog.h"

namespace tilemond {

namespace {

// The yes/no, save, studs and progress dialogs are inherited from DialogHost.
class QtDialogHost : public DialogHost {
 public:
  std::optional<QString> chooseFile(QWidget* parent, const FileDialogRequest& request) override {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The windows replace an existing file without asking, as the save dialogs always have.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(QtNameFilters(request.filter));
    // A proposed name wins over the initial folder. request.defaultExt is not used here;
    // SaveDialog::execute() adds it to the result.
    if (!request.fileName.isEmpty()) {
      dialog.selectFile(request.fileName);
    } else if (!request.initialDir.isEmpty()) {
      dialog.setDirectory(request.initialDir);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    return dialog.selectedFiles().front();
  }

  void showMessage(QWidget* parent, const MessageRequest& message) override {
    const QMessageBox::Icon icon =
        message.icon == MessageIcon::kError ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, message.caption, message.text, QMessageBox::Ok, parent);
    box.exec();
  }
};

// Shows nothing for the first half second; then a modal dialog, brought up to date and given
// the chance to repaint the windows every 50 ms.
class QtProgressDisplay : public ProgressDisplay {
 public:
  // The delay counts from construction. A total below 1 is raised to 1, because advance() divides
  // by it.
  QtProgressDisplay(QWidget* parent, QString text, std::int64_t total)
      : parent_(parent), text_(std::move(text)), total_(std::max<std::int64_t>(total, 1)) {
    clock_.start();
  }

  bool advance(std::int64_t done) override {
    constexpr qint64 kDelayMs = 500;
    constexpr qint64 kStepMs = 50;
    constexpr int kScale = 1000;
    const qint64 now = clock_.elapsed();
    // Calls that come too early cost only a clock reading, so a task may report each small step.
    // With no dialog yet the task is told to go on; after a Cancel the answer stays false here
    // too.
    if (now < kDelayMs || now < next_) return !cancelled();
    next_ = now + kStepMs;
    if (!dialog_) {
      dialog_ =
          std::make_unique<QProgressDialog>(text_, QStringLiteral("Cancel"), 0, kScale, parent_);
      dialog_->setWindowTitle(QStringLiteral("Tilemond"));
      dialog_->setWindowModality(Qt::ApplicationModal);
      // The wait has already been done by kDelayMs, so Qt's own delay is turned off.
      dialog_->setMinimumDuration(0);
      // Without these two the dialog would reset itself and close on reaching its maximum, though
      // the task may still have work to finish.
      dialog_->setAutoClose(false);
      dialog_->setAutoReset(false);
      dialog_->show();
    }
    // Progress is shown in thousandths, since the dialog counts in int while the task counts in 64
    // bits: 3 of 8 steps give 375.
    dialog_->setValue(static_cast<int>(std::min(done, total_) * kScale / total_));
    // Repaints and a press of Cancel are handled here, and so are posted calls, which can
    // therefore run in the middle of the task.
    QCoreApplication::processEvents();
    return !cancelled();
  }

 private:
  bool cancelled() const { return dialog_ && dialog_->wasCanceled(); }

  QWidget* parent_;
  QString text_;
  std::int64_t total_;
  QElapsedTimer clock_;
  qint64 next_ = 0;
  std::unique_ptr<QProgressDialog> dialog_;
};

QtDialogHost& QtHost() {
  static QtDialogHost host;
  return host;
}

// Not owned: a host must stay alive until another one, or nullptr, is installed. Null stands for
// the Qt host.
DialogHost* installed = nullptr;

}  // namespace

std::unique_ptr<ProgressDisplay> DialogHost::showProgress(QWidget* parent, const QString& text,
                                                          std::int64_t total) {
  return std::make_unique<QtProgressDisplay>(parent, text, total);
}

bool DialogHost::askYesNo(QWidget* parent, const MessageRequest& question) {
  QMessageBox box(QMessageBox::Question, question.caption, question.text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::No);
  // Closing the box in another way than by Yes counts as No.
  return box.exec() == QMessageBox::Yes;
}

SaveAnswer DialogHost::askSaveChanges(QWidget* parent, const MessageRequest& question) {
  QMessageBox box(QMessageBox::Warning, question.caption, question.text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveAnswer::kSave;
    case QMessageBox::Discard:
      return SaveAnswer::kDiscard;
    // Cancel, Escape and anything unexpected end up here, so changes are dropped only on an
    // explicit Discard.
    default:
      return SaveAnswer::kCancel;
  }
}

std::optional<PhotoChoice> DialogHost::askStuds(QWidget* parent, const QString& photoName,
                                                PhotoSize photo, const PhotoChoice& start) {
  // A photo that cannot be read gives an empty preview, and the dialog still opens.
  StudsDialog dialog(parent, photoName, photo, PhotoPreview(photoName, photo), start);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

Picture PhotoPreview(const QString& photoName, PhotoSize photo) {
  if (photo.width <= 0 || photo.height <= 0) return {};
  // Scaled to fit kPreviewWidth x kPreviewHeight, its height following from the photo's.
  const double fit =
      std::min({double(kPreviewWidth) / photo.width, double(kPreviewHeight) / photo.height, 1.0});
  const int width = std::clamp(static_cast<int>(std::lround(photo.width * fit)), 1, kMaxStuds);
  try {
    return LoadPhoto(LocalPath(photoName), {width, 0});
  } catch (const Error&) {
    return {};  // the load itself will say what is wrong with the photo
  }
}

DialogHost& Dialogs() { return installed ? *installed : QtHost(); }

// Passing the returned pointer back later restores the earlier state, also when it is null.
DialogHost* InstallDialogHost(DialogHost* host) {
  DialogHost* previous = installed;
  installed = host;
  return previous;
}

bool OpenDialog::execute() {
  const auto chosen =
      Dialogs().chooseFile(parent_, {false, Filter, QString(), FileName, InitialDir});
  // On cancel FileName keeps its old value, which is proposed again the next time.
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

bool SaveDialog::execute() {
  const auto chosen =
      Dialogs().chooseFile(parent_, {true, Filter, DefaultExt, FileName, InitialDir});
  if (!chosen) return false;
  // The extension is added after the dialog has closed, so FileName can differ from the name the
  // user typed.
  FileName = WithDefaultExtension(*chosen, DefaultExt);
  return true;
}

QString WithDefaultExtension(const QString& path, const QString& defaultExt) {
  if (defaultExt.isEmpty() || path.isEmpty()) return path;
  // Only the last component is searched: "/a.b/model" gets the extension, while "model." and
  // ".model" already hold a dot and stay. Without a slash the search starts at 0.
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (path.indexOf(QLatin1Char('.'), slash + 1) >= 0) return path;
  return path + QLatin1Char('.') + defaultExt;
}

QStringList QtNameFilters(const QString& filter) {
  static const QRegularExpression kTrailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Entries are taken in pairs, so a last description without patterns is dropped and an empty
  // filter gives an empty list. "PDF (*.pdf)|*.PDF" becomes "PDF (*.PDF)", and "*.a;*.b" becomes
  // "*.a *.b".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    description.remove(kTrailingPatterns);
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters;
}

void ShowMessage(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon) {
  Dialogs().showMessage(parent, {caption, text, icon});
}

// encodeName() gives the bytes in the encoding Qt uses for file names on the platform.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace tilemond
