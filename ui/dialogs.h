#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "imaging/photo.h"

class QWidget;

namespace tilemond {

// Every file dialog and message box of the windows goes through one DialogHost. The program
// uses Qt's dialogs; a test installs a host of its own that answers them and keeps what they
// asked.

enum class MessageIcon { kNone, kError };

struct FileDialogRequest {
  bool save = false;
  // "Description|patterns|Description|patterns...", the first entry selected.
  QString filter;
  // Without the dot; empty for none.
  QString defaultExt;
  // The name the dialog proposes: the one chosen last in this dialog object.
  QString fileName;
};

struct MessageRequest {
  QString caption;
  QString text;
  MessageIcon icon = MessageIcon::kNone;
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Returns the chosen file as a full path, or nothing when the user cancelled.
  virtual std::optional<QString> chooseFile(QWidget* parent, const FileDialogRequest& request) = 0;
  // Shows a modal box with one OK button and returns when it is closed.
  virtual void showMessage(QWidget* parent, const MessageRequest& message) = 0;
  // Asks how many studs the photo `photoName` of `photo` upright pixels becomes; nothing when
  // the user cancelled. Unless a host answers it otherwise, it is the StudsDialog.
  virtual std::optional<StudCount> askStuds(QWidget* parent, const QString& photoName,
                                            PhotoSize photo);
};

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
