#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/picture.h"
#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/dialogs.h"

class QAction;
class QCheckBox;
class QLabel;

namespace tilemond {

// Answers the windows' file dialogs from a queue and keeps every request and message box.
class FakeDialogs : public DialogHost {
 public:
  std::optional<QString> chooseFile(QWidget* parent, const FileDialogRequest& request) override;
  void showMessage(QWidget* parent, const MessageRequest& message) override;
  // Records each step reported; asks to stop once `stopAfter` steps have been reported.
  std::unique_ptr<ProgressDisplay> showProgress(QWidget* parent, const QString& text,
                                                std::int64_t total) override;
  std::optional<PhotoChoice> askStuds(QWidget* parent, const QString& photoName, PhotoSize photo,
                                      const PhotoChoice& start) override;
  bool askYesNo(QWidget* parent, const MessageRequest& question) override;
  SaveAnswer askSaveChanges(QWidget* parent, const MessageRequest& question) override;

  // The next file dialog chooses `path`; cancel() makes the next one cancelled.
  void choose(const QString& path) { answers.push_back(path); }
  void cancel() { answers.push_back(QString()); }

  std::deque<QString> answers;  // a null name cancels
  std::vector<FileDialogRequest> requests;
  std::vector<MessageRequest> messages;
  std::vector<std::int64_t> progress;  // every step reported, in order
  std::int64_t progressTotal = -1;
  std::optional<std::int64_t> stopAfter;
  // Answers of the studs dialog, nothing to cancel; the photo sizes it was asked about.
  std::deque<std::optional<StudCount>> studAnswers;
  std::vector<PhotoSize> studQuestions;
  // The crop each answer comes with (none when empty), and the choice each dialog started from.
  std::deque<std::optional<PhotoCrop>> cropAnswers;
  std::vector<PhotoChoice> studStarts;
  // Answers of Yes/No questions, true for Yes; the questions asked.
  std::deque<bool> yesNoAnswers;
  std::vector<MessageRequest> questions;
  // Answers of the questions about unsaved changes; the questions asked.
  std::deque<SaveAnswer> saveAnswers;
  std::vector<MessageRequest> saveQuestions;
};

// Both windows as the program makes them, the fake dialogs installed, and a temporary folder.
class FormsTest : public testing::Test {
 protected:
  FormsTest();
  ~FormsTest() override;

  QString path(const QString& name) const { return dir_.filePath(name); }
  QString writeBmp(const QString& name, const Picture& picture) const;

  QCheckBox* box(const QString& name) const;
  QLabel* label(const QString& name) const;
  // The texts of all count labels of the main window's catalogue, [colour][type] flattened
  // colour first.
  std::vector<std::string> countLabelTexts() const;

  // Clicks the main window's button of that name, and lets posted events run.
  void click(const char* name);
  // The main window's menu item of that name; a failure of the test when there is none.
  QAction* item(const QString& name) const;
  // Triggers that menu item, and lets posted events run.
  void trigger(const QString& name);
  // "Load..." answered with `file`.
  void load(const QString& file);

  static std::string fileContent(const QString& path);

  FakeDialogs dialogs;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TBildForm> bild;

 private:
  QTemporaryDir dir_;
  DialogHost* previous_;
};

// A picture whose pixel (x, y) is `colour(x, y)`.
Picture MakePicture(int width, int height, const std::function<Colour(int, int)>& colour);

// The drawing view's pixel at (x, y) as it shows on the screen, 0x00BBGGRR.
Colour ShownPixel(QWidget* view, int x, int y);

}  // namespace tilemond
