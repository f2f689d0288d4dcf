/*
 * Builds the main window and its selection matrix, where each colour has a column, each brick type
 * a row, and each pair a check box with a count label. FillCatalogue loads the workspace ws_,
 * whose counts then decide the size, names and positions of the matrix controls. These are
 * registered by object name, and the click handlers and count label code find them again by
 * rebuilding that name. Button commands pass through RunCommand, which runs them under Guard and
 * holds back those that share data with a layout run. Clicks and slider moves are noted as steps
 * of the work.
 */
#include "ui/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "core/base/error.h"
#include "core/base/size_limits.h"
#include "core/base/version.h"
#include "core/catalogue/catalogue.h"
#include "ui/controls.h"
#include "ui/guard.h"
#include "ui/picture_view.h"
#include "ui/window_places.h"

namespace tilemond {

// Set first thing in the constructor, before any control exists. The result window tests it for
// null before each use.
TMainForm* MainForm = nullptr;

namespace {

// Label and patterns alternate, split by "|"; several patterns of one entry are split by ";".
constexpr char kOpenFilter[] =
    "Alle (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg|"
    "JPEG-Grafikdatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";
// "Load photo..." reads whatever the photo road reads; the content decides, not the name.
constexpr char kPhotoFilter[] =
    "Photos|*.jpg;*.jpeg;*.jpe;*.png;*.webp;*.tif;*.tiff;*.gif;*.heic;*.heif;*.avif;*.bmp|"
    "All files|*";

}  // namespace

// These names are also the keys under which the matrix controls are stored, so making and finding
// a control must go through the same function.
QString SwatchName(int c) { return QStringLiteral("CImage%1").arg(c); }
QString ColourBoxName(int c) { return QStringLiteral("CBoxcolor%1").arg(c); }
QString RowBoxName(int t) { return QStringLiteral("CBoxsteine%1").arg(t); }
namespace {

// A cell of a pair the catalogue denies: unticked and disabled, so nothing lays it, with the
// reason on its tooltip.
void ShowNotMade(QCheckBox* box, const BrickType& type, const PaletteColour& colour) {
  // AddMatrixBox delivers the box ticked, so the tick is removed here. setChecked does not emit
  // `clicked`, so this notes no step.
  box->setChecked(false);
  box->setEnabled(false);
  box->setToolTip(QStringLiteral("%1 is not made in %2.")
                      .arg(QString::fromStdString(type.Name), QString::fromStdString(colour.Name)));
}

// Up to ten types, t is a single digit and the plain form is unambiguous: c = 11, t = 2 gives
// "CBox112". With more types, c = 1, t = 12 would give "CBox112" as well, so an underscore parts
// the two: "CBox11_2" and "CBox1_12".
QString TwoIndexName(const char* prefix, int c, int t, int typeCount) {
  const QString form = typeCount > 10 ? QStringLiteral("%1%2_%3") : QStringLiteral("%1%2%3");
  return form.arg(QString::fromLatin1(prefix)).arg(c).arg(t);
}

}  // namespace

// The type count must be the one the matrix was built with. Crossing from ten to eleven changes
// the form of the name, and existing boxes would no longer be found.
QString CellBoxName(int c, int t, int typeCount) { return TwoIndexName("CBox", c, t, typeCount); }
QString CountLabelName(int c, int t, int typeCount) {
  return TwoIndexName("CLabel", c, t, typeCount);
}

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent),
      OpenPictureDialog1(this),
      OpenPhotoDialog(this),
      SaveDialog1(this),
      SavePictureDialog1(this),
      SaveInstructionsDialog(this),
      SavePreviewDialog(this),
      OpenCatalogueDialog1(this),
      OpenProjectDialog(this),
      SaveProjectDialog(this),
      OpenInventoryDialog1(this) {
  // Controls come first, so that setting their start values triggers no command. FormCreate then
  // builds the matrix, which SetTabOrder needs because it collects the boxes that exist at that
  // moment. The status bar has to be in place before the layout is activated, as it adds to the
  // height.
  MainForm = this;
  CreateDesignedControls();
  BindCommands();
  FormCreate(this);
  SetTabOrder();
  MakeStatusBar();
  // Fixes the window's size around the client area, the menu bar and the status bar now, not at
  // first show, and keeps the designed place where the screen shows it whole.
  layout()->activate();
  KeepOnScreen(*this);
  StartProject();
}

const Picture& TMainForm::SourcePicture() const { return Image15->picture(); }
const Picture& TMainForm::ReducedPicture() const { return Image2->picture(); }

void TMainForm::CreateDesignedControls() {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Tilemond ") + QString::fromLatin1(kVersion));
  move(373, 196);
  // The designed size is the client area's; the menu bar comes on top of it.
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("Client"));
  client_->setFixedSize(705, 676);
  setCentralWidget(client_);
  setAcceptDrops(true);
  // Ties the window to the size its layout asks for, so the user can't resize it and it follows
  // when the fixed client area or the bars change.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  ScrollBox1 = Make<ScrollBox>(client_, "ScrollBox1", 8, 8, 233, 233);
  // Made without a parent, as the scroll box takes it in on the next line; the same goes for
  // Image2.
  Image15 = Make<PictureView>(nullptr, "Image15", 0, 0, 105, 105);
  ScrollBox1->setWidget(Image15);
  ScrollBox2 = Make<ScrollBox>(client_, "ScrollBox2", 328, 8, 233, 233);
  Image2 = Make<PictureView>(nullptr, "Image2", 0, 0, 137, 49);
  ScrollBox2->setWidget(Image2);
  Image1 = Make<PictureView>(client_, "Image1", 592, 256, 97, 89);
  Image1->hide();

  Button4 = MakeCaptioned<QPushButton>(client_, "Button4", "Load...", 255, 12, 48, 25);
  Button2 = MakeCaptioned<QPushButton>(client_, "Button2", "Heller", 255, 45, 48, 25);
  Button5 = MakeCaptioned<QPushButton>(client_, "Button5", "Dunkler", 255, 77, 48, 25);
  Button1 = MakeCaptioned<QPushButton>(client_, "Button1", "Brickcolor ->", 248, 161, 75, 25);

  Label1 = MakeLabel(client_, "Label1", "Bricksize", 576, 8);
  TrackBar1 = Make<QSlider>(client_, "TrackBar1", 568, 24, 97, 33);
  TrackBar1->setOrientation(Qt::Horizontal);
  TrackBar1->setRange(kStudSize.low, kStudSize.high);
  TrackBar1->setValue(kStudSize.initial);
  TrackBar1->setTickInterval(1);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setPageStep(1);
  Edit1 = Make<QLineEdit>(client_, "Edit1", 664, 24, 33, 21);
  Edit1->setText(QString::number(kStudSize.initial));
  Edit1->setEnabled(false);

  Button3 = MakeCaptioned<QPushButton>(client_, "Button3", "Calculate", 576, 64, 75, 25);
  Button6 = MakeCaptioned<QPushButton>(client_, "Button6", "Export CSV...", 576, 96, 75, 25);
  Button9 = MakeCaptioned<QPushButton>(client_, "Button9", "Export XML...", 576, 128, 75, 25);
  Button7 = MakeCaptioned<QPushButton>(client_, "Button7", "Export LDR...", 576, 160, 75, 25);
  Button8 = MakeCaptioned<QPushButton>(client_, "Button8", "Save Picture...", 576, 192, 75, 25);

  Label7 = MakeLabel(client_, "Label7", "Name:", 8, 248);
  Label8 = MakeLabel(client_, "Label8", "Height:", 8, 264);
  Label9 = MakeLabel(client_, "Label9", "Width:", 8, 280);
  Label6 = MakeLabel(client_, "Label6", "-", 48, 248);
  Label4 = MakeLabel(client_, "Label4", "-", 48, 264);
  Label5 = MakeLabel(client_, "Label5", "-", 48, 280);

  // This size is provisional: FormCreate fits the panel to the number of colours and brick types.
  Panel1 = Make<QFrame>(client_, "Panel1", 72, 336, 384, 336);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

  // The pictures of the brick types beside the matrix rows belong to the design, so they come
  // from a catalogue of their own, not from the workspace that FormCreate fills.
  Catalogue design;
  FillCatalogue(design);
  // Column heads and row heads both start out directly on the client area. The matrix code creates
  // its controls with these two as parents, so they must be set before FormCreate runs.
  columnHost_ = client_;
  rowHost_ = client_;
  MakeBrickPictures(design);

  OpenPictureDialog1.Filter = QString::fromLatin1(kOpenFilter);
  OpenPhotoDialog.Filter = QString::fromLatin1(kPhotoFilter);
}

void TMainForm::SetTabOrder() {
  // Panel1 takes no focus itself; its place in the order goes to the cell boxes it holds.
  std::vector<QWidget*> chain = {Button1, TrackBar1, Edit1,   Button2,    Button4,
                                 Button5, Button3,   Button6, ScrollBox1, ScrollBox2};
  // This search goes through all levels, so it also finds cell boxes that sit in a row widget
  // inside the panel.
  for (auto* cell : Panel1->findChildren<QCheckBox*>()) {
    chain.push_back(cell);
  }
  chain.insert(chain.end(), {Button7, Button8, Button9});
  // Controls made at run time on the window itself come after the designed ones.
  for (QWidget* host : {columnHost_, rowHost_}) {
    // Only direct children are taken here. Panel1 lies on the client area too, and a deep search
    // would put its cell boxes into the chain a second time.
    for (auto* box : host->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
      chain.push_back(box);
    }
    // With one widget hosting both kinds of heads, the first pass has already found all of them; a
    // second would list them twice.
    if (rowHost_ == columnHost_) break;
  }
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void TMainForm::RunCommand(const QString& name, bool held, const std::function<void()>& body) {
  // The body is copied into the command, because a held command may run after this call has
  // returned and the caller's function object is gone.
  auto command = [this, body] { Guard(this, body); };
  if (held) {
    gate_.run(name, this, command);
  } else {
    command();
  }
}

// Passes the button on as the handler's Sender and uses its object name for the gate, so the name
// must be set before the click, as MakeCaptioned is given it.
void TMainForm::Bind(QAbstractButton* button, void (TMainForm::*handler)(QObject*), bool held) {
  connect(button, &QAbstractButton::clicked, this, [this, button, handler, held] {
    RunCommand(button->objectName(), held, [this, button, handler] { (this->*handler)(button); });
  });
}

void TMainForm::BindCommands() {
  // What a layout run writes (model, counts, count labels, drawing) is read or rewritten by
  // these, so they wait while a run lets events run; the others touch nothing of a run.
  Bind(Button4, &TMainForm::Button4Click, false);
  Bind(Button2, &TMainForm::Button2Click, false);
  Bind(Button5, &TMainForm::Button5Click, false);
  Bind(Button1, &TMainForm::Button1Click, true);
  Bind(Button3, &TMainForm::Button3Click, true);
  Bind(Button6, &TMainForm::Button6Click, true);
  Bind(Button9, &TMainForm::Button9Click, true);
  Bind(Button7, &TMainForm::Button7Click, true);
  Bind(Button8, &TMainForm::Button8Click, false);
  BuildMenuBar();
  connect(ScrollBox1, &ScrollBox::doubleClicked, this,
          [this] { Guard(this, [this] { ScrollBox1DblClick(ScrollBox1); }); });
  connect(Image15, &PictureView::doubleClicked, this,
          [this] { Guard(this, [this] { Image15DblClick(Image15); }); });
  connect(TrackBar1, &QSlider::valueChanged, this,
          [this] { Guard(this, [this] { TrackBar1Change(TrackBar1); }); });
}

void TMainForm::FormCreate(QObject* /*Sender*/) {
  // Must come first: the panel size and the matrix below are worked out from the counts it fills
  // in.
  FillCatalogue(ws_);
  Edit1->setText(QString::number(TrackBar1->value()));
  // A column takes 32 pixels and a row 42. Ten colours and four types give 325 x 168; the last box
  // then spans 296 to 311 and the last label starts at 154, so both lie inside.
  Panel1->resize(32 * ws_.ColourCount + 5, 42 * ws_.BrickTypeCount);
  ws_.LDrawLines.clear();
  BuildSelectionMatrix();
}

void TMainForm::BuildSelectionMatrix() {
  // One list holds both kinds of head boxes: colours at index c, brick types at RowBoxSlot(t). It
  // starts with nulls, which the loops below replace.
  HeaderBoxes.assign(RowBoxSlot(ws_.BrickTypeCount), nullptr);
  // The rows have to exist before the cells, since MakeCell asks CellRow for its parent.
  MakeCellRows();
  for (int c = 0; c < ws_.ColourCount; ++c) {
    MakeColumnHead(c);
    for (int t = 0; t < ws_.BrickTypeCount; ++t) {
      // Row boxes are made during the first colour's pass, so each type gets just one. A catalogue
      // without colours gets none.
      if (c == 0) {
        HeaderBoxes[RowBoxSlot(t)] =
            AddMatrixBox(rowHost_, RowBoxName(t), QStringLiteral(" "),
                         QRect(InRowHost(50, 40 * t + 350), QSize(15, 17)),
                         QString::fromStdString(ws_.BrickTypes[t].Name), &TMainForm::BrickBoxClick);
      }
      MakeCell(c, t);
    }
  }
}

void TMainForm::MakeColumnHead(int c) {
  CurrentSwatch = new PictureView(columnHost_);
  CurrentSwatch->setObjectName(SwatchName(c));
  // Head and cells line up across different parents. For c = 3 the box below the swatch is at 32 *
  // 3 + 80 = 176; the cell box is at 32 * 3 + 8 = 104 inside Panel1, which itself starts at 72,
  // again 176.
  CurrentSwatch->setGeometry(QRect(InColumnHost(32 * c + 78, 295), QSize(17, 17)));
  CurrentSwatch->setPicture(Picture(17, 17, ws_.Palette[c].Value));
  CurrentSwatch->setToolTip(QStringLiteral("%1\nBrickLink colour %2, LDraw colour %3")
                                .arg(QString::fromStdString(ws_.Palette[c].Name))
                                .arg(ws_.Palette[c].BrickLinkCode)
                                .arg(ws_.Palette[c].LDrawCode));
  // A child added to a window that is already visible stays hidden until it is shown explicitly.
  CurrentSwatch->show();
  // Has to follow setObjectName, because the control is stored under the name it has now.
  KeepMatrixControl(CurrentSwatch);
  HeaderBoxes[c] =
      AddMatrixBox(columnHost_, ColourBoxName(c), QString(),
                   QRect(InColumnHost(32 * c + 80, 315), QSize(15, 17)),
                   QString::fromStdString(ws_.Palette[c].Name), &TMainForm::ColourBoxClick);
}

void TMainForm::MakeCell(int c, int t) {
  const int types = ws_.BrickTypeCount;
  QWidget* row = CellRow(t);
  // Cell positions are worked out for Panel1. When the cell sits in a row widget, that widget's
  // own position is taken off: for t = 2 the box is at y = 94, and in a row starting at 80 it goes
  // to 14.
  const QPoint rowOrigin = row == Panel1 ? QPoint() : row->pos();
  const QString cell = QString::fromStdString(ws_.Palette[c].Name) + QStringLiteral(" ") +
                       QString::fromStdString(ws_.BrickTypes[t].Name);
  // No click handler is passed, so a click on a cell just flips its tick and notes the step named
  // after colour and type.
  CurrentBox = AddMatrixBox(row, CellBoxName(c, t, types), QString(),
                            QRect(QPoint(32 * c + 8, 40 * t + 14) - rowOrigin, QSize(15, 17)), cell,
                            nullptr);
  if (IsDenied(ws_, c, t)) ShowNotMade(CurrentBox, ws_.BrickTypes[t], ws_.Palette[c]);

  CurrentLabel = new QLabel(row);
  CurrentLabel->setObjectName(CountLabelName(c, t, types));
  CurrentLabel->setText(QString());
  CurrentLabel->move(QPoint(32 * c + 8, 40 * t + 34) - rowOrigin);
  CurrentLabel->adjustSize();
  CurrentLabel->show();
  KeepMatrixControl(CurrentLabel);
}

// Every box starts ticked. `click` may be null; when given, it runs before the step is noted, so
// the note comes after its effect and is left out if it throws.
QCheckBox* TMainForm::AddMatrixBox(QWidget* host, const QString& name, const QString& text,
                                   const QRect& geometry, const QString& step,
                                   void (TMainForm::*click)(QObject*)) {
  auto* box = new QCheckBox(host);
  box->setObjectName(name);
  box->setText(text);
  box->setChecked(true);
  box->setGeometry(geometry);
  box->show();
  KeepMatrixControl(box);
  // A user's click is a step of the work, named after what the box stands for.
  connect(box, &QCheckBox::clicked, this, [this, box, step, click] {
    Guard(this, [&] {
      if (click) (this->*click)(box);
      NoteChoices(step);
    });
  });
  return box;
}

// The column is found by comparing pointers with the head boxes; a Sender that is no colour box
// changes nothing.
void TMainForm::ColourBoxClick(QObject* Sender) {
  for (int c = 0; c < ws_.ColourCount; ++c) {
    if (HeaderBoxes[c] != Sender) continue;
    for (int t = 0; t < ws_.BrickTypeCount; ++t) {
      CurrentBox = FindCheckBox(CellBoxName(c, t, ws_.BrickTypeCount));
      // Only visibility changes, not the tick. The choices in a column survive hiding and are
      // there again when its head is ticked.
      CurrentBox->setVisible(HeaderBoxes[c]->isChecked());
    }
  }
}

// Does for a row what ColourBoxClick does for a column, with the head boxes looked up through
// RowBoxSlot.
void TMainForm::BrickBoxClick(QObject* Sender) {
  for (int t = 0; t < ws_.BrickTypeCount; ++t) {
    if (HeaderBoxes[RowBoxSlot(t)] != Sender) continue;
    for (int c = 0; c < ws_.ColourCount; ++c) {
      CurrentBox = FindCheckBox(CellBoxName(c, t, ws_.BrickTypeCount));
      CurrentBox->setVisible(HeaderBoxes[RowBoxSlot(t)]->isChecked());
    }
  }
}

void TMainForm::TrackBar1Change(QObject* /*Sender*/) {
  Edit1->setText(QString::number(TrackBar1->value()));
  NoteChoices(QStringLiteral("Bricksize"));
}

// An unknown name gives null, not an error; FindCheckBox and FindLabel build their fallback on
// that.
QWidget* TMainForm::MatrixControl(const QString& name) const {
  const auto found = matrixControls_.constFind(name);
  return found == matrixControls_.cend() ? nullptr : found->data();
}

void TMainForm::KeepMatrixControl(QWidget* control) {
  matrixControls_.insert(control->objectName(), control);
}

// Tries the stored controls first, as searching the whole widget tree for every cell would be
// slow. A control of another type under that name counts as not found there. The result is never
// null, so callers use it unchecked; a missing box ends in an Error.
QCheckBox* TMainForm::FindCheckBox(const QString& name) const {
  auto* box = qobject_cast<QCheckBox*>(MatrixControl(name));
  if (!box) box = findChild<QCheckBox*>(name);
  if (!box) throw Error("The main window has no check box named " + name.toStdString() + ".");
  return box;
}

// Goes colour by colour and sets CurrentLabel before each call. The visitor gets only the indices
// and must take the label from CurrentLabel.
void TMainForm::ForEachCountLabel(const std::function<void(int c, int t)>& visit) {
  for (int c = 0; c < ws_.ColourCount; ++c) {
    for (int t = 0; t < ws_.BrickTypeCount; ++t) {
      CurrentLabel = FindLabel(CountLabelName(c, t, ws_.BrickTypeCount));
      visit(c, t);
    }
  }
}

void TMainForm::ClearCountLabels() {
  ForEachCountLabel([this](int /*c*/, int /*t*/) {
    CurrentLabel->clear();
    // An emptied label keeps its old size, so it is fitted again to its content.
    CurrentLabel->adjustSize();
  });
}

// Same two-stage search as FindCheckBox, for labels: a name without a label throws, so the count
// label loop never meets a null.
QLabel* TMainForm::FindLabel(const QString& name) const {
  auto* label = qobject_cast<QLabel*>(MatrixControl(name));
  if (!label) label = findChild<QLabel*>(name);
  if (!label) throw Error("The main window has no label named " + name.toStdString() + ".");
  return label;
}

}  // namespace tilemond
