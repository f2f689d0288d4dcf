/*
 * A window for recolouring studs of the project's mosaic by hand. Project and catalogue stay with
 * the host and are asked for anew at each event; a change goes back to it as a step through
 * takeStep. A pencil stroke runs from Pressed through Dragged to Released: its edits gather in
 * stroke_ and are drawn straight into the view, while the project is left alone until Released
 * hands them to Step. Fill and Replace take their step at the press, and the eyedropper changes
 * only the chosen colour. ShowProject brings the controls and the view back to what the project
 * holds.
 */
#include "ui/stud_editor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/project/edit_steps.h"
#include "core/project/edit_tools.h"
#include "core/project/steps.h"
#include "ui/brick_pictures.h"
#include "ui/editor_view.h"
#include "ui/guard.h"

namespace tilemond {

TStudEditor::TStudEditor(EditorHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
  setObjectName(QStringLiteral("StudEditor"));
  setWindowTitle(QStringLiteral("Stud editor"));
  // Keeps an open editor from holding the program alive once the main window is closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(640, 520);

  // The order matters: the zoom buttons connect to view_, so it must exist before MakeZoomBar, and
  // ConnectView needs the view and the "Clear edits" button.
  QHBoxLayout* bar = MakeToolBar();
  scroller_ = new QScrollArea(this);
  scroller_->setObjectName(QStringLiteral("EditorScroller"));
  view_ = new EditorView(scroller_);
  QHBoxLayout* zoomBar = MakeZoomBar();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroller_, 1);
  layout->addLayout(zoomBar);
  ConnectView();
  // The starting zoom is written by hand, as zoomChanged is connected to the label only for what
  // follows.
  ZoomLabel->setText(QStringLiteral("%1 pixels a stud").arg(view_->zoom()));
  ShowProject();
}

QHBoxLayout* TStudEditor::MakeToolBar() {
  // Made first because ToolButton adds each button to this group.
  tools_ = new QButtonGroup(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(ToolButton("PencilTool", QStringLiteral("Pencil"), Tool::kPencil,
                            QStringLiteral("Click or drag: the studs get the current colour")));
  bar->addWidget(ToolButton("EyedropperTool", QStringLiteral("Eyedropper"), Tool::kEyedropper,
                            QStringLiteral("Click: the stud's colour becomes the current one")));
  bar->addWidget(ToolButton("FillTool", QStringLiteral("Fill"), Tool::kFill,
                            QStringLiteral("Click: the area of one colour joined to the stud")));
  bar->addWidget(ToolButton("ReplaceTool", QStringLiteral("Replace"), Tool::kReplace,
                            QStringLiteral("Click: the stud's colour, everywhere")));
  // The group is exclusive, as button groups are by default, so from here on one tool is checked
  // and tool() has an id to convert.
  tools_->button(static_cast<int>(Tool::kPencil))->setChecked(true);
  ColourBox = new QComboBox(this);
  ColourBox->setObjectName(QStringLiteral("StudColour"));
  ColourBox->setToolTip(QStringLiteral("The colour the tools set"));
  bar->addWidget(ColourBox, 1);
  ClearEditsButton = new QPushButton(QStringLiteral("Clear edits"), this);
  ClearEditsButton->setObjectName(QStringLiteral("ClearEdits"));
  bar->addWidget(ClearEditsButton);
  return bar;
}

QHBoxLayout* TStudEditor::MakeZoomBar() {
  auto* zoomBar = new QHBoxLayout;
  for (const auto& [name, text, act] : {std::tuple{"ZoomOut", "-", &EditorView::zoomOut},
                                        std::tuple{"ZoomIn", "+", &EditorView::zoomIn},
                                        std::tuple{"ZoomFit", "Fit", &EditorView::fit}}) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, view_, act);
    zoomBar->addWidget(button);
  }
  ZoomLabel = new QLabel(this);
  ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
  zoomBar->addWidget(ZoomLabel);
  StudLabel = new QLabel(this);
  StudLabel->setObjectName(QStringLiteral("StudLabel"));
  zoomBar->addWidget(StudLabel, 1);
  return zoomBar;
}

void TStudEditor::ConnectView() {
  // + and - zoom, with Ctrl or without; "=" is + on keyboards where + needs Shift.
  const std::pair<QKeySequence, void (EditorView::*)()> keys[] = {
      {QKeySequence(Qt::Key_Plus), &EditorView::zoomIn},
      {QKeySequence(Qt::Key_Equal), &EditorView::zoomIn},
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), &EditorView::zoomIn},
      {QKeySequence(Qt::Key_Minus), &EditorView::zoomOut},
      {QKeySequence(Qt::CTRL | Qt::Key_Minus), &EditorView::zoomOut}};
  for (const auto& [key, act] : keys) {
    connect(new QShortcut(key, this), &QShortcut::activated, view_, act);
  }
  connect(view_, &EditorView::zoomChanged, this,
          [this](int zoom) { ZoomLabel->setText(QStringLiteral("%1 pixels a stud").arg(zoom)); });
  connect(view_, &EditorView::hovered, this,
          [this](std::optional<QPoint> stud) { Guard(this, [&] { Hovered(stud); }); });
  connect(view_, &EditorView::pressed, this,
          [this](QPoint s) { Guard(this, [&] { Pressed(s); }); });
  connect(view_, &EditorView::dragged, this,
          [this](QPoint s) { Guard(this, [&] { Dragged(s); }); });
  connect(view_, &EditorView::released, this, [this] { Guard(this, [&] { Released(); }); });
  connect(ClearEditsButton, &QPushButton::clicked, this,
          [this] { Guard(this, [&] { ClearEditsClick(); }); });
}

QToolButton* TStudEditor::ToolButton(const char* name, const QString& text, Tool tool,
                                     const QString& tip) {
  auto* button = new QToolButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(tip);
  button->setCheckable(true);
  // The enum value is the button's id, which lets tool() and setTool() convert without a table.
  tools_->addButton(button, static_cast<int>(tool));
  return button;
}

TStudEditor::Tool TStudEditor::tool() const { return static_cast<Tool>(tools_->checkedId()); }

void TStudEditor::setTool(Tool tool) { tools_->button(static_cast<int>(tool))->setChecked(true); }

int TStudEditor::currentColour() const {
  // The item's data is the palette index, which differs from the row when colours are left out:
  // with colours 0, 2 and 5 offered, row 1 stands for 2. An empty box gives -1, which the tools
  // test for.
  return ColourBox->currentIndex() < 0 ? -1 : ColourBox->currentData().toInt();
}

void TStudEditor::setCurrentColour(int colour) {
  // A colour that is not offered is not found and leaves the selection alone, so the eyedropper
  // has no effect on a stud of such a colour.
  const int at = ColourBox->findData(colour);
  if (at >= 0) ColourBox->setCurrentIndex(at);
}

void TStudEditor::ShowProject() {
  const Project& project = host_.project();
  const Catalogue& catalogue = host_.catalogue();
  // Read before clear(), which loses the selection. If the colour is no longer offered afterwards,
  // the first item, selected when it was added, stays current.
  const int current = currentColour();
  ColourBox->clear();
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    if (!project.choices.colours[c]) continue;
    ColourBox->addItem(SwatchIcon(catalogue.Palette[c].Value, 14),
                       QString::fromStdString(catalogue.Palette[c].Name), c);
  }
  setCurrentColour(current);
  const bool laid = project.mosaic.has_value();
  view_->setMosaic(laid ? PictureOf(*project.mosaic, catalogue) : Picture());
  ClearEditsButton->setEnabled(!project.edits.empty());
  setEnabled(true);
}

void TStudEditor::Step(const char* name, std::vector<StudEdit> stroke) {
  // A click that changes nothing, or a release without a stroke, must not become a step.
  if (stroke.empty()) return;
  try {
    host_.takeStep(EditStep(name, host_.project(), std::move(stroke)));
  } catch (...) {
    ShowProject();  // a stroke refused leaves no studs drawn
    // Passed on to the Guard around the mouse handler that led here.
    throw;
  }
}

void TStudEditor::Hovered(std::optional<QPoint> stud) {
  // No stud under the pointer, no mosaic and a negative colour all end as -1 and empty the label.
  // Studs are counted from 1 for the user, so the one at 0, 0 reads "Stud 1, 1".
  const int colour =
      stud && host_.project().mosaic ? ColourAt(*host_.project().mosaic, stud->x(), stud->y()) : -1;
  StudLabel->setText(
      colour < 0 ? QString()
                 : QStringLiteral("Stud %1, %2: %3")
                       .arg(stud->x() + 1)
                       .arg(stud->y() + 1)
                       .arg(QString::fromStdString(host_.catalogue().Palette[colour].Name)));
}

void TStudEditor::Pressed(QPoint stud) {
  const Project& project = host_.project();
  if (!project.mosaic) return;
  const Mosaic& mosaic = *project.mosaic;
  const int colour = currentColour();
  switch (tool()) {
    case Tool::kPencil:
      // Starts a stroke: the old edits and marks go, and last_ is set to the same stud, so that
      // the first line Dragged draws is that stud alone.
      stroke_.clear();
      stroked_.clear();
      last_ = stud;
      Dragged(stud);
      return;
    case Tool::kEyedropper:
      setCurrentColour(ColourAt(mosaic, stud.x(), stud.y()));
      return;
    case Tool::kFill:
      if (colour >= 0) Step("Fill", FillEdits(mosaic, stud.x(), stud.y(), colour));
      return;
    case Tool::kReplace:
      if (colour >= 0) {
        // Replaces the colour found under the pointer, so the stud clicked decides which studs
        // change.
        Step("Replace", ReplaceEdits(mosaic, ColourAt(mosaic, stud.x(), stud.y()), colour));
      }
      return;
  }
}

void TStudEditor::Dragged(QPoint stud) {
  // Checked again here because the view also calls this directly while the mouse moves, when
  // Pressed has not just made these checks.
  if (tool() != Tool::kPencil || !host_.project().mosaic || currentColour() < 0) return;
  const Mosaic& mosaic = *host_.project().mosaic;
  const int colour = currentColour();
  // The line from the stud before, so that a quick drag leaves no gaps; studs the stroke has
  // already set are set once.
  for (const StudEdit& edit : LineEdits(mosaic, last_.x(), last_.y(), stud.x(), stud.y(), colour)) {
    if (!FirstInStroke(mosaic, edit)) continue;
    stroke_.push_back(edit);
    // Drawn in the view only; the mosaic read above keeps its old colours until the stroke is
    // released.
    view_->showStud(edit.x, edit.y, host_.catalogue().Palette[colour].Value);
  }
  last_ = stud;
}

bool TStudEditor::FirstInStroke(const Mosaic& mosaic, const StudEdit& edit) {
  // Widened before multiplying, so the product is not formed as an int.
  const std::size_t studs = static_cast<std::size_t>(mosaic.width) * mosaic.height;
  // The width is compared as well as the count: 6 by 4 and 4 by 6 both have 24 studs, but the
  // marks would belong to other places.
  if (strokedWidth_ != mosaic.width || stroked_.size() != studs) {
    // A new stroke, or a mosaic of another size under this one: marked anew from the stroke.
    stroked_.assign(studs, 0);
    strokedWidth_ = mosaic.width;
    for (const StudEdit& e : stroke_) {
      // Edits outside the new size are left unmarked; their index could fall in the next row or
      // past the end.
      if (e.x < mosaic.width && e.y < mosaic.height) {
        stroked_[static_cast<std::size_t>(e.y) * mosaic.width + e.x] = 1;
      }
    }
  }
  // Marks lie row by row: at width 10 the stud at 3, 2 has index 2 * 10 + 3 = 23.
  std::uint8_t& stroked = stroked_[static_cast<std::size_t>(edit.y) * mosaic.width + edit.x];
  if (stroked) return false;
  stroked = 1;
  return true;
}

void TStudEditor::Released() {
  if (tool() != Tool::kPencil) return;
  // Taken out and cleared before the step, so that one which throws leaves nothing behind for the
  // next stroke.
  std::vector<StudEdit> stroke = std::move(stroke_);
  stroke_.clear();
  stroked_.clear();
  Step("Pencil", std::move(stroke));
}

void TStudEditor::ClearEditsClick() {
  if (host_.project().edits.empty()) return;
  // Calls the host directly instead of through Step: nothing was drawn ahead of the project, so
  // there is nothing to draw back if it throws.
  host_.takeStep(ClearEditsStep("Clear edits", host_.project(), host_.uneditedMosaic()));
}

}  // namespace tilemond
