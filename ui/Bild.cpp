/*
 * Shows the result of a layout run in a scrolling window, lays a grid over it on request and saves
 * it as BMP or JPEG. The picture lives in drawing_, which both views point to and which the save
 * code renders row by row, so changing the grid or size there reaches screen and file alike. A run
 * enters through PrepareForRun, which must reset drawing_ before the views are sized from it. User
 * changes go through handlers bound under Guard, most of which also report a named step to the
 * main window.
 */
#include "ui/Bild.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/size_limits.h"
#include "imaging/picture_files.h"
#include "ui/Unit1.h"
#include "ui/controls.h"
#include "ui/drawing_view.h"
#include "ui/group_box.h"
#include "ui/guard.h"
#include "ui/save_progress.h"
#include "ui/up_down.h"
#include "ui/window_places.h"

namespace tilemond {

// Points to the window constructed last, and is null before the first one exists and after that
// one is destroyed.
TBildForm* BildForm = nullptr;

namespace {

// Top left corner of Image1 inside client_. SizePictures adds the same two values to the picture's
// size, so the scroll range stays right only while both uses share them.
constexpr int kImageLeft = 8;
constexpr int kImageTop = 72;

// A disabled edit serves as a readout: the user can't type in it, and the handlers write the
// current value into it.
QLineEdit* MakeDisplay(QWidget* parent, const char* name, int left, int top, int width,
                       int height) {
  auto* edit = Make<QLineEdit>(parent, name, left, top, width, height);
  edit->setEnabled(false);
  return edit;
}

// Both grid steppers share one range and start value. The height of 16 lets the X stepper at top
// 16 end exactly where the Y stepper at top 32 begins.
UpDown* MakeUpDown(QWidget* parent, const char* name, int left, int top) {
  auto* upDown = Make<UpDown>(parent, name, left, top, 33, 16);
  upDown->setRange(kGridStep.low, kGridStep.high);
  upDown->setPosition(kGridStep.initial);
  return upDown;
}

}  // namespace

// The order matters. Ranges and start values are set while nothing is connected yet, so they run
// no handler and note no step. For the same reason the readouts are still empty after binding, and
// FormCreate has to fill them.
TBildForm::TBildForm(QWidget* parent) : QWidget(parent), SavePictureDialog1(this) {
  BildForm = this;
  CreateDesignedControls();
  BindHandlers();
  FormCreate(this);
}

TBildForm::~TBildForm() {
  // The test keeps the pointer of a newer window intact when an older one is destroyed after it.
  if (BildForm == this) BildForm = nullptr;
}

void TBildForm::CreateDesignedControls() {
  setObjectName(QStringLiteral("BildForm"));
  setWindowTitle(QStringLiteral("Ergebnis"));
  // Closing the result window only hides it; the program ends with the main window.
  setAttribute(Qt::WA_QuitOnClose, false);
  move(393, 210);
  resize(531, 385);

  // The whole form scrolls when the drawing is larger than the window.
  Scroller = new QScrollArea(this);
  Scroller->setObjectName(QStringLiteral("Scroller"));
  Scroller->setFrameShape(QFrame::NoFrame);
  Scroller->setWidgetResizable(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Scroller);
  // Made without a parent because setWidget below hands it to the scroll area, which then owns and
  // deletes it.
  client_ = new QWidget;
  client_->setObjectName(QStringLiteral("Client"));
  Scroller->setWidget(client_);

  Image1 = Make<DrawingView>(client_, "Image1", kImageLeft, kImageTop, 497, 281);
  Image1->setDrawing(&drawing_, true);
  Image2 = Make<DrawingView>(client_, "Image2", 22, 88, 497, 281);
  Image2->setDrawing(&drawing_, false);
  Image2->hide();

  GroupBox1 = Make<GroupBox>(client_, "GroupBox1", 8, 8, 497, 57);
  GroupBox1->setTitle(QStringLiteral("Export"));
  Label1 = MakeLabel(GroupBox1, "Label1", "Compression:", 72, 8);
  RadioButton1 = MakeCaptioned<QRadioButton>(GroupBox1, "RadioButton1", "Bitmap ", 8, 16, 57, 17);
  RadioButton2 = MakeCaptioned<QRadioButton>(GroupBox1, "RadioButton2", "JPG", 8, 32, 57, 17);
  // JPG is the starting choice, and it agrees with the compression label and slider being enabled
  // from the start, so RadioButton2Click need not run here.
  RadioButton2->setChecked(true);
  Button1 = MakeCaptioned<QPushButton>(GroupBox1, "Button1", "Save...", 208, 24, 75, 25);
  TrackBar1 = Make<QSlider>(GroupBox1, "TrackBar1", 64, 24, 105, 25);
  TrackBar1->setOrientation(Qt::Horizontal);
  TrackBar1->setRange(kJpegQuality.low, kJpegQuality.high);
  TrackBar1->setValue(kJpegQuality.initial);
  TrackBar1->setTickInterval(10);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  Edit1 = MakeDisplay(GroupBox1, "Edit1", 176, 24, 25, 21);
  UpDownX = MakeUpDown(GroupBox1, "UpDownX", 456, 16);
  Edit2 = MakeDisplay(GroupBox1, "Edit2", 408, 16, 41, 21);
  Edit3 = MakeDisplay(GroupBox1, "Edit3", 408, 32, 41, 21);
  UpDownY = MakeUpDown(GroupBox1, "UpDownY", 456, 32);
  CheckBox1 = MakeCaptioned<QCheckBox>(GroupBox1, "CheckBox1", "Paint Grid", 304, 24, 73, 17);
  // Above "Paint Grid", where the box has room; not in the designed tab chain.
  CheckBoxStuds = MakeCaptioned<QCheckBox>(GroupBox1, "CheckBoxStuds", "Studs", 304, 8, 73, 16);
  Label2 = MakeLabel(GroupBox1, "Label2", "X:", 392, 16);
  Label3 = MakeLabel(GroupBox1, "Label3", "Y:", 392, 32);

  // Tab order is set pair by pair, each control after the one before it: ten entries make nine
  // calls. A control added to the window joins the chain only if it is listed here.
  const QWidget* chain[] = {RadioButton1, RadioButton2, Button1, TrackBar1, Edit1,
                            UpDownX,      Edit2,        Edit3,   UpDownY,   CheckBox1};
  for (std::size_t i = 1; i < std::size(chain); ++i) {
    setTabOrder(const_cast<QWidget*>(chain[i - 1]), const_cast<QWidget*>(chain[i]));
  }
  SizePictures(497, 281);
}

void TBildForm::BindHandlers() {
  // The grid and export choices are the work's: each change is noted as a step under `step`.
  const auto note = [](const char* step) {
    if (MainForm && step) MainForm->NoteChoices(QString::fromLatin1(step));
  };
  // The handler runs before the note, so a handler that throws leaves no step behind. The step
  // text is kept as a bare pointer, which is fine for string literals but not for a temporary
  // buffer.
  const auto bind = [this, note](auto* sender, auto signal, void (TBildForm::*handler)(QObject*),
                                 const char* step) {
    connect(sender, signal, this, [this, sender, handler, note, step] {
      Guard(this, [&] {
        (this->*handler)(sender);
        note(step);
      });
    });
  };
  bind(TrackBar1, &QSlider::valueChanged, &TBildForm::TrackBar1Change, "Compression");
  bind(UpDownX, &UpDown::clicked, &TBildForm::UpDownXClick, "Grid X");
  bind(UpDownY, &UpDown::clicked, &TBildForm::UpDownYClick, "Grid Y");
  bind(CheckBox1, &QCheckBox::toggled, &TBildForm::CheckBox1Click, "Paint Grid");
  // A null step makes `note` do nothing: showing studs changes the view and is not recorded as a
  // choice of the work.
  bind(CheckBoxStuds, &QCheckBox::toggled, &TBildForm::CheckBoxStudsClick, nullptr);
  // Switching the format toggles both radio buttons, one off and one on. Reacting just to the one
  // going on gives a single handler call and a single step per switch.
  connect(RadioButton1, &QRadioButton::toggled, this, [this, note](bool on) {
    if (on)
      Guard(this, [&] {
        RadioButton1Click(RadioButton1);
        note("Bitmap");
      });
  });
  connect(RadioButton2, &QRadioButton::toggled, this, [this, note](bool on) {
    if (on)
      Guard(this, [&] {
        RadioButton2Click(RadioButton2);
        note("JPG");
      });
  });
  // "Save..." reads the drawing, so it waits while a layout run is still laying it.
  connect(Button1, &QPushButton::clicked, this, [this] {
    // Without a main window there is no gate to wait at, so the command runs at once.
    auto command = [this] { Guard(this, [this] { Button1Click(Button1); }); };
    if (MainForm) {
      MainForm->gate().run(QStringLiteral("BildForm.Button1"), this, command);
    } else {
      command();
    }
  });
}

void TBildForm::FormCreate(QObject* /*Sender*/) {
  Edit1->setText(QString::number(TrackBar1->value()));
  Edit2->setText(QString::number(UpDownX->position()));
  Edit3->setText(QString::number(UpDownY->position()));
}

void TBildForm::TrackBar1Change(QObject* /*Sender*/) {
  Edit1->setText(QString::number(TrackBar1->value()));
}

void TBildForm::RadioButton1Click(QObject* /*Sender*/) {
  Label1->setEnabled(false);
  TrackBar1->setEnabled(false);
}

void TBildForm::RadioButton2Click(QObject* /*Sender*/) {
  Label1->setEnabled(true);
  TrackBar1->setEnabled(true);
}

// The readout follows each click, but the drawing changes only while the grid is shown. Otherwise
// the new step takes effect at the next tick of CheckBox1, since PaintGrid reads the positions
// afresh.
void TBildForm::UpDownXClick(QObject* /*Sender*/) {
  Edit2->setText(QString::number(UpDownX->position()));
  if (CheckBox1->isChecked()) {
    ShowCleanCopy();
    PaintGrid();
  }
}

void TBildForm::UpDownYClick(QObject* /*Sender*/) {
  Edit3->setText(QString::number(UpDownY->position()));
  if (CheckBox1->isChecked()) {
    ShowCleanCopy();
    PaintGrid();
  }
}

void TBildForm::CheckBox1Click(QObject* /*Sender*/) {
  if (CheckBox1->isChecked()) {
    PaintGrid();
  } else {
    ShowCleanCopy();
  }
}

void TBildForm::CheckBoxStudsClick(QObject* /*Sender*/) {
  Image1->setStuds(CheckBoxStuds->isChecked());
}

// Takes both steps from the steppers, whichever of them changed, and turns the grid on without
// looking at CheckBox1; that test is up to the caller.
void TBildForm::PaintGrid() {
  drawing_.setGrid({true, UpDownX->position(), UpDownY->position()});
  Image1->update();
}

// Only the `on` flag is cleared; the steps in the drawing keep their last values.
void TBildForm::ShowCleanCopy() {
  GridSettings grid = drawing_.grid();
  grid.on = false;
  drawing_.setGrid(grid);
  Image1->update();
}

void TBildForm::PrepareForRun(std::int32_t studSize, std::int32_t widthStuds,
                              std::int32_t heightStuds) {
  // A minimized window would stay out of sight: every run shows the drawing.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  // Placing happens once, so later runs leave the window where the user moved it. While there is
  // no main window, placed_ stays false and a later run tries again.
  if (!placed_ && MainForm) {
    // The first time beside the main window, not over it, where the screen has room; once
    // shown, so that its frame is known where the platform tells it.
    PlaceBeside(*this, *MainForm);
    placed_ = true;
  }
  raise();
  activateWindow();
  ShowCleanCopy();
  drawing_.reset(studSize, widthStuds, heightStuds);
  // The pixel size comes from drawing_, so this has to follow reset; before it, the views would
  // get the size of the previous run.
  SizePictures(static_cast<int>(drawing_.pixelWidth()), static_cast<int>(drawing_.pixelHeight()));
  // repaint draws at once, where update would wait for the event loop, so the empty picture is
  // visible before the run goes on.
  Image1->repaint();
}

void TBildForm::ClearResult() {
  // The stud size is passed back in unchanged; only the extent drops to zero.
  drawing_.reset(drawing_.studSize(), 0, 0);
  SizePictures(0, 0);
  Image1->update();
}

// The minimum size of client_ is what makes the scroll bars appear. For 497 x 281 it is max(505, 8
// + 497) = 505 wide and max(65, 72 + 281) = 353 high, which fits the designed window. For 0 x 0 it
// is 505 x 72, so the export box stays reachable.
void TBildForm::SizePictures(int width, int height) {
  Image1->resize(width, height);
  Image2->resize(width, height);
  // The scroll range reaches the far edges of the visible controls.
  client_->setMinimumSize(std::max(GroupBox1->geometry().right() + 1, kImageLeft + width),
                          std::max(GroupBox1->geometry().bottom() + 1, kImageTop + height));
}

void TBildForm::Button1Click(QObject* /*Sender*/) {
  const std::int64_t width = drawing_.pixelWidth();
  const std::int64_t height = drawing_.pixelHeight();
  // The picture as shown: with the grid while "Paint Grid" is ticked.
  const RowSource rows = [this, width](std::int64_t y, Colour* row) {
    drawing_.renderRow(y, 0, width, row, true);
  };
  if (RadioButton1->isChecked()) {
    SavePictureDialog1.DefaultExt = QStringLiteral("BMP");
    SavePictureDialog1.Filter = QStringLiteral("Bitmap (*.bmp)|*.BMP");
    // Cancelling the dialog ends the command before any file is touched.
    if (!SavePictureDialog1.execute()) return;
    const QString file = SavePictureDialog1.FileName;
    SaveWithProgress(this, file, height, rows, [&](const RowSource& reported) {
      SaveBmp(LocalPath(file), width, height, reported);
    });
  } else {
    SavePictureDialog1.DefaultExt = QStringLiteral("JPG");
    SavePictureDialog1.Filter = QStringLiteral("JPG (*.jpg)|*.JPG");
    if (!SavePictureDialog1.execute()) return;
    const QString file = SavePictureDialog1.FileName;
    // Read once after the dialog closes, so the whole file is written with one quality.
    const int quality = TrackBar1->value();
    SaveWithProgress(this, file, height, rows, [&](const RowSource& reported) {
      SaveJpeg(LocalPath(file), width, height, quality, reported);
    });
  }
}

}  // namespace tilemond
