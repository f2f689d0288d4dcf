// The selection matrix made anew for another catalogue: the controls of the old one go, the
// matrix is placed on the client area or, when it does not fit, in a scrolled box with its
// heads in two strips that follow the scrolling, and what belonged to the old catalogue is
// cleared.
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <iterator>

#include "core/catalogue/catalogue.h"
#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/brick_pictures.h"
#include "ui/picture_view.h"

namespace tilemond {

namespace {

// The designed pictures beside the first eight rows; further rows continue 40 pixels apart.
constexpr const char* kBrickImageNames[] = {"Image10", "Image11", "Image12", "Image13",
                                            "Image14", "Image4",  "Image3",  "Image5"};
constexpr int kBrickImageTops[] = {344, 384, 424, 464, 504, 543, 582, 622};
constexpr int kBrickImageStep = 40;

// Panel1's designed place, and the top of the strip of swatches and colour boxes above it (the
// swatches stand at 295).
constexpr int kPanelLeft = 72;
constexpr int kPanelTop = 336;
constexpr int kColumnHeadsTop = 290;

// A row of cells in Panel1 (MakeCellRows): its boxes stand at 14 and its labels at 34 below
// 40 * t.
constexpr int kCellRowStep = 40;
constexpr int kCellRowTop = 10;
constexpr int kCellRowHeight = 44;

// Passes a wheel turned over a strip on to its scroll bar, so the heads scroll the matrix in
// the direction they follow.
class WheelToBar : public QObject {
 public:
  WheelToBar(QObject* parent, QScrollBar* bar) : QObject(parent), bar_(bar) {}

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    QCoreApplication::sendEvent(bar_, event);
    return true;
  }

 private:
  QScrollBar* bar_;
};

// A strip of the window that shows part of `inside`, moved as `bar` scrolls along `direction`.
QWidget* MakeStrip(QWidget* parent, const char* name, const QRect& place, const QSize& inside,
                   QScrollBar* bar, Qt::Orientation direction) {
  auto* strip = new QWidget(parent);
  strip->setObjectName(QString::fromLatin1(name));
  strip->setGeometry(place);
  auto* host = new QWidget(strip);
  host->resize(inside);
  QObject::connect(bar, &QScrollBar::valueChanged, host, [host, direction](int value) {
    host->move(direction == Qt::Horizontal ? QPoint(-value, 0) : QPoint(0, -value));
  });
  strip->installEventFilter(new WheelToBar(strip, bar));
  strip->show();
  return host;
}

}  // namespace

void TMainForm::MakeBrickPictures(const Catalogue& catalogue) {
  for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
    const bool designed = t < static_cast<int>(std::size(kBrickImageNames));
    const int top = designed ? kBrickImageTops[t]
                             : kBrickImageTops[std::size(kBrickImageTops) - 1] +
                                   kBrickImageStep * (t + 1 - std::ssize(kBrickImageTops));
    auto* picture = new QLabel(rowHost_);
    picture->setObjectName(designed ? QString::fromLatin1(kBrickImageNames[t])
                                    : QStringLiteral("BrickImage%1").arg(t));
    picture->setGeometry(QRect(InRowHost(0, top), QSize(41, 33)));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(BrickPicture(catalogue.BrickTypes[t]));
    picture->setToolTip(QStringLiteral("%1\nPart %2")
                            .arg(QString::fromStdString(catalogue.BrickTypes[t].Name),
                                 QString::fromStdString(catalogue.BrickTypes[t].PartNumber)));
    picture->show();
    BrickImages.push_back(picture);
  }
}

QWidget* TMainForm::CellRow(int t) const { return cellRows_.empty() ? Panel1 : cellRows_[t]; }

void TMainForm::MakeCellRows() {
  cellRows_.clear();
  if (!ScrollBox3) return;
  for (int t = 0; t < ws_.BrickTypeCount; ++t) {
    // From above the box to below the label: rows overlap by a little, which shows nowhere,
    // since a row draws nothing of its own.
    auto* row = new QWidget(Panel1);
    row->setObjectName(QStringLiteral("CellRow%1").arg(t));
    row->setGeometry(0, kCellRowStep * t + kCellRowTop, Panel1->width(), kCellRowHeight);
    row->show();
    cellRows_.push_back(row);
  }
}

void TMainForm::UseCatalogue(const Catalogue& catalogue) {
  // The cells are removed and made while Panel1 is hidden: in a shown one each would make Qt
  // visit all its siblings, and a large matrix would take minutes.
  Panel1->hide();
  DestroySelectionMatrix();
  static_cast<Catalogue&>(ws_) = catalogue;
  PlaceMatrix();
  Panel1->hide();
  BuildSelectionMatrix();
  MakeBrickPictures(ws_);
  Panel1->setUpdatesEnabled(false);
  Panel1->show();
  Panel1->setUpdatesEnabled(true);
  SetTabOrder();

  // What was reduced and laid names colours and types of the old catalogue.
  Image2->setPicture(Picture());
  Image2->resize(Image15->size());
  reduced_ = false;
  ws_.LDrawLines.clear();
  ws_.AllowedMatrix = IndexTable<std::int32_t>();
  ws_.BrickCounts = IndexTable<std::int32_t>();
  brickTotal_.reset();
  if (BildForm) BildForm->ClearResult();
}

void TMainForm::DestroySelectionMatrix() {
  const QObjectList cells = Panel1->children();
  for (QObject* child : cells) delete child;
  cellRows_.clear();
  for (QCheckBox* box : HeaderBoxes) delete box;
  HeaderBoxes.clear();
  for (int c = 0; c < ws_.ColourCount; ++c) delete MatrixControl(SwatchName(c));
  matrixControls_.clear();
  for (QLabel* picture : BrickImages) delete picture;
  BrickImages.clear();
  CurrentBox = nullptr;
  CurrentLabel = nullptr;
  CurrentSwatch = nullptr;

  if (ScrollBox3) {
    ScrollBox3->takeWidget();
    Panel1->setParent(client_);
    // As designed again: the scroll box had it fill its background.
    Panel1->setAutoFillBackground(false);
    Panel1->setAttribute(Qt::WA_LayoutUsesWidgetRect, false);
    delete ScrollBox3;
    ScrollBox3 = nullptr;
    delete columnHost_->parentWidget();
    delete rowHost_->parentWidget();
  }
  columnHost_ = client_;
  rowHost_ = client_;
  columnOrigin_ = QPoint();
  rowOrigin_ = QPoint();
}

void TMainForm::PlaceMatrix() {
  const QSize panel(32 * ws_.ColourCount + 5, 42 * ws_.BrickTypeCount);
  Panel1->resize(panel);
  const QRect room(kPanelLeft, kPanelTop, client_->width() - kPanelLeft,
                   client_->height() - kPanelTop);
  if (panel.width() <= room.width() && panel.height() <= room.height()) {
    Panel1->move(room.topLeft());
    return;
  }

  // Which scroll bars are needed, each taking room from the other direction.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  bool wide = panel.width() > room.width();
  const bool tall = panel.height() > room.height() - (wide ? bar : 0);
  wide = panel.width() > room.width() - (tall ? bar : 0);
  const QSize view(room.width() - (tall ? bar : 0), room.height() - (wide ? bar : 0));

  ScrollBox3 = new QScrollArea(client_);
  ScrollBox3->setObjectName(QStringLiteral("ScrollBox3"));
  ScrollBox3->setGeometry(room);
  ScrollBox3->setFrameShape(QFrame::NoFrame);
  ScrollBox3->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  ScrollBox3->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  ScrollBox3->setWidget(Panel1);
  ScrollBox3->show();

  columnOrigin_ = QPoint(kPanelLeft, kColumnHeadsTop);
  columnHost_ = MakeStrip(client_, "MatrixColumnHeads",
                          QRect(columnOrigin_, QSize(view.width(), kPanelTop - kColumnHeadsTop)),
                          QSize(panel.width(), kPanelTop - kColumnHeadsTop),
                          ScrollBox3->horizontalScrollBar(), Qt::Horizontal);
  rowOrigin_ = QPoint(0, kPanelTop);
  rowHost_ =
      MakeStrip(client_, "MatrixRowHeads", QRect(rowOrigin_, QSize(kPanelLeft, view.height())),
                QSize(kPanelLeft, panel.height()), ScrollBox3->verticalScrollBar(), Qt::Vertical);
}

}  // namespace tilemond
