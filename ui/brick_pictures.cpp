#include "ui/brick_pictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <array>

namespace tilemond {

namespace {

// The shades of a light grey brick: its top face, its front face, its edges and its studs.
const QColor kTopFace(0xF2, 0xF2, 0xF2);
const QColor kFrontFace(0xC4, 0xC4, 0xC4);
const QColor kEdge(0x70, 0x70, 0x70);
const QColor kStudTop(0xFF, 0xFF, 0xFF);
const QColor kStudSide(0xA8, 0xA8, 0xA8);
const QColor kSizeText(0x30, 0x30, 0x30);

constexpr int kMargin = 2;
constexpr int kLargestStudCell = 9;
constexpr int kSmallestStudCell = 3;  // below this a stud would be a smudge; the brick stays flat
constexpr int kBrickFront = 4;
constexpr int kPlateFront = 2;
constexpr int kSizeTextHeight = 9;
constexpr int kSizeTextWidth = 19;

bool IsPlate(const BrickType& type) { return type.Name.rfind("Plate", 0) == 0; }
// A tile is as thin as a plate, with a smooth top.
bool IsTile(const BrickType& type) { return type.Name.rfind("Tile", 0) == 0; }

// A stud: a round top over a darker rim that shows its height, seen slightly from above.
void DrawStud(QPainter& painter, QPointF centre, qreal radius, const QColor& top,
              const QColor& side) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(side);
  painter.drawEllipse(centre + QPointF(0, radius * 0.35), radius, radius);
  painter.setPen(QPen(side.darker(130), 0.6));
  painter.setBrush(top);
  painter.drawEllipse(centre, radius, radius);
}

// Where a picture's brick and its size label go: the brick's top face (its front below it),
// centred, and the label on the top face where it fits there, else under the brick.
struct BrickPlacement {
  int cell = 1;
  int left = 0;
  int top = 0;
  int topWidth = 0;
  int topHeight = 0;
  int front = 0;
  QRectF label;
};

BrickPlacement PlaceBrick(int columns, int rows, int front) {
  auto place = [&](int labelRoom) {
    BrickPlacement p;
    p.front = front;
    const int roomX = kBrickPictureWidth - 2 * kMargin;
    const int roomY = kBrickPictureHeight - 2 * kMargin - front - labelRoom;
    p.cell = std::max(1, std::min({roomX / columns, roomY / rows, kLargestStudCell}));
    p.topWidth = std::min(roomX, columns * p.cell);
    p.topHeight = std::min(roomY, rows * p.cell);
    // Centred on whole pixels, so the outlines stay sharp.
    p.left = (kBrickPictureWidth - p.topWidth) / 2;
    p.top = (kBrickPictureHeight - p.topHeight - front - labelRoom) / 2;
    return p;
  };
  BrickPlacement p = place(0);
  if (p.topWidth >= kSizeTextWidth + 2 && p.topHeight >= kSizeTextHeight + 2) {
    p.label = QRectF(p.left + (p.topWidth - kSizeTextWidth) / 2.0,
                     p.top + (p.topHeight - kSizeTextHeight) / 2.0 - 0.5, kSizeTextWidth,
                     kSizeTextHeight + 1);
    return p;
  }
  // Too small to carry its label: the brick moves up and the label goes under it.
  p = place(kSizeTextHeight + 2);
  p.label = QRectF((kBrickPictureWidth - kSizeTextWidth) / 2.0, p.top + p.topHeight + front + 1.5,
                   kSizeTextWidth, kSizeTextHeight + 1);
  return p;
}

void DrawBrickBody(QPainter& painter, const BrickPlacement& p) {
  const qreal left = p.left;
  const qreal top = p.top;
  // Half-pixel offsets keep the one-pixel edges on whole pixels.
  const QRectF body(left + 0.5, top + 0.5, p.topWidth - 1, p.topHeight + p.front - 1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kFrontFace);
  painter.drawRect(body);
  painter.setBrush(kTopFace);
  painter.drawRect(QRectF(body.left(), body.top(), body.width(), p.topHeight - 1));
  painter.setPen(QPen(kEdge, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(body);
  painter.drawLine(QPointF(body.left(), top + p.topHeight - 0.5),
                   QPointF(body.right(), top + p.topHeight - 0.5));
}

void DrawSizeLabel(QPainter& painter, const QRectF& box, const BrickType& type) {
  QFont font;
  font.setPixelSize(kSizeTextHeight);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QPen(kEdge, 1));
  painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xE0));
  painter.drawRoundedRect(box, 2, 2);
  painter.setPen(kSizeText);
  painter.drawText(box, Qt::AlignCenter, QString("%1x%2").arg(type.Rows).arg(type.Columns));
}

}  // namespace

QPixmap BrickPicture(const BrickType& type) {
  QImage image(kBrickPictureWidth, kBrickPictureHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  const int columns = std::max(type.Columns, 1);
  const int rows = std::max(type.Rows, 1);
  const bool tile = IsTile(type);
  const bool flat = IsPlate(type) || tile;
  const BrickPlacement p = PlaceBrick(columns, rows, flat ? kPlateFront : kBrickFront);

  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawBrickBody(painter, p);
  if (p.cell >= kSmallestStudCell && !tile) {
    const qreal radius = p.cell * 0.3;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        const QPointF centre(p.left + (x + 0.5) * p.cell, p.top + (y + 0.45) * p.cell);
        DrawStud(painter, centre, radius, kStudTop, kStudSide);
      }
    }
  }
  DrawSizeLabel(painter, p.label, type);
  painter.end();
  return QPixmap::fromImage(image);
}

namespace {

QImage IconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Red, yellow, blue and green bricks, as the first box of bricks held them.
  const std::array<QColor, 4> colours = {QColor(0xC9, 0x1A, 0x09), QColor(0xF2, 0xCD, 0x37),
                                         QColor(0x00, 0x55, 0xBF), QColor(0x23, 0x78, 0x41)};
  const qreal tile = size / 2.0;
  // Small icons get one stud per brick; from 32 pixels on each 2x2 brick shows its four.
  const int studs = size >= 32 ? 2 : 1;
  const qreal stud = tile / studs;
  for (int i = 0; i < 4; ++i) {
    const QColor& colour = colours[i];
    const int column = i % 2;
    const int row = i / 2;
    const QRectF brick(column * tile + 0.5, row * tile + 0.5, tile - 1, tile - 1);
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(colour);
    painter.drawRect(brick);
    for (int y = 0; y < studs; ++y) {
      for (int x = 0; x < studs; ++x) {
        const QPointF centre(brick.left() + (x + 0.5) * stud - 0.5,
                             brick.top() + (y + 0.45) * stud - 0.5);
        DrawStud(painter, centre, stud * 0.3, colour.lighter(125), colour.darker(140));
      }
    }
  }
  painter.end();
  return image;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(IconImage(size)));
  return icon;
}

QIcon SwatchIcon(Colour colour, int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
  QPainter painter(&pixmap);
  painter.setPen(QColor(128, 128, 128));
  painter.drawRect(0, 0, side - 1, side - 1);
  painter.end();
  return QIcon(pixmap);
}

}  // namespace tilemond
