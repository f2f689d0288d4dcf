// The commands that make documents of the mosaic the result window shows: the building
// instructions and the preview picture.
#include <QLocale>

#include "core/base/error.h"
#include "documents/instructions_pdf.h"
#include "documents/preview.h"
#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/save_progress.h"

namespace tilemond {

namespace {

// The drawing of the last layout run. Throws Error while there is none to make a document of.
const ResultDrawing& LaidDrawing() {
  if (!BildForm || BildForm->drawing().widthStuds() == 0 ||
      BildForm->drawing().heightStuds() == 0) {
    throw Error("There is no mosaic yet: press \"Calculate\" first.");
  }
  return BildForm->drawing();
}

// Letter where the user's locale measures in inches the American way, A4 everywhere else.
Paper LocalPaper() {
  return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? Paper::kLetter : Paper::kA4;
}

}  // namespace

void TMainForm::ExportInstructionsClick(QObject* /*Sender*/) {
  const ResultDrawing& drawing = LaidDrawing();
  SaveInstructionsDialog.DefaultExt = QStringLiteral("PDF");
  SaveInstructionsDialog.Filter = QStringLiteral("PDF (*.pdf)|*.PDF");
  if (!SaveInstructionsDialog.execute()) return;
  const QString file = SaveInstructionsDialog.FileName;
  SaveCountingSteps(this, file, [&](const StepCounter& count) {
    SaveInstructions(LocalPath(file), ws_, drawing, kDefaultSectionSide, LocalPaper(), count);
  });
}

void TMainForm::SavePreviewClick(QObject* /*Sender*/) {
  const ResultDrawing& drawing = LaidDrawing();
  SavePreviewDialog.DefaultExt = QStringLiteral("PNG");
  SavePreviewDialog.Filter = QStringLiteral("PNG (*.png)|*.PNG");
  if (!SavePreviewDialog.execute()) return;
  const QString file = SavePreviewDialog.FileName;
  SaveWithProgress(this, file, [&](const RowWrapper& wrap) {
    SavePreview(LocalPath(file), drawing, kDefaultPreviewStud, wrap);
  });
}

}  // namespace tilemond
