// File > "Export instructions..." and "Save preview...": the documents of the mosaic the result
// window shows, the same bytes the documents library (and so the batch tool) makes of it.
#include <QDir>
#include <QFile>

#include "core/base/error.h"
#include "documents/instructions_pdf.h"
#include "documents/preview.h"
#include "forms_fixture.h"

namespace tilemond {
namespace {

class DocumentCommandsTest : public FormsTest {
 protected:
  // Reduces the picture with Button1 and lays it with Button3; both commands need the laid mosaic.
  // The 5 x 3 patches of two colours give the layout areas larger than one stud.
  void layOut() {
    load(writeBmp(QStringLiteral("plain.bmp"), MakePicture(20, 18, [](int x, int y) {
                    return (x / 5 + y / 3) % 2 ? 0x0000FF : 0xFFFFFF;
                  })));
    click("Button1");
    click("Button3");
  }
  // QDir sorts the names by default, so lists taken before and after a command can be compared
  // directly.
  std::vector<QString> files() const {
    std::vector<QString> names;
    for (const QString& name : QDir(path(QString())).entryList(QDir::Files)) names.push_back(name);
    return names;
  }
};

TEST_F(DocumentCommandsTest, WriteWhatTheDocumentsMakeOfTheMosaicShown) {
  layOut();
  dialogs.choose(path(QStringLiteral("plan.pdf")));
  main->ExportInstructionsClick(main.get());
  EXPECT_EQ(dialogs.requests.back().defaultExt, QStringLiteral("PDF"));
  EXPECT_EQ(dialogs.requests.back().filter, QStringLiteral("PDF (*.pdf)|*.PDF"));

  dialogs.choose(path(QStringLiteral("look.png")));
  main->SavePreviewClick(main.get());
  EXPECT_EQ(dialogs.requests.back().defaultExt, QStringLiteral("PNG"));

  const std::string made = fileContent(path(QStringLiteral("plan.pdf")));
  // The test does not settle which paper the command picks, so the file may match either
  // rendering.
  const std::string a4 =
      RenderInstructions(BuildInstructions(main->workspace(), bild->drawing(), 16), bild->drawing(),
                         Paper::kA4)
          .bytes;
  const std::string letter =
      RenderInstructions(BuildInstructions(main->workspace(), bild->drawing(), 16), bild->drawing(),
                         Paper::kLetter)
          .bytes;
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole PDF files.
  EXPECT_TRUE(made == a4 || made == letter);

  // The expected preview goes through a file too, so the comparison covers the encoded bytes.
  SavePreview(LocalPath(path(QStringLiteral("expected.png"))), bild->drawing(), 16);
  EXPECT_EQ(fileContent(path(QStringLiteral("look.png"))),
            fileContent(path(QStringLiteral("expected.png"))));
}

TEST_F(DocumentCommandsTest, WithoutAMosaicSayWhatIsMissingAndAskForNoFile) {
  // Calling the handler directly lets its Error reach the test. It must come before the file
  // dialog, as the empty request list shows.
  EXPECT_THROW(main->ExportInstructionsClick(main.get()), Error);
  EXPECT_THROW(main->SavePreviewClick(main.get()), Error);
  EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(DocumentCommandsTest, CancelledDialogsWriteNothing) {
  layOut();
  const std::vector<QString> before = files();
  // Each command asks for one file, so each needs its own queued cancel; an unanswered dialog
  // would fail the test.
  dialogs.cancel();
  main->ExportInstructionsClick(main.get());
  dialogs.cancel();
  main->SavePreviewClick(main.get());
  EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace tilemond
