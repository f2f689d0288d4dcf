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

}  // namespace

QPixmap BrickPicture(const BrickType& type) {
  QImage image(kBrickPictureWidth, kBrickPictureHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  const int columns = std::max(type.Columns, 1);
  const int rows = std::max(type.Rows, 1);
  const bool tile = IsTile(type);
  const bool flat = IsPlate(type) || tile;
  const int front = flat ? kPlateFront : kBrickFront;

  const int roomX = kBrickPictureWidth - 2 * kMargin;
  const int roomY = kBrickPictureHeight - 2 * kMargin - front;
  const int cell = std::max(1, std::min({roomX / columns, roomY / rows, kLargestStudCell}));
  const int topWidth = std::min(roomX, columns * cell);
  const int topHeight = std::min(roomY, rows * cell);
  const int blockHeight = topHeight + front;
  // Centred on whole pixels, so the outlines stay sharp.
  const int leftPixel = (kBrickPictureWidth - topWidth) / 2;
  const int topPixel = (kBrickPictureHeight - blockHeight) / 2;
  const qreal left = leftPixel;
  const qreal top = topPixel;

  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half-pixel offsets keep the one-pixel edges on whole pixels.
  const QRectF body(left + 0.5, top + 0.5, topWidth - 1, topHeight + front - 1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kFrontFace);
  painter.drawRect(body);
  painter.setBrush(kTopFace);
  painter.drawRect(QRectF(body.left(), body.top(), body.width(), topHeight - 1));
  painter.setPen(QPen(kEdge, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(body);
  painter.drawLine(QPointF(body.left(), top + topHeight - 0.5),
                   QPointF(body.right(), top + topHeight - 0.5));

  if (cell >= kSmallestStudCell && !tile) {
    const qreal radius = cell * 0.3;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        const QPointF centre(left + (x + 0.5) * cell, top + (y + 0.45) * cell);
        DrawStud(painter, centre, radius, kStudTop, kStudSide);
      }
    }
  }

  // A tile narrower than its size label is left bare: the label would hide the whole tile.
  if (flat && !(tile && topWidth < kSizeTextWidth + 2)) {
    QFont font;
    font.setPixelSize(kSizeTextHeight);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kSizeText);
    // The size sits on a light label in the middle of the top face, over the studs.
    const QRectF textBox(left + (topWidth - kSizeTextWidth) / 2.0,
                         top + (topHeight - kSizeTextHeight) / 2.0 - 0.5, kSizeTextWidth,
                         kSizeTextHeight + 1);
    painter.setPen(QPen(kEdge, 1));
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xE0));
    painter.drawRoundedRect(textBox, 2, 2);
    painter.setPen(kSizeText);
    painter.drawText(textBox, Qt::AlignCenter, QString("%1x%2").arg(type.Rows).arg(type.Columns));
  }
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

}  // namespace tilemond
