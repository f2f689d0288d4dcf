// The main window's side of the project value: the choices read from the controls, the steps
// of the commands, undo and redo, and the project shown in the controls again.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>

#include "core/base/error.h"
#include "core/project/sha256.h"
#include "core/project/steps.h"
#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/picture_view.h"
#include "ui/up_down.h"

namespace tilemond {

namespace {

// Sets `flag` for the lifetime of the object.
class Raised {
 public:
  // Remembers the earlier value instead of assuming false, so a nested Raised leaves the flag up
  // for the outer one. The destructor also restores it when an exception leaves the scope.
  explicit Raised(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Raised() { flag_ = was_; }
  // A copy would put the flag back a second time, at the end of its own life.
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// A missing item is skipped. setChecked does not emit triggered, which AddCommand listens to, so
// marking an item does not run its command.
void Check(QObject* window, const char* item, bool on) {
  if (auto* action = window->findChild<QAction*>(QString::fromLatin1(item))) {
    action->setChecked(on);
  }
}

}  // namespace

// Starts from the project's own choices, so what is not read here, such as the paper and the
// backing, carries over. The same holds for grid, format and quality while BildForm does not
// exist.
ProjectChoices TMainForm::ChoicesFromControls() const {
  ProjectChoices choices = project_.choices;
  for (int c = 0; c < ws_.ColourCount; ++c) choices.colours[c] = HeaderBoxes[c]->isChecked();
  choices.ticks = TicksOfMatrix();
  choices.colourChoice = colourChoice_;
  choices.layout = layoutStrategy_;
  choices.studSize = TrackBar1->value();
  choices.wantedQuantity = wantedQuantity_;
  if (BildForm) {
    choices.grid = {BildForm->CheckBox1->isChecked(), BildForm->UpDownX->position(),
                    BildForm->UpDownY->position()};
    choices.format = BildForm->RadioButton1->isChecked() ? ResultFormat::kBmp : ResultFormat::kJpg;
    choices.quality = BildForm->TrackBar1->value();
  }
  return choices;
}

// The paper is set before the controls are read, since ChoicesFromControls copies it from
// project_. The finished value is kept in startProject_, to which NewProject returns.
void TMainForm::StartProject() {
  project_ = Project();
  project_.choices.paper = LocalPaper();
  project_.choices = ChoicesFromControls();
  project_.catalogue = shownCatalogue_;
  startProject_ = project_;
  undo_.clear();
  projectPath_.clear();
  ShowProjectState();
}

// For changes the controls already show: the step is applied to the project, and just the menu
// items, backing mark and title are refreshed. Where the controls must still follow the project,
// use DoStep.
void TMainForm::TakeStep(std::unique_ptr<ProjectStep> step) {
  undo_.apply(project_, std::move(step));
  ShowProjectState();
}

void TMainForm::DoStep(std::unique_ptr<ProjectStep> step) {
  undo_.apply(project_, std::move(step));
  ShowProject();
}

void TMainForm::NoteChoices(const QString& name) {
  // While ShowProject sets the controls, their signals may lead here; without this check, showing
  // an undone step could record a new one. Empty HeaderBoxes means there is no matrix to read yet.
  if (showing_ || HeaderBoxes.empty()) return;
  ProjectChoices after = ChoicesFromControls();
  if (after == project_.choices) return;
  TakeStep(ChoicesStep(name.toStdString(), project_.choices, std::move(after)));
}

// Call it once the picture is in the view, because the pixels are taken from SourcePicture and not
// read from the file again. With `keep`, the brightness and adjustments of that picture carry
// over; without it they start at their defaults.
void TMainForm::NotePicture(const QString& name, const QString& step,
                            std::optional<StudCount> studs, std::optional<PhotoCrop> crop,
                            const ProjectPicture* keep) {
  ProjectPicture picture;
  picture.path = LocalPath(QFileInfo(name).absoluteFilePath());
  picture.sha256 = FileSha256(LocalPath(name));
  picture.studs = studs;
  picture.crop = crop;
  // Shared and const, so copies of the picture's record hold the same pixels instead of
  // duplicating them.
  picture.pixels = std::make_shared<const Picture>(SourcePicture());
  if (keep) {
    picture.brightness = keep->brightness;
    picture.adjustments = keep->adjustments;
  }
  TakeStep(PictureStep(step.toStdString(), project_.picture, std::move(picture)));
}

// Expects the controls to show the new catalogue already, while project_ still holds the old one
// as the step's "before". Hand edits and mosaic are dropped with the old catalogue; picture and
// owned parts stay.
void TMainForm::NoteCatalogue(const ProjectCatalogue& choice, const QString& name) {
  if (showing_) return;
  Project after = project_;
  after.catalogue = choice;
  after.choices = ChoicesFromControls();
  after.edits.clear();
  after.mosaic.reset();
  // The backing is a colour of the old catalogue; the new one starts on its Black.
  after.choices.backing.reset();
  // Recorded so that the next ShowProject does not take the catalogue for a changed one and
  // rebuild it.
  shownCatalogue_ = choice;
  TakeStep(CatalogueStep(name.toStdString(), project_, after));
}

void TMainForm::Undo() {
  if (!undo_.canUndo()) return;
  undo_.undo(project_);
  ShowProject();
}

void TMainForm::Redo() {
  if (!undo_.canRedo()) return;
  undo_.redo(project_);
  ShowProject();
}

// Brings the window in line with project_, whatever changed it. The catalogue comes first, because
// the mosaic's colours and the loops over the matrix depend on ws_.
void TMainForm::ShowProject() {
  Raised showing(showing_);
  if (!(project_.catalogue == shownCatalogue_)) {
    UseCatalogue(CatalogueOf(project_.catalogue));
    shownCatalogue_ = project_.catalogue;
    builtInCatalogue_ = project_.catalogue.builtIn;
    if (builtInCatalogue_.empty()) {
      catalogueFile_ = QString::fromStdString(project_.catalogue.fileName);
    }
    MarkCatalogue();
  }
  const Picture source = project_.picture ? SourceOf(*project_.picture) : Picture();
  if (!(source == SourcePicture())) Image15->setPicture(source);
  if (source.empty()) {
    Image15->resize(105, 105);
  } else {
    Image15->resize(source.width(), source.height());
  }
  // A project can name a picture whose pixels were not loaded, as when OpenProjectFile finds the
  // file missing or changed. Its path is then shown, with "-" for both sizes.
  const bool known = project_.picture && !source.empty();
  Label6->setText(project_.picture ? QString::fromStdString(project_.picture->path)
                                   : QStringLiteral("-"));
  Label4->setText(known ? QString::number(source.height()) : QStringLiteral("-"));
  Label5->setText(known ? QString::number(source.width()) : QStringLiteral("-"));
  for (QLabel* label : {Label6, Label4, Label5}) label->adjustSize();
  photo_.reset();
  if (project_.picture && project_.picture->studs) {
    photo_ = LoadedPhoto{QString::fromStdString(project_.picture->path),
                         {*project_.picture->studs, project_.picture->crop}};
  }

  if (project_.mosaic) {
    Image2->setPicture(PictureOf(*project_.mosaic, ws_));
    Image2->resize(project_.mosaic->width, project_.mosaic->height);
  } else {
    Image2->setPicture(Picture());
    // Without a mosaic the result view takes the source view's size, so Image15 must be resized
    // before this.
    Image2->resize(Image15->size());
  }
  reduced_ = project_.mosaic.has_value();
  ShowProjectChoices();
  MarkOwnedParts();
  ShowProjectState();
  ShowEditors();
}

// Headers and rows go before the cells, since their click handlers change the cells. setChecked
// does not emit clicked, so those handlers are called directly, and just for boxes that differ.
void TMainForm::ShowProjectChoices() {
  const ProjectChoices& choices = project_.choices;
  const int types = ws_.BrickTypeCount;
  // A header box that changes shows or hides its cells as a click on it does.
  for (int c = 0; c < ws_.ColourCount; ++c) {
    if (HeaderBoxes[c]->isChecked() == choices.colours[c]) continue;
    HeaderBoxes[c]->setChecked(choices.colours[c]);
    ColourBoxClick(HeaderBoxes[c]);
  }
  for (int t = 0; t < types; ++t) {
    QCheckBox* row = HeaderBoxes[RowBoxSlot(t)];
    if (row->isChecked() == choices.ticks.row[t]) continue;
    row->setChecked(choices.ticks.row[t]);
    BrickBoxClick(row);
  }
  for (int c = 0; c < ws_.ColourCount; ++c) {
    for (int t = 0; t < types; ++t) {
      QCheckBox* cell = FindCheckBox(CellBoxName(c, t, types));
      // Disabled cells are left as they are.
      if (cell->isEnabled()) cell->setChecked(choices.ticks.cell[c][t]);
    }
  }
  TrackBar1->setValue(choices.studSize);
  colourChoice_ = choices.colourChoice;
  Check(this, "MatchRgbItem", colourChoice_.matching == Matching::kRgb);
  Check(this, "MatchPerceptualItem", colourChoice_.matching == Matching::kPerceptual);
  Check(this, "DitherItem", colourChoice_.dithering == Dithering::kFloydSteinberg);
  layoutStrategy_ = choices.layout;
  Check(this, "FewestBricksItem", layoutStrategy_ == LayoutStrategy::kFewest);
  wantedQuantity_ = choices.wantedQuantity;
  Check(this, "WantedQuantityItem", wantedQuantity_ == WantedQuantity::kMinQty);
  if (!BildForm) return;
  TBildForm& bild = *BildForm;
  bild.TrackBar1->setValue(choices.quality);
  if (choices.format == ResultFormat::kBmp) {
    bild.RadioButton1->setChecked(true);
  } else {
    // Checks the other button because Qt does not let the checked one of an exclusive group be
    // unchecked directly.
    bild.RadioButton2->setChecked(true);
  }
  if (bild.UpDownX->position() != choices.grid.stepX) {
    bild.UpDownX->setPosition(choices.grid.stepX);
    bild.UpDownXClick(bild.UpDownX);
  }
  if (bild.UpDownY->position() != choices.grid.stepY) {
    bild.UpDownY->setPosition(choices.grid.stepY);
    bild.UpDownYClick(bild.UpDownY);
  }
  bild.CheckBox1->setChecked(choices.grid.on);
}

void TMainForm::BuildEditMenu() {
  QMenu* edit = Menu(QStringLiteral("&Edit"));
  // Held: an undone catalogue rebuilds the matrix a layout run reads.
  undoItem_ = AddCommand(
      edit, QStringLiteral("Undo"), [this] { Undo(); }, true, QKeySequence::Undo);
  undoItem_->setObjectName(QStringLiteral("UndoItem"));
  redoItem_ = AddCommand(
      edit, QStringLiteral("Redo"), [this] { Redo(); }, true);
  redoItem_->setObjectName(QStringLiteral("RedoItem"));
  redoItem_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

void TMainForm::ShowProjectState() {
  // Null until BuildEditMenu has run; redoItem_ is made in the same method, so one check serves
  // both.
  if (undoItem_) {
    const QString undo = QString::fromStdString(undo_.undoName());
    const QString redo = QString::fromStdString(undo_.redoName());
    QString undoText = undo.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + undo;
    QString redoText = redo.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + redo;
    // A single "&" in a step's name would become a mnemonic: "Undo A & B" is set as "Undo A && B".
    undoItem_->setText(undoText.replace(QLatin1Char('&'), QStringLiteral("&&")));
    redoItem_->setText(redoText.replace(QLatin1Char('&'), QStringLiteral("&&")));
    undoItem_->setEnabled(undo_.canUndo());
    redoItem_->setEnabled(undo_.canRedo());
  }
  MarkBacking();
  const QString caption = QStringLiteral("Tilemond 1.40");
  if (projectPath_.isEmpty()) {
    setWindowTitle(caption);
    return;
  }
  // A changed project reads like "house.tilemond* - Tilemond 1.40". Without a project file the
  // title is the bare caption, even when there are changes.
  setWindowTitle(QFileInfo(projectPath_).fileName() +
                 (undo_.modified() ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") +
                 caption);
}

}  // namespace tilemond
