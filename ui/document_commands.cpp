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

}  // namespace

void TMainForm::ExportInstructionsClick(QObject* /*Sender*/) {
  const ResultDrawing& drawing = LaidDrawing();
  SaveInstructionsDialog.DefaultExt = QStringLiteral("PDF");
  SaveInstructionsDialog.Filter = QStringLiteral("PDF (*.pdf)|*.PDF");
  if (!SaveInstructionsDialog.execute()) return;
  const QString file = SaveInstructionsDialog.FileName;
  SaveCountingSteps(this, file, [&](const StepCounter& count) {
    SaveInstructions(LocalPath(file), ws_, drawing, project_.choices.sectionSide,
                     project_.choices.paper, count);
  });
}

void TMainForm::SavePreviewClick(QObject* /*Sender*/) {
  const ResultDrawing& drawing = LaidDrawing();
  SavePreviewDialog.DefaultExt = QStringLiteral("PNG");
  SavePreviewDialog.Filter = QStringLiteral("PNG (*.png)|*.PNG");
  if (!SavePreviewDialog.execute()) return;
  const QString file = SavePreviewDialog.FileName;
  SaveWithProgress(this, file, [&](const RowWrapper& wrap) {
    SavePreview(LocalPath(file), drawing, project_.choices.previewStud, wrap);
  });
}

}  // namespace tilemond
