// tilemond-screenshots PICTURE OUTDIR: drives the two windows along the whole road of PICTURE
// (load, "Heller", "Brickcolor ->", "Calculate", "Paint Grid", the exports) and writes
// OUTDIR/screenshot-main.png and OUTDIR/screenshot-result.png, then lays it again at 12 pixels
// per stud with "Studs" ticked (OUTDIR/screenshot-studs.png) and with the "tiles" catalogue
// (OUTDIR/screenshot-catalogue.png), opens the stud editor and the adjustments panel
// (OUTDIR/screenshot-editor.png, OUTDIR/screenshot-adjustments.png) and shows the crop and size
// dialog over it (OUTDIR/screenshot-crop.png). The exported files go to a temporary folder. A
// helper of scripts/screenshots, not the program.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextStream>
#include <optional>

#include "imaging/photo.h"
#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/adjustments_panel.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/editor_view.h"
#include "ui/stud_editor.h"
#include "ui/studs_dialog.h"

namespace {

// Answers every file dialog without showing it: the open dialog with the picture, each save
// dialog with a file in a temporary folder. Any message box means the road went wrong.
class ScriptedDialogs : public tilemond::DialogHost {
 public:
  ScriptedDialogs(QString picture, QString folder)
      : picture_(std::move(picture)), folder_(std::move(folder)) {}

  std::optional<QString> chooseFile(QWidget*, const tilemond::FileDialogRequest& request) override {
    if (!request.save) return picture_;
    return folder_ + QStringLiteral("/export");
  }

  void showMessage(QWidget*, const tilemond::MessageRequest& message) override {
    QTextStream(stderr) << message.caption << ": " << message.text << '\n';
    failed = true;
  }

  bool failed = false;

 private:
  QString picture_;
  QString folder_;
};

bool Save(QWidget* window, const QString& path) {
  QApplication::processEvents();
  const bool saved = window->grab().save(path);
  if (!saved) QTextStream(stderr) << "Cannot write " << path << '\n';
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3) {
    QTextStream(stderr) << "Usage: tilemond-screenshots PICTURE OUTDIR\n";
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[2]);
  QTemporaryDir exports;
  // The picture's path as given: the Name label shows it as a user typing it would see it.
  ScriptedDialogs dialogs(QString::fromLocal8Bit(argv[1]), exports.path());
  tilemond::InstallDialogHost(&dialogs);

  tilemond::SetUpApplication();
  tilemond::TMainForm mainForm;
  tilemond::TBildForm bildForm;
  mainForm.show();
  QApplication::processEvents();

  mainForm.Button4->click();
  mainForm.Button2->click();
  mainForm.Button1->click();
  mainForm.TrackBar1->setValue(5);
  bildForm.resize(bildForm.width(), 440);
  mainForm.Button3->click();
  bildForm.CheckBox1->click();
  for (QPushButton* button :
       {mainForm.Button6, mainForm.Button9, mainForm.Button7, mainForm.Button8, bildForm.Button1}) {
    button->click();
  }
  QApplication::processEvents();
  if (dialogs.failed) return 1;

  QDir().mkpath(outDir);
  bool saved = Save(&mainForm, outDir + QStringLiteral("/screenshot-main.png")) &&
               Save(&bildForm, outDir + QStringLiteral("/screenshot-result.png"));
  // The same mosaic at 12 pixels per stud with "Studs" ticked and no grid.
  mainForm.TrackBar1->setValue(12);
  mainForm.Button3->click();
  bildForm.CheckBox1->click();
  bildForm.CheckBoxStuds->click();
  saved = saved && Save(&bildForm, outDir + QStringLiteral("/screenshot-studs.png"));
  // The main window with today's tiles: the matrix scrolls, its heads follow.
  mainForm.findChild<QAction*>(QStringLiteral("CatalogueTilesItem"))->trigger();
  mainForm.Button1->click();
  mainForm.Button3->click();
  saved = saved && !dialogs.failed &&
          Save(&mainForm, outDir + QStringLiteral("/screenshot-catalogue.png"));
  // The stud editor zoomed in on the mosaic, and the adjustments panel with its preview.
  mainForm.findChild<QAction*>(QStringLiteral("CatalogueClassicItem"))->trigger();
  mainForm.Button1->click();
  mainForm.findChild<QAction*>(QStringLiteral("EditStudsItem"))->trigger();
  if (mainForm.StudEditor) {
    mainForm.StudEditor->resize(560, 440);
    mainForm.StudEditor->view()->setZoom(12);
    saved = saved && Save(mainForm.StudEditor, outDir + QStringLiteral("/screenshot-editor.png"));
  }
  mainForm.findChild<QAction*>(QStringLiteral("AdjustmentsItem"))->trigger();
  if (mainForm.AdjustmentsPanel) {
    mainForm.AdjustmentsPanel->Sliders[1]->setValue(30);
    mainForm.AdjustmentsPanel->Sliders[2]->setValue(40);
    saved = saved &&
            Save(mainForm.AdjustmentsPanel, outDir + QStringLiteral("/screenshot-adjustments.png"));
  }
  // The crop and size dialog over the picture, a part of it chosen.
  {
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const tilemond::PhotoSize size = tilemond::ReadPhotoSize(tilemond::LocalPath(picture));
    tilemond::StudsDialog crop(
        &mainForm, picture, size, tilemond::PhotoPreview(picture, size),
        {{32, 0},
         tilemond::PhotoCrop{size.width / 8, size.height / 6, size.width / 2, size.height / 2}});
    crop.show();
    saved = saved && Save(&crop, outDir + QStringLiteral("/screenshot-crop.png"));
  }
  tilemond::InstallDialogHost(nullptr);
  return saved ? 0 : 1;
}
