#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "imaging/photo.h"

class QWidget;

namespace tilemond {

// Every file dialog and message box of the windows goes through one DialogHost. The program
// uses Qt's dialogs; a test installs a host of its own that answers them and keeps what they
// asked.

// What a photo is loaded with: the mosaic's size asked for (height 0: it follows the photo) and
// the part of the upright photo it is made from (none: the whole photo).
struct PhotoChoice {
  StudCount studs;
  std::optional<PhotoCrop> crop;
  friend bool operator==(const PhotoChoice&, const PhotoChoice&) = default;
};

enum class MessageIcon { kNone, kError };

// The answers to a question about unsaved changes.
enum class SaveAnswer { kSave, kDiscard, kCancel };

struct FileDialogRequest {
  bool save = false;
  // "Description|patterns|Description|patterns...", the first entry selected.
  QString filter;
  // Without the dot; empty for none.
  QString defaultExt;
  // The name the dialog proposes: the one chosen last in this dialog object.
  QString fileName;
  // The folder the dialog opens in while it proposes no name; empty for the current folder.
  QString initialDir;
};

struct MessageRequest {
  QString caption;
  QString text;
  MessageIcon icon = MessageIcon::kNone;
};

// The progress of a long task as the user sees it.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  // `done` of the task's steps are done; returns false once the user has asked it to stop.
  virtual bool advance(std::int64_t done) = 0;
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Starts showing the progress of a task of `total` steps. Qt's display appears only once the
  // task has run for about half a second: a modal progress dialog with a Cancel button that
  // lets the windows repaint while the task runs. Hosts of tests may answer otherwise.
  virtual std::unique_ptr<ProgressDisplay> showProgress(QWidget* parent, const QString& text,
                                                        std::int64_t total);
  // Returns the chosen file as a full path, or nothing when the user cancelled.
  virtual std::optional<QString> chooseFile(QWidget* parent, const FileDialogRequest& request) = 0;
  // Shows a modal box with one OK button and returns when it is closed.
  virtual void showMessage(QWidget* parent, const MessageRequest& message) = 0;
  // Asks a question with Yes and No buttons; true for Yes. Unless a host answers it otherwise,
  // it is a QMessageBox with No the default.
  virtual bool askYesNo(QWidget* parent, const MessageRequest& question);
  // Asks what becomes of unsaved changes: Save, Discard or Cancel. Unless a host answers it
  // otherwise, it is a QMessageBox with Save the default and Escape for Cancel.
  virtual SaveAnswer askSaveChanges(QWidget* parent, const MessageRequest& question);
  // Asks which part of the photo `photoName` of `photo` upright pixels becomes the mosaic and
  // how many studs it becomes, starting from `start`; nothing when the user cancelled. Unless a
  // host answers it otherwise, it is the StudsDialog with the photo shown scaled down.
  virtual std::optional<PhotoChoice> askStuds(QWidget* parent, const QString& photoName,
                                              PhotoSize photo, const PhotoChoice& start);
};

// The photo `photoName` scaled to fit kPreviewWidth x kPreviewHeight for the crop and size
// dialog; empty when it cannot be read.
inline constexpr int kPreviewWidth = 360;
inline constexpr int kPreviewHeight = 270;
Picture PhotoPreview(const QString& photoName, PhotoSize photo);

// The host in use. Installing nullptr puts Qt's dialogs back; returns the host it replaces.
DialogHost& Dialogs();
DialogHost* InstallDialogHost(DialogHost* host);

// An open-file dialog object: set Filter, execute(), read FileName. It keeps the name chosen last
// and proposes it again.
class OpenDialog {
 public:
  explicit OpenDialog(QWidget* parent) : parent_(parent) {}
  bool execute();

  QString Filter;
  QString FileName;
  // Where the dialog opens while FileName is empty (the remembered folder); empty for none.
  QString InitialDir;

 private:
  QWidget* parent_;
};

// A save dialog object: set DefaultExt and Filter, execute(), read FileName. It keeps the name
// chosen last; a name chosen without an extension gets "." and DefaultExt as it stands ("LDR"
// gives "model.LDR"). Replacing an existing file needs no confirmation.
class SaveDialog {
 public:
  explicit SaveDialog(QWidget* parent) : parent_(parent) {}
  bool execute();

  QString DefaultExt;
  QString Filter;
  QString FileName;
  QString InitialDir;

 private:
  QWidget* parent_;
};

// `path` with "." and `defaultExt` appended when the last component of `path`
// holds no dot; unchanged otherwise or when `defaultExt` is empty.
QString WithDefaultExtension(const QString& path, const QString& defaultExt);

// The "Description|patterns|..." filter as Qt name filters: "Description (pattern pattern)".
// A parenthesised pattern list at the end of a description gives way to the entry's patterns.
QStringList QtNameFilters(const QString& filter);

void ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                 MessageIcon icon = MessageIcon::kNone);

// A path as the file functions of core and imaging take it.
std::string LocalPath(const QString& path);

}  // namespace tilemond
