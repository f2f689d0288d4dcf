// Pictures dropped on the main window, and saves that report their progress and can be
// cancelled.
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QUrl>
#include <cstdint>
#include <functional>

#include "core/base/files.h"
#include "forms_fixture.h"
#include "imaging/photo.h"

namespace tilemond {
namespace {

using DropTest = FormsTest;

// Drags `data` over the main window and drops it; returns whether the window took the drag.
bool Drop(TMainForm& window, const QMimeData& data) {
  const QPoint at(300, 300);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  // As in a real drag, a window that refuses the enter event gets no drop.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  // Runs what the drop left in the event queue, so callers can check the outcome at once.
  QCoreApplication::processEvents();
  return true;
}

// Builds the file URLs that a file manager would offer. The caller owns the result, and the tests
// hold it in a unique_ptr until the drop is over.
QMimeData* Files(const QStringList& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  data->setUrls(urls);
  return data;
}

TEST_F(DropTest, ADroppedPictureLoadsAsLoadWould) {
  const Picture picture(6, 5, 0x336699);
  const QString file = writeBmp(QStringLiteral("dropped.bmp"), picture);
  std::unique_ptr<QMimeData> data(Files({file}));
  EXPECT_TRUE(Drop(*main, *data));
  EXPECT_EQ(main->SourcePicture(), picture);
  EXPECT_EQ(main->Label6->text(), file);
  EXPECT_EQ(main->Label4->text(), QStringLiteral("5"));
  EXPECT_TRUE(dialogs.requests.empty()) << "no dialog";
  EXPECT_EQ(main->RecentPictures(), QStringList{file});
  // The cancelled "Load..." serves only to record the file name that the dialog would start with.
  dialogs.cancel();
  click("Button4");
  EXPECT_EQ(dialogs.requests.back().fileName, file) << "Load... proposes the dropped file";
}

TEST_F(DropTest, ADroppedProjectOpensAfterTheQuestionAboutChanges) {
  load(writeBmp(QStringLiteral("first.bmp"), Picture(6, 5, 0x336699)));
  dialogs.choose(path(QStringLiteral("art.tilemond")));
  main->SaveProject();
  // Taken after saving, as the state that the file must bring back.
  const Project saved = main->project();
  // Without an unsaved change the drop would have no reason to ask.
  click("Button2");  // "Heller": unsaved
  std::unique_ptr<QMimeData> data(Files({path(QStringLiteral("art.tilemond"))}));
  dialogs.saveAnswers.push_back(SaveAnswer::kCancel);
  // Drop reports only that the drag was taken. The question comes afterwards, so it returns true
  // even though the answer cancels the opening.
  EXPECT_TRUE(Drop(*main, *data));
  EXPECT_EQ(dialogs.saveQuestions.size(), 1u);
  EXPECT_FALSE(main->project() == saved) << "cancelled: the work stays";
  dialogs.saveAnswers.push_back(SaveAnswer::kDiscard);
  EXPECT_TRUE(Drop(*main, *data));
  EXPECT_EQ(main->project(), saved);
  EXPECT_EQ(main->windowTitle(), QStringLiteral("art.tilemond - Tilemond 1.40"));
}

TEST_F(DropTest, ADroppedFileIsRefusedAsLoadRefusesIt) {
  const Picture first(3, 3, 0x010203);
  load(writeBmp(QStringLiteral("first.bmp"), first));
  // The name promises a bitmap but the content is text, so the refusal must come from reading the
  // file.
  QFile text(path(QStringLiteral("notes.bmp")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no picture");
  text.close();
  struct Case {
    QString file;
    const char* caption;
  };
  // The captions tell the two refusals apart. Neither file may be offered as a photo: no yes or no
  // answer is queued, so such a question would fail the test.
  const Case cases[] = {
      {path(QStringLiteral("notes.bmp")), "Tilemond"},
      {path(QStringLiteral("picture.png")), "Error"},  // no file: no photo either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    // Messages pile up over the test, and the count of one below is for this case alone.
    dialogs.messages.clear();
    std::unique_ptr<QMimeData> data(Files({c.file}));
    EXPECT_TRUE(Drop(*main, *data));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption.toStdString(), c.caption);
    EXPECT_EQ(main->SourcePicture(), first);
  }
}

// What "Load..." refuses but the photo road reads is offered as a photo: Yes asks for the studs
// and loads it, No leaves everything as it was.
TEST_F(DropTest, APictureLoadRefusesIsOfferedAsAPhoto) {
  const Picture first(3, 3, 0x010203);
  load(writeBmp(QStringLiteral("first.bmp"), first));
  // Too wide for "Load..." although it is a bitmap. Dividing x by 4 keeps the red channel at 249
  // or less.
  const Picture wide = MakePicture(1000, 2, [](int x, int) { return MakeColour(x / 4, 9, 200); });
  const QString png = path(QStringLiteral("small.png"));
  // The pixel values do not matter, because the window and the expected LoadPhoto read the same
  // file.
  ASSERT_TRUE(QImage(40, 20, QImage::Format_RGB32).save(png));
  // `why` is the part of the question that names the reason, and `width` is the photo width that
  // the studs dialog must be given.
  struct Case {
    QString file;
    const char* why;
    int width;
  };
  const Case cases[] = {
      {writeBmp(QStringLiteral("wide.bmp"), wide), "is 1000 x 2 pixels", 1000},
      {png, "is in a format that \"Load...\" does not take", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    dialogs.questions.clear();
    dialogs.studQuestions.clear();
    std::unique_ptr<QMimeData> data(Files({c.file}));

    // No comes first, while the first picture is still loaded and can show that nothing changed.
    dialogs.yesNoAnswers.push_back(false);
    EXPECT_TRUE(Drop(*main, *data));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].caption, QStringLiteral("Load photo"));
    EXPECT_TRUE(dialogs.questions[0].text.contains(QString::fromUtf8(c.why)))
        << dialogs.questions[0].text.toStdString();
    EXPECT_EQ(main->SourcePicture(), first) << "No changes nothing";
    EXPECT_TRUE(dialogs.studQuestions.empty());

    dialogs.yesNoAnswers.push_back(true);
    // With no crop queued the fake chooses the whole photo, 10 studs wide with the height left to
    // follow.
    dialogs.studAnswers.push_back(StudCount{10, 0});
    EXPECT_TRUE(Drop(*main, *data));
    ASSERT_EQ(dialogs.studQuestions.size(), 1u);
    EXPECT_EQ(dialogs.studQuestions[0].width, c.width);
    EXPECT_EQ(main->SourcePicture(), LoadPhoto(LocalPath(c.file), {10, 0}));
    EXPECT_EQ(main->Label6->text(), c.file);
    EXPECT_TRUE(dialogs.messages.empty());
    // Puts the first picture back, which the next case's No is compared with.
    load(path(QStringLiteral("first.bmp")));
  }
}

TEST_F(DropTest, AnythingElseIsNotTaken) {
  const QString a = writeBmp(QStringLiteral("a.bmp"), Picture(2, 2));
  const QString b = writeBmp(QStringLiteral("b.bmp"), Picture(2, 2));
  QMimeData text;
  // A path given as plain text is no file URL, so it is refused even though the file exists.
  text.setText(a);
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.org/picture.jpg"))});
  std::unique_ptr<QMimeData> two(Files({a, b}));
  for (const QMimeData* data : std::initializer_list<const QMimeData*>{&text, &web, two.get()}) {
    EXPECT_FALSE(Drop(*main, *data));
  }
  // The label still shows its text for no picture, so none of the drags loaded anything.
  EXPECT_EQ(main->Label6->text(), QStringLiteral("-"));
  EXPECT_TRUE(dialogs.messages.empty());
}

class SaveProgressFixture : public FormsTest {
 protected:
  // A laid drawing of 12 x 9 studs at 10 pixels per stud: 90 rows to save.
  void layOut() {
    // The factors keep the channels within a byte: 20 * 11 = 220 and 25 * 8 = 200.
    load(writeBmp(QStringLiteral("p.bmp"),
                  MakePicture(12, 9, [](int x, int y) { return MakeColour(20 * x, 25 * y, 60); })));
    click("Button1");
    click("Button3");
  }
};

TEST_F(SaveProgressFixture, ResultSavesReportEveryRow) {
  layOut();
  // `rows` is the total that the save must announce, and also the number of reports it must make.
  struct Case {
    const char* name;
    std::int64_t rows;
    std::function<void()> save;
  };
  const Case cases[] = {
      {"result.jpg", 90, [this] { bild->Button1->click(); }},
      // The preview makes its rows itself, 16 pixels a stud.
      {"preview.png", 9 * 16, [this] { main->SavePreviewClick(main.get()); }},
      // The instructions count pages: the cover and the one section.
      {"plan.pdf", 2, [this] { main->ExportInstructionsClick(main.get()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path(QString::fromLatin1(c.name));
    // The fake appends every report to one list, so it has to be empty before each save.
    dialogs.progress.clear();
    dialogs.choose(file);
    c.save();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.progressTotal, c.rows);
    // One report for each unit of work: 90 for the drawing, 9 * 16 = 144 for the preview, 2 for
    // the instructions. The last one must equal the total.
    ASSERT_EQ(dialogs.progress.size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(dialogs.progress.back(), c.rows);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

TEST_F(SaveProgressFixture, CancelledSavesKeepTheEarlierFileByteForByte) {
  layOut();
  struct Case {
    const char* name;
    std::function<void()> save;
    // Five reports fall short of the end of the longer saves. The instructions report only twice,
    // so they are stopped after the first.
    std::int64_t stopAfter = 5;
  };
  const Case cases[] = {
      {"result.bmp",
       [this] {
         // The radio button selects the format, and must be set before the click that saves.
         bild->RadioButton1->setChecked(true);
         bild->Button1->click();
       }},
      {"result.jpg",
       [this] {
         bild->RadioButton2->setChecked(true);
         bild->Button1->click();
       }},
      {"reduced.bmp", [this] { click("Button8"); }},
      {"preview.png", [this] { main->SavePreviewClick(main.get()); }},
      {"plan.pdf", [this] { main->ExportInstructionsClick(main.get()); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path(QString::fromLatin1(c.name));
    const std::string earlier = "the earlier file, which a cancelled save must keep";
    // The old content is plain text, so even a partly written picture or document in its place
    // would show.
    WriteFileAtomically(LocalPath(file), earlier);
    dialogs.progress.clear();
    dialogs.stopAfter = c.stopAfter;
    dialogs.choose(file);
    c.save();
    QCoreApplication::processEvents();
    // The fake refuses the report numbered stopAfter. An equal count means that the save made no
    // further report after that.
    EXPECT_EQ(dialogs.progress.size(), static_cast<std::size_t>(c.stopAfter))
        << "stopped at the cancel";
    EXPECT_EQ(fileContent(file), earlier);
    EXPECT_TRUE(dialogs.messages.empty()) << "a cancel is no error";
  }
  // Hidden files are listed too, so a temporary file with a leading dot would be noticed. p.bmp is
  // the picture that layOut wrote.
  const QStringList left = QDir(path(QString())).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(left, QStringList({"p.bmp", "plan.pdf", "preview.png", "reduced.bmp", "result.bmp",
                               "result.jpg"}))
      << "no temporary file is left behind";
}

}  // namespace
}  // namespace tilemond
