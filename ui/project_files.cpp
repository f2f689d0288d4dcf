// The project files of the main window: New, Open project..., Save project, Save project as...,
// the recent projects, and the question about unsaved changes.
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include "core/base/error.h"
#include "core/project/project.h"
#include "core/project/project_file.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"
#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/guard.h"

namespace tilemond {

namespace {

constexpr char kProjectFilter[] = "Tilemond project (*.tilemond)|*.tilemond";

// Why the picture of a project read from its file is not loaded, or empty when it is.
QString PictureFault(const ProjectPicture& picture) {
  switch (StateOfPictureFile(picture)) {
    case PictureFileState::kMissing:
      return QStringLiteral("is missing");
    case PictureFileState::kChanged:
      return QStringLiteral("has changed since the project was saved");
    case PictureFileState::kSame:
      break;
  }
  return {};
}

}  // namespace

bool IsProjectFile(const QString& path) {
  return path.endsWith(QString::fromLatin1(kProjectExtension), Qt::CaseInsensitive);
}

Paper LocalPaper() {
  return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? Paper::kLetter : Paper::kA4;
}

void TMainForm::ClearRun() {
  ws_.LDrawLines.clear();
  ws_.AllowedMatrix = IndexTable<std::int32_t>();
  ws_.BrickCounts = IndexTable<std::int32_t>();
  brickTotal_.reset();
  ClearCountLabels();
  if (BildForm) BildForm->ClearResult();
}

void TMainForm::UseProject(Project project, const QString& path) {
  project_ = std::move(project);
  projectPath_ = path;
  ClearRun();
  ShowProject();
  undo_.clear();
  ShowProjectState();
}

void TMainForm::NewProject() {
  if (!AskToSaveChanges()) return;
  UseProject(startProject_, QString());
}

void TMainForm::OpenProjectClick() {
  OpenProjectDialog.Filter = QString::fromLatin1(kProjectFilter);
  if (!OpenProjectDialog.execute()) return;
  OpenProjectFile(OpenProjectDialog.FileName);
}

void TMainForm::OpenProject(const QString& path) {
  RunCommand(QStringLiteral("OpenProjectItem"), true, [this, path] {
    OpenProjectDialog.FileName = path;
    OpenProjectFile(path);
  });
}

void TMainForm::OpenProjectFile(const QString& path) {
  // Read and checked whole, the picture loaded, before anything changes or is asked. From its
  // full path, so that the picture's path is a full one too.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  Project read = ReadProjectFile(LocalPath(absolute));
  QString fault;
  if (read.picture) {
    ProjectPicture& picture = *read.picture;
    fault = PictureFault(picture);
    if (fault.isEmpty()) {
      picture.pixels = std::make_shared<const Picture>(
          picture.studs ? LoadPhoto(picture.path, *picture.studs, picture.crop)
                        : LoadPicture(picture.path));
    }
  }
  if (!AskToSaveChanges()) return;
  UseProject(std::move(read), absolute);
  recentProjects_.add(absolute);
  if (!fault.isEmpty()) {
    ShowMessage(this,
                QStringLiteral("The picture \"%1\" of this project %2. The project's mosaic is "
                               "shown and exports as it was saved; only \"Brickcolor ->\" needs "
                               "the picture.")
                    .arg(QString::fromStdString(project_.picture->path), fault),
                QStringLiteral("Tilemond"));
  }
}

bool TMainForm::SaveProject() {
  if (projectPath_.isEmpty()) return SaveProjectAs();
  return SaveProjectTo(projectPath_);
}

bool TMainForm::SaveProjectAs() {
  SaveProjectDialog.DefaultExt = QStringLiteral("tilemond");
  SaveProjectDialog.Filter = QString::fromLatin1(kProjectFilter);
  if (!projectPath_.isEmpty()) SaveProjectDialog.FileName = projectPath_;
  if (!SaveProjectDialog.execute()) return false;
  return SaveProjectTo(SaveProjectDialog.FileName);
}

bool TMainForm::SaveProjectTo(const QString& path) {
  WriteProjectFile(LocalPath(path), project_);
  projectPath_ = QFileInfo(path).absoluteFilePath();
  undo_.markClean();
  recentProjects_.add(projectPath_);
  ShowProjectState();
  return true;
}

bool TMainForm::AskToSaveChanges() {
  if (!undo_.modified()) return true;
  const QString text =
      projectPath_.isEmpty()
          ? QStringLiteral("The mosaic has changes that are saved in no project. Save them?")
          : QStringLiteral("Save the changes to \"%1\"?").arg(QFileInfo(projectPath_).fileName());
  switch (Dialogs().askSaveChanges(this, {QStringLiteral("Tilemond"), text})) {
    case SaveAnswer::kSave:
      return SaveProject();
    case SaveAnswer::kDiscard:
      return true;
    case SaveAnswer::kCancel:
      break;
  }
  return false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Without a saved project the window closes unasked, unless studs were painted by hand:
  // that work is in no file but a project, and closing would lose it unasked.
  bool close = true;
  if ((!projectPath_.isEmpty() || !project_.edits.empty()) && undo_.modified()) {
    close = false;
    Guard(this, [&] { close = AskToSaveChanges(); });
  }
  if (close) {
    QMainWindow::closeEvent(event);
  } else {
    event->ignore();
  }
}

}  // namespace tilemond
