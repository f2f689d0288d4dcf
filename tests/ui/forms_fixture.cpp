/*
 * Runs the main and result windows in tests with no real dialog on screen. The fake dialog host
 * records what the windows ask and replies at once from queues that the test fills beforehand; a
 * question left without an answer fails the test and is treated as cancelled or No. The fixture
 * installs this host before it creates the windows and puts the earlier one back after they are
 * gone. Its helpers find widgets by object name, operate them and run the pending events, while
 * the free functions make pictures and read back pixels for comparison.
 */
#include "forms_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <fstream>
#include <iterator>

#include "imaging/picture_files.h"

namespace tilemond {

std::optional<QString> FakeDialogs::chooseFile(QWidget* /*parent*/,
                                               const FileDialogRequest& request) {
  requests.push_back(request);
  // ADD_FAILURE does not end the test, so the window still needs a reply; a cancel lets the
  // command return normally.
  if (answers.empty()) {
    ADD_FAILURE() << "a file dialog that the test did not answer";
    return std::nullopt;
  }
  const QString answer = answers.front();
  answers.pop_front();
  // A null string in the queue stands for a cancelled dialog. An empty string that is not null
  // would be passed on as an answer.
  if (answer.isNull()) return std::nullopt;
  return answer;
}

void FakeDialogs::showMessage(QWidget* /*parent*/, const MessageRequest& message) {
  messages.push_back(message);
}

std::unique_ptr<ProgressDisplay> FakeDialogs::showProgress(QWidget* /*parent*/,
                                                           const QString& /*text*/,
                                                           std::int64_t total) {
  // Refers to the fake's own list, so the fake must outlive every display it hands out.
  class Display : public ProgressDisplay {
   public:
    explicit Display(FakeDialogs& host) : host_(host) {}
    bool advance(std::int64_t done) override {
      host_.progress.push_back(done);
      // The report is counted before the check. With stopAfter at 5, reports 1 to 4 return true
      // and the fifth returns false. The count runs from the last time the test cleared
      // `progress`.
      return !host_.stopAfter ||
             static_cast<std::int64_t>(host_.progress.size()) < *host_.stopAfter;
    }

   private:
    FakeDialogs& host_;
  };
  progressTotal = total;
  return std::make_unique<Display>(*this);
}

std::optional<PhotoChoice> FakeDialogs::askStuds(QWidget* /*parent*/, const QString& /*photoName*/,
                                                 PhotoSize photo, const PhotoChoice& start) {
  studQuestions.push_back(photo);
  studStarts.push_back(start);
  if (studAnswers.empty()) {
    ADD_FAILURE() << "a studs dialog that the test did not answer";
    return std::nullopt;
  }
  const std::optional<StudCount> answer = studAnswers.front();
  studAnswers.pop_front();
  std::optional<PhotoCrop> crop;
  // A missing crop is no failure: it means the whole photo. The crop is taken off the queue even
  // when the studs answer is a cancel, so one queued alongside it cannot slip into the next
  // dialog.
  if (!cropAnswers.empty()) {
    crop = cropAnswers.front();
    cropAnswers.pop_front();
  }
  if (!answer) return std::nullopt;
  return PhotoChoice{*answer, crop};
}

SaveAnswer FakeDialogs::askSaveChanges(QWidget* /*parent*/, const MessageRequest& question) {
  saveQuestions.push_back(question);
  if (saveAnswers.empty()) {
    ADD_FAILURE() << "a question that the test did not answer: " << question.text.toStdString();
    // Cancel is the reply that leaves the window's work as it was.
    return SaveAnswer::kCancel;
  }
  const SaveAnswer answer = saveAnswers.front();
  saveAnswers.pop_front();
  return answer;
}

bool FakeDialogs::askYesNo(QWidget* /*parent*/, const MessageRequest& question) {
  questions.push_back(question);
  if (yesNoAnswers.empty()) {
    ADD_FAILURE() << "a question that the test did not answer: " << question.text.toStdString();
    return false;
  }
  const bool answer = yesNoAnswers.front();
  yesNoAnswers.pop_front();
  return answer;
}

FormsTest::FormsTest() : previous_(InstallDialogHost(&dialogs)) {
  // Every test starts as a first run would.
  QSettings().clear();
  main = std::make_unique<TMainForm>();
  bild = std::make_unique<TBildForm>();
}

FormsTest::~FormsTest() {
  // The windows go before the host is restored, so a dialog asked for during their destruction
  // still reaches the fake.
  bild.reset();
  main.reset();
  InstallDialogHost(previous_);
}

QString FormsTest::writeBmp(const QString& name, const Picture& picture) const {
  const QString file = path(name);
  SaveBmp(LocalPath(file), picture);
  return file;
}

QCheckBox* FormsTest::box(const QString& name) const {
  auto* found = main->findChild<QCheckBox*>(name);
  // ASSERT_NE cannot be used in a function that returns a value, so a missing widget is reported
  // and a null pointer returned.
  EXPECT_NE(found, nullptr) << name.toStdString();
  return found;
}

QLabel* FormsTest::label(const QString& name) const {
  auto* found = main->findChild<QLabel*>(name);
  EXPECT_NE(found, nullptr) << name.toStdString();
  return found;
}

// The texts run colour by colour, with the types inside: colour c and type t are at c * types + t,
// so with 4 types colour 2, type 1 is at 9.
std::vector<std::string> FormsTest::countLabelTexts() const {
  std::vector<std::string> texts;
  const int colours = main->workspace().ColourCount;
  const int types = main->workspace().BrickTypeCount;
  for (int c = 0; c < colours; ++c) {
    for (int t = 0; t < types; ++t) {
      texts.push_back(label(CountLabelName(c, t, types))->text().toStdString());
    }
  }
  return texts;
}

void FormsTest::click(const char* name) {
  auto* button = main->findChild<QAbstractButton*>(QString::fromLatin1(name));
  // This leaves only the helper; the calling test carries on after the failure.
  ASSERT_NE(button, nullptr) << name;
  button->click();
  QCoreApplication::processEvents();
}

QAction* FormsTest::item(const QString& name) const {
  auto* action = main->findChild<QAction*>(name);
  EXPECT_NE(action, nullptr) << name.toStdString();
  return action;
}

void FormsTest::trigger(const QString& name) {
  QAction* action = item(name);
  if (!action) return;  // the test has failed already
  action->trigger();
  QCoreApplication::processEvents();
}

void FormsTest::load(const QString& file) {
  // The file must be queued first, because the click opens the dialog and takes the answer.
  dialogs.choose(file);
  click("Button4");
}

std::string FormsTest::fileContent(const QString& path) {
  // Binary mode keeps line ends unchanged for byte comparisons. A file that cannot be opened reads
  // as an empty string.
  std::ifstream in(LocalPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Picture MakePicture(int width, int height, const std::function<Colour(int, int)>& colour) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, colour(x, y));
  }
  return picture;
}

Colour ShownPixel(QWidget* view, int x, int y) {
  const QImage image = view->grab(QRect(x, y, 1, 1)).toImage();
  const QRgb rgb = image.pixel(0, 0);
  // The colour is put together channel by channel, so the result does not depend on how QRgb
  // arranges its bits.
  return MakeColour(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

}  // namespace tilemond
