// The commands of the main window: the road of a picture from loading to the exports.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/catalogue/owned_parts.h"
#include "core/colour/brightness.h"
#include "core/colour/colour_choice.h"
#include "core/export/exports.h"
#include "core/export/owned_wanted.h"
#include "core/layout/fewest_layout.h"
#include "core/layout/layout.h"
#include "core/project/edit_steps.h"
#include "core/project/steps.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"
#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/busy_cursor.h"
#include "ui/drawing_view.h"
#include "ui/fewest_progress.h"
#include "ui/guard.h"
#include "ui/picture_view.h"
#include "ui/save_progress.h"

namespace tilemond {

void TMainForm::Button4Click(QObject* /*Sender*/) {
  if (!OpenPictureDialog1.execute()) return;
  const QString name = OpenPictureDialog1.FileName;
  try {
    LoadPictureFile(name);
  } catch (const PictureRefused& refused) {
    // The refusal is shown first; then what the photo road reads is offered to it.
    ShowCurrentException(this);
    OfferPhoto(name, refused);
  }
}

void TMainForm::LoadPictureFile(const QString& name) {
  // Read once; a refused or unreadable file throws here, before anything has changed.
  ShowSource(LoadPicture(LocalPath(name)), name);
  NotePicture(name, Button4->text(), std::nullopt, std::nullopt);
}

void TMainForm::LoadPhotoClick(QObject* /*Sender*/) {
  if (!OpenPhotoDialog.execute()) return;
  LoadPhotoFile(OpenPhotoDialog.FileName);
}

void TMainForm::LoadPhotoFile(const QString& name) {
  const PhotoSize size = ReadPhotoSize(LocalPath(name));
  const std::optional<PhotoChoice> choice =
      Dialogs().askStuds(this, name, size, {{kDefaultStudWidth, 0}, std::nullopt});
  if (!choice) return;
  LoadPhotoAs(name, *choice);
}

void TMainForm::CropAndSizeClick(QObject* /*Sender*/) {
  if (!photo_) {
    throw Error(
        "\"Crop and size...\" works on a photo loaded with \"Load photo...\": load one first.");
  }
  const QString name = photo_->path;
  const PhotoSize size = ReadPhotoSize(LocalPath(name));
  const std::optional<PhotoChoice> choice = Dialogs().askStuds(this, name, size, photo_->choice);
  if (!choice) return;
  // Another part or size of the same photo: its presses and adjustments stay.
  const ProjectPicture before = project_.picture ? *project_.picture : ProjectPicture{};
  LoadPhotoAs(name, *choice, QStringLiteral("Crop and size..."), &before);
}

void TMainForm::LoadPhotoAs(const QString& name, const PhotoChoice& choice, const QString& step,
                            const ProjectPicture* keep) {
  BusyCursor busy;
  ShowSource(LoadPhoto(LocalPath(name), choice.studs, choice.crop), name);
  photo_ = LoadedPhoto{name, choice};
  NotePicture(name, step, choice.studs, choice.crop, keep);
  if (keep && project_.picture) Image15->setPicture(SourceOf(*project_.picture));
  recentPhotos_.insert(QFileInfo(name).absoluteFilePath(), choice);
  ShowStatus();
  busy.end();
}

void TMainForm::ShowSource(Picture picture, const QString& name) {
  const int width = picture.width();
  const int height = picture.height();
  Image15->setPicture(std::move(picture));
  Image15->resize(width, height);
  Image2->resize(width, height);
  Label6->setText(name);
  Label4->setText(QString::number(height));
  Label5->setText(QString::number(width));
  for (QLabel* label : {Label6, Label4, Label5}) label->adjustSize();
  const QString absolute = QFileInfo(name).absoluteFilePath();
  // Loaded one pixel a stud until the photo road says otherwise.
  photo_.reset();
  recentPhotos_.remove(absolute);
  recentPictures_.add(absolute);
  ShowStatus();
}

void TMainForm::ScrollBox1DblClick(QObject* /*Sender*/) { Button4Click(this); }

void TMainForm::Image15DblClick(QObject* /*Sender*/) { Button4Click(this); }

void TMainForm::Brighten(int step, const QString& name) {
  BusyCursor busy;
  Image15->changePicture([step](Picture& picture) { ShiftPictureBrightness(picture, step); });
  // A press on no picture changes nothing of the work.
  if (project_.picture) {
    TakeStep(PressStep(name.toStdString(), step));
    // The adjustments follow the presses: pressed on the adjusted picture, it would differ.
    if (!project_.picture->adjustments.none()) Image15->setPicture(SourceOf(*project_.picture));
  }
  busy.end();
}

void TMainForm::Button2Click(QObject* /*Sender*/) { Brighten(kBrightenStep, Button2->text()); }

void TMainForm::Button5Click(QObject* /*Sender*/) { Brighten(kDarkenStep, Button5->text()); }

void TMainForm::Button1Click(QObject* /*Sender*/) {
  BusyCursor busy;
  for (int c = 0; c < ws_.ColourCount; ++c) {
    HeaderBoxes[c] = FindCheckBox(ColourBoxName(c));
    ws_.Palette[c].Enabled = HeaderBoxes[c]->isChecked() ? 1 : 0;
  }
  // A project opened without its picture keeps its mosaic until the picture is loaded again.
  if (project_.picture && !project_.picture->pixels) {
    throw Error("The picture \"" + project_.picture->path +
                "\" of this project is missing or has changed: \"Brickcolor ->\" needs it. "
                "Load it again with \"Load...\" to reduce it.");
  }
  // With no colour ticked this throws, and the reduced picture and the labels stay as they are;
  // so does it when the owned parts cannot cover the picture, before any work.
  Picture reduced = ReducedByChoice();
  if (project_.picture) {
    // The project's stud edits, over the new reduction; edits made on a mosaic of another
    // size (another picture) belong to none of its studs and go in the same step.
    Mosaic mosaic = MosaicOf(reduced, ws_);
    const bool sameSize = project_.mosaic && project_.mosaic->width == mosaic.width &&
                          project_.mosaic->height == mosaic.height;
    if (!project_.edits.empty() && !sameSize) {
      TakeStep(ClearEditsStep(Button1->text().toStdString(), project_, mosaic));
    } else {
      if (!project_.edits.empty()) {
        ApplyEdits(mosaic, project_.edits, ws_);
        reduced = PictureOf(mosaic, ws_);
      }
      TakeStep(MosaicStep(Button1->text().toStdString(), project_.mosaic, mosaic));
    }
  }
  Image2->setPicture(std::move(reduced));
  ShowEditors();
  reduced_ = true;
  brickTotal_.reset();
  ShowStatus();
  ClearCountLabels();
  busy.end();
}

void TMainForm::Button3Click(QObject* /*Sender*/) {
  CommandGate::Hold hold(gate_);
  BusyCursor busy;

  // Everything the run takes from the controls is read before the first brick type lets
  // events run, so what the user changes meanwhile counts from the next run on.
  const MatrixTicks ticks = TicksOfMatrix();
  const Picture& reduced = ReducedPicture();
  const std::int32_t studSize = TrackBar1->value();
  // Round parts are drawn on the backing; a catalogue of them without one is refused here,
  // before anything of the run has changed.
  const std::optional<Colour> backing =
      IsRoundCatalogue(ws_) ? RoundBackingOf(ws_, BackingIndex()) : std::nullopt;

  BildForm->PrepareForRun(studSize, reduced.width(), reduced.height());
  FillAllowedMatrix(ws_, ticks);
  // After every type the drawing is repainted and events run, so the bricks appear type by type.
  // Only the bricks of the type just laid are new on the screen.
  std::size_t shown = 0;
  const TypeLaidCallback repaint = [&shown](std::int32_t /*type*/) {
    BildForm->Image1->showBricksFrom(shown);
    shown = BildForm->drawing().bricks().size();
    QCoreApplication::processEvents();
  };
  BildForm->drawing().setRoundBacking(backing);
  if (layoutStrategy_ == LayoutStrategy::kFewest) {
    searchCancelled_ = LayFewestWithProgress(this, ws_, reduced, studSize, BildForm->drawing(),
                                             repaint, exactSolver_);
  } else {
    searchCancelled_ = false;
    LayBricks(ws_, reduced, studSize, BildForm->drawing(), repaint);
  }

  const CountTexts texts = CountTextsFromBrickCounts(ws_);
  ForEachCountLabel([this, &texts](int c, int t) {
    CurrentLabel->setText(QString::fromStdString(texts[c][t]));
    CurrentLabel->adjustSize();
  });
  brickTotal_ = std::int64_t{0};
  for (int c = 0; c < ws_.ColourCount; ++c) {
    for (int t = 0; t < ws_.BrickTypeCount; ++t) *brickTotal_ += ws_.BrickCounts[t][c];
  }
  ShowStatus();
  if (BildForm->CheckBox1->isChecked()) BildForm->PaintGrid();

  // The run is whole from here on: commands held meanwhile may go.
  hold.release();
  busy.end();
}

void TMainForm::ExportTextFile(const QString& defaultExt, const QString& filter, bool wantedList) {
  SaveDialog1.DefaultExt = defaultExt;
  SaveDialog1.Filter = filter;
  if (!SaveDialog1.execute()) return;
  // The counts as the matrix shows them, not BrickCounts.
  CountTexts texts;
  ForEachCountLabel(
      [this, &texts](int c, int t) { texts[c][t] = CurrentLabel->text().toStdString(); });
  const std::optional<BaseplateLot> plates = LaidBaseplates();
  std::vector<std::string> lines;
  if (!wantedList) {
    lines = PartsListOf(ws_, texts, plates);
  } else if (project_.owned) {
    const OwnedParts owned = MatchOwnedParts(ws_, project_.owned->lots);
    lines = WantedListOf(ws_, texts, wantedQuantity_, &owned, plates);
  } else {
    lines = WantedListOf(ws_, texts, wantedQuantity_, nullptr, plates);
  }
  WriteTextFile(LocalPath(SaveDialog1.FileName), lines);
}

void TMainForm::Button6Click(QObject* /*Sender*/) {
  ExportTextFile(QStringLiteral("TXT"), QStringLiteral("Text (*.txt)|*.TXT"), false);
}

void TMainForm::Button9Click(QObject* /*Sender*/) {
  ExportTextFile(QStringLiteral("XML"), QStringLiteral("Bricklink XML (*.xml)|*.XML"), true);
}

void TMainForm::Button7Click(QObject* /*Sender*/) {
  SaveDialog1.DefaultExt = QStringLiteral("LDR");
  SaveDialog1.Filter = QStringLiteral("LDraw Image (*.ldr)|*.LDR");
  if (!SaveDialog1.execute()) return;
  WriteTextFile(LocalPath(SaveDialog1.FileName), ws_.LDrawLines);
}

void TMainForm::Button8Click(QObject* /*Sender*/) {
  SavePictureDialog1.DefaultExt = QStringLiteral("BMP");
  SavePictureDialog1.Filter = QStringLiteral("Bitmap (*.bmp)|*.BMP");
  if (!SavePictureDialog1.execute()) return;
  // Choosing a file and getting none without a word would read as success.
  if (!reduced_) {
    throw Error("There is no reduced picture to save yet: press \"Brickcolor ->\" first.");
  }
  const QString file = SavePictureDialog1.FileName;
  const Picture& picture = ReducedPicture();
  const RowSource rows = [&picture](std::int64_t y, Colour* row) {
    const Colour* from = picture.row(static_cast<int>(y));
    std::copy(from, from + picture.width(), row);
  };
  SaveWithProgress(this, file, picture.height(), rows, [&](const RowSource& reported) {
    SaveBmp(LocalPath(file), picture.width(), picture.height(), reported);
  });
}

}  // namespace tilemond
