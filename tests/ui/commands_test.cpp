// The commands one by one: what they ask, what they change, and what they leave alone.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

#include "core/base/files.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/brightness.h"
#include "core/colour/reduction.h"
#include "core/export/exports.h"
#include "core/export/ldraw.h"
#include "forms_fixture.h"
#include "imaging/picture_files.h"
#include "tests/support/classic_catalogue.h"
#include "ui/picture_view.h"

namespace tilemond {
namespace {

using CommandsTest = FormsTest;

// Width and height differ, so labels that were swapped would show: Label4 holds the height, 48,
// and Label5 the width, 64.
TEST_F(CommandsTest, LoadShowsThePictureAndItsSize) {
  const Picture picture = MakePicture(64, 48, [](int x, int y) { return MakeColour(x, y, 7); });
  const QString file = writeBmp(QStringLiteral("picture.bmp"), picture);
  load(file);
  EXPECT_EQ(main->SourcePicture(), picture);
  EXPECT_EQ(main->Label6->text(), file);
  EXPECT_EQ(main->Label4->text(), QStringLiteral("48"));
  EXPECT_EQ(main->Label5->text(), QStringLiteral("64"));
  EXPECT_EQ(main->Image15->size(), QSize(64, 48));
  EXPECT_EQ(main->Image2->size(), QSize(64, 48));
  EXPECT_TRUE(dialogs.messages.empty());
  // The recorded request is the one `load` has just caused; the path it chose becomes the proposal
  // only from the next dialog on.
  EXPECT_EQ(dialogs.requests.back().fileName, QString()) << "the first load proposes no name";
  // Answers are queued before the click that opens the dialog, because the click returns only
  // after the dialog has been answered.
  dialogs.cancel();
  click("Button4");
  EXPECT_EQ(dialogs.requests.back().fileName, file) << "the name chosen last is proposed";
}

TEST_F(CommandsTest, LoadTakesJpegFilesWhateverTheCaseOfTheirExtension) {
  for (const char* name : {"photo.jpg", "photo.JPG"}) {
    const QString file = path(QString::fromLatin1(name));
    // The callback fills one row of 20 pixels at a time and ignores the row number, so the picture
    // is plain. JPEG is lossy, so only the size is compared after loading.
    SaveJpeg(LocalPath(file), 20, 10, 90,
             [](std::int64_t, Colour* row) { std::fill(row, row + 20, 0x336699); });
    load(file);
    EXPECT_EQ(main->Label6->text(), file);
    EXPECT_EQ(main->Label4->text(), QStringLiteral("10"));
    EXPECT_EQ(main->Label5->text(), QStringLiteral("20"));
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CommandsTest, RefusedOrUnreadablePicturesChangeNothing) {
  // The picture that each refused load must leave in place; its size, 5 x 4, appears again in the
  // checks of the loop.
  load(writeBmp(QStringLiteral("first.bmp"), Picture(5, 4, 0x123456)));
  const Picture first = main->SourcePicture();
  // The extension is accepted but the content is no bitmap, so this one fails in the reader and
  // not at the check of the extension.
  QFile bad(path(QStringLiteral("text.bmp")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("this is no picture");
  bad.close();

  const char* tooLarge =
      "The height or width of the picture exceeds 999 pixel.\nPlease try a smaller picture.";
  struct Case {
    QString file;
    const char* caption;
    MessageIcon icon;
    const char* text;  // nullptr: the reader's own words
    bool offered;      // the photo road reads it: after the message it is offered, and declined
  };
  // 1000 is one more than the limit, once across and once down. picture.png is not created by this
  // test, yet its message is about the extension, so that check comes before the file is opened.
  const Case cases[] = {
      {writeBmp(QStringLiteral("wide.bmp"), Picture(1000, 1)), "Image too large!",
       MessageIcon::kNone, tooLarge, true},
      {writeBmp(QStringLiteral("tall.bmp"), Picture(1, 1000)), "Image too large!",
       MessageIcon::kNone, tooLarge, true},
      {path(QStringLiteral("picture.png")), "Error", MessageIcon::kNone,
       "Only .BMP odr .JPG files can be loaded", false},
      {path(QStringLiteral("text.bmp")), "Tilemond", MessageIcon::kError, nullptr, false},
      {path(QStringLiteral("missing.bmp")), "Tilemond", MessageIcon::kError, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    // Cleared in each round, so that the counts below belong to this case alone.
    dialogs.messages.clear();
    dialogs.questions.clear();
    // An answer is queued only where a question is expected; the number of questions is checked
    // right after the load.
    if (c.offered) dialogs.yesNoAnswers.push_back(false);
    load(c.file);
    EXPECT_EQ(dialogs.questions.size(), c.offered ? 1u : 0u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption.toStdString(), c.caption);
    EXPECT_EQ(dialogs.messages[0].icon, c.icon);
    EXPECT_FALSE(dialogs.messages[0].text.isEmpty());
    if (c.text) {
      EXPECT_EQ(dialogs.messages[0].text.toStdString(), c.text);
    }
    EXPECT_EQ(main->SourcePicture(), first);
    EXPECT_EQ(main->Image15->size(), QSize(5, 4));
    EXPECT_EQ(main->Label4->text(), QStringLiteral("4"));
    EXPECT_EQ(main->Label6->text(), path(QStringLiteral("first.bmp")));
  }
}

TEST_F(CommandsTest, LargestPictureLoads) {
  // The limit itself is still accepted on both sides; the test above refuses 1000.
  load(writeBmp(QStringLiteral("largest.bmp"), Picture(999, 999, 0x0000FF)));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(main->Label4->text(), QStringLiteral("999"));
}

TEST_F(CommandsTest, BrightnessChangesOnlyTheSourcePicture) {
  const Picture picture = MakePicture(3, 2, [](int x, int) { return MakeColour(250, 100, x); });
  load(writeBmp(QStringLiteral("p.bmp"), picture));
  // Reduces before the brightness changes, so that the last check can show that the reduced
  // picture does not follow the source.
  click("Button1");
  const Picture reduced = main->ReducedPicture();
  click("Button2");
  // Each channel gains 10 and stops at 255: 250 becomes 255, 100 becomes 110 and 0 becomes 10.
  EXPECT_EQ(main->SourcePicture().pixel(0, 0), MakeColour(255, 110, 10));
  click("Button5");
  // The step down starts from the brightened picture, not from the loaded one. The channel cut off
  // at 255 therefore ends at 245 instead of its first value 250, while the other two return to 100
  // and 0.
  EXPECT_EQ(main->SourcePicture().pixel(0, 0), MakeColour(245, 100, 0));
  EXPECT_EQ(main->ReducedPicture(), reduced);
}

TEST_F(CommandsTest, ReductionUsesTheTickedColoursAndEmptiesTheCounts) {
  const Picture picture =
      MakePicture(4, 4, [](int x, int y) { return MakeColour(127, 127, x * y); });
  load(writeBmp(QStringLiteral("p.bmp"), picture));
  click("Button1");
  click("Button3");
  // One text for each cell, 13 colours times 8 types. At least one must be filled now, or the
  // later check for empty labels would prove nothing.
  EXPECT_NE(countLabelTexts(), std::vector<std::string>(104));

  // All heads start ticked, so a click unticks; only colours 4 and 11 stay on.
  for (int c = 0; c < 13; ++c) {
    if (c != 4 && c != 11) box(ColourBoxName(c))->click();
  }
  click("Button1");
  Catalogue catalogue = test::Classic();
  catalogue.Palette[4].Enabled = catalogue.Palette[11].Enabled = 1;
  EXPECT_EQ(main->ReducedPicture(), ReducePicture(catalogue, picture));
  EXPECT_EQ(countLabelTexts(), std::vector<std::string>(104));
  // The palette flags in the workspace follow the heads, so a colour that was unticked before the
  // reduction reads 0 afterwards.
  EXPECT_EQ(main->workspace().Palette[0].Enabled, 0);
  EXPECT_EQ(main->workspace().Palette[11].Enabled, 1);
}

TEST_F(CommandsTest, ReductionWithoutAnyColourIsRefusedAndChangesNothing) {
  load(writeBmp(QStringLiteral("p.bmp"), Picture(3, 3, 0x00FF00)));
  click("Button1");
  click("Button3");
  const Picture reduced = main->ReducedPicture();
  const std::vector<std::string> counts = countLabelTexts();
  // The 13 clicks untick every colour, which leaves the reduction nothing to match with.
  for (int c = 0; c < 13; ++c) box(ColourBoxName(c))->click();
  click("Button1");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tilemond"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::kError);
  EXPECT_EQ(main->ReducedPicture(), reduced);
  // A successful reduction empties the count labels, so the refusal must come before that step for
  // them to keep their texts.
  EXPECT_EQ(countLabelTexts(), counts);
}

TEST_F(CommandsTest, ExportsShareOneSaveDialog) {
  struct Case {
    const char* button;
    const char* defaultExt;
    const char* filter;
    const char* typed;
    const char* written;
  };
  // The typed names have no extension; the dialog's default one is added in capitals, so "parts"
  // is written as "parts.TXT".
  const Case cases[] = {
      {"Button6", "TXT", "Text (*.txt)|*.TXT", "parts", "parts.TXT"},
      {"Button9", "XML", "Bricklink XML (*.xml)|*.XML", "wanted", "wanted.XML"},
      {"Button7", "LDR", "LDraw Image (*.ldr)|*.LDR", "model", "model.LDR"},
  };
  QString proposed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    dialogs.choose(path(QString::fromLatin1(c.typed)));
    click(c.button);
    const FileDialogRequest& request = dialogs.requests.back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExt.toStdString(), c.defaultExt);
    EXPECT_EQ(request.filter.toStdString(), c.filter);
    // The three exports share one remembered name: each proposes the full path written by the one
    // before, and the first proposes nothing. `proposed` is therefore updated only after this
    // comparison.
    EXPECT_EQ(request.fileName, proposed);
    proposed = path(QString::fromLatin1(c.written));
    EXPECT_TRUE(QFile::exists(proposed));
  }
  // Before any layout run: an empty parts list, the bare inventory, an empty model.
  EXPECT_EQ(fileContent(path(QStringLiteral("parts.TXT"))), "");
  EXPECT_EQ(fileContent(path(QStringLiteral("wanted.XML"))), "<INVENTORY>\r\n</INVENTORY>\r\n");
  EXPECT_EQ(fileContent(path(QStringLiteral("model.LDR"))), "");

  // A cancelled dialog touches no file; an existing file is replaced without a question.
  dialogs.cancel();
  click("Button7");
  EXPECT_EQ(fileContent(path(QStringLiteral("model.LDR"))), "");
  // Without a picture the layout still produces the header line. The file can thus be seen to
  // change from empty to the header and a line end when it is replaced.
  click("Button3");
  dialogs.choose(path(QStringLiteral("model.LDR")));
  click("Button7");
  EXPECT_EQ(fileContent(path(QStringLiteral("model.LDR"))), LDrawHeader() + "\r\n");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CommandsTest, FailedWritesAreShownAndLeaveEarlierFiles) {
  // Gives the export a model to write, so that the failure can only come from the target folder.
  click("Button3");
  const QString model = path(QStringLiteral("model.ldr"));
  WriteFileAtomically(LocalPath(model), "earlier");
  // The folders on this path do not exist, so the file cannot be created there.
  dialogs.choose(path(QStringLiteral("no/such/folder/model.ldr")));
  click("Button7");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tilemond"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::kError);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("model.ldr")));
  // The file of the same name in the test's own folder must keep its text, as the failed export
  // had another target.
  EXPECT_EQ(fileContent(model), "earlier");
}

TEST_F(CommandsTest, ParseErrorInACountLabelWritesNoFile) {
  // The parts list takes its numbers from the texts of the count labels, not from the workspace,
  // so a label that is no number stops the export before anything is written.
  label(QStringLiteral("CLabel00"))->setText(QStringLiteral("twelve"));
  dialogs.choose(path(QStringLiteral("parts.txt")));
  click("Button6");
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("parts.txt"))));
}

TEST_F(CommandsTest, SavePictureBeforeAnyReductionSaysSoAndWritesNothing) {
  // The dialog opens even though there is no reduced picture, so an answer must be waiting; the
  // message comes after the choice of a name.
  dialogs.choose(path(QStringLiteral("reduced")));
  click("Button8");
  EXPECT_EQ(dialogs.requests.back().defaultExt, QStringLiteral("BMP"));
  EXPECT_EQ(dialogs.requests.back().filter, QStringLiteral("Bitmap (*.bmp)|*.BMP"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The message names the caption of the button that makes a reduced picture, so a change of that
  // caption also concerns this text.
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Brickcolor ->")));
  // Looks for the name with the default extension added, since that is where a file would have
  // been written.
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("reduced.BMP"))));
}

TEST_F(CommandsTest, CalculateBeforeReductionShowsAnEmptyDrawing) {
  click("Button3");
  EXPECT_TRUE(bild->isVisible());
  // The model consists of the header as its single entry, as no brick was laid.
  EXPECT_EQ(main->workspace().LDrawLines, std::vector<std::string>{LDrawHeader()});
  EXPECT_EQ(countLabelTexts(), std::vector<std::string>(104));
  // Both formats give a zero-byte file for a drawing without pixels.
  for (const char* name : {"empty.bmp", "empty.jpg"}) {
    // The file name decides the format button, and the second button is set to the opposite of the
    // first, so this line has to come first.
    bild->RadioButton1->setChecked(QString::fromLatin1(name).endsWith(QStringLiteral(".bmp")));
    bild->RadioButton2->setChecked(!bild->RadioButton1->isChecked());
    dialogs.choose(path(QString::fromLatin1(name)));
    bild->Button1->click();
    EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(name))));
    EXPECT_EQ(fileContent(path(QString::fromLatin1(name))), "") << name;
  }
}

// The layout run lets events run after each brick type; a command that arrives there must not
// see, or tear, half a run.
class LayoutRunMendTest : public FormsTest {
 protected:
  void SetUp() override {
    // Blocks of 7 x 5 pixels in one colour lie beside areas that change from pixel to pixel. This
    // gives room for large bricks and a need for small ones, so the run goes on well after its
    // first brick type.
    const Picture picture = MakePicture(40, 30, [](int x, int y) {
      return (x / 7 + y / 5) % 3 == 0 ? 0x0000FF : (x + y) % 4 ? 0xFFFFFF : 0x000000;
    });
    load(writeBmp(QStringLiteral("p.bmp"), picture));
    click("Button1");
  }

  // Runs `action` at the `passes`-th time the layout run lets events run: 1 is the start, 2
  // right after the first brick type is laid.
  void atPass(int passes, std::function<void()> action) {
    // A queued call is not run here but when events are next processed, so atPass must be called
    // before the click that starts the run.
    if (passes <= 1) {
      QMetaObject::invokeMethod(main.get(), std::move(action), Qt::QueuedConnection);
      return;
    }
    // Each hop uses up one pass, because a call posted while events are being delivered waits for
    // the next delivery. With passes = 2 the first pass only posts the action and the second runs
    // it. The action is captured by value, as the parameter is gone by then.
    QMetaObject::invokeMethod(
        main.get(), [this, passes, action] { atPass(passes - 1, action); }, Qt::QueuedConnection);
  }
};

TEST_F(LayoutRunMendTest, CommandsArrivingMidRunWaitForItsEnd) {
  std::vector<std::string> modelMidRun;
  // Counted before the run, to show later that the clicks made inside it opened no dialog.
  const std::size_t dialogsBefore = dialogs.requests.size();
  atPass(2, [&] {
    // A copy, since the workspace goes on changing; it records how far the model had grown when
    // the commands came.
    modelMidRun = main->workspace().LDrawLines;
    EXPECT_TRUE(main->gate().running());
    // The answers are used in the order in which the held commands run: Button7 takes model.ldr,
    // Button6 parts.txt and the result window's button result.jpg. Commands held in another order
    // would write to the wrong files.
    dialogs.choose(path(QStringLiteral("model.ldr")));
    dialogs.choose(path(QStringLiteral("parts.txt")));
    dialogs.choose(path(QStringLiteral("result.jpg")));
    main->Button7->click();
    main->Button6->click();
    bild->Button1->click();
    main->Button3->click();  // a second run: held, run after the first
    main->Button3->click();  // asked again while held: not held twice
    main->Button1->click();  // "Brickcolor ->" last: the counts end up empty
    EXPECT_EQ(dialogs.requests.size(), dialogsBefore) << "no dialog opens inside the run";
  });
  click("Button3");
  // Gives work that is still queued two more passes before the results are read.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();

  // More than the header line alone, which shows that the action really arrived in the middle of a
  // run and not at its start.
  ASSERT_GT(modelMidRun.size(), 1u) << "the first type was laid when the commands came";
  EXPECT_FALSE(main->gate().running());
  const Workspace& ws = main->workspace();
  int bricks = 0;
  for (int t = 0; t < 8; ++t) {
    for (int c = 0; c < 13; ++c) bricks += ws.BrickCounts[t][c];
  }
  EXPECT_GT(ws.LDrawLines.size(), modelMidRun.size());
  // One line for the header and one for each brick. If the second run had added to the first one's
  // lines, or cut into them, the sum would not match the counts.
  EXPECT_EQ(ws.LDrawLines.size(), 1u + bricks) << "one whole model, not two torn ones";
  // The file was written after the first run and the workspace holds the second. Both lay the same
  // reduced picture, so the texts must be equal.
  EXPECT_EQ(fileContent(path(QStringLiteral("model.ldr"))), TextFileContent(ws.LDrawLines));
  EXPECT_EQ(fileContent(path(QStringLiteral("parts.txt"))),
            TextFileContent(PartsListLines(ws, CountTextsFromBrickCounts(ws))));
  EXPECT_FALSE(fileContent(path(QStringLiteral("result.jpg"))).empty());
  // The reduction held last empties the labels but leaves BrickCounts and the model, which is why
  // the checks above can still use them.
  EXPECT_EQ(countLabelTexts(), std::vector<std::string>(104));
  EXPECT_TRUE(dialogs.messages.empty());
  // No answer is left over, so each of the three held exports did open its dialog once the run had
  // ended.
  EXPECT_TRUE(dialogs.answers.empty());
}

}  // namespace
}  // namespace tilemond
