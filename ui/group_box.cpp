/*
 * Paints the whole group box itself in a fixed order: the frame, a strip of window background that
 * breaks its top line, then the caption on that strip.
 */
#include "ui/group_box.h"

#include <QPainter>
#include <QStyle>

namespace tilemond {

namespace {

constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;

}  // namespace

void GroupBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  // With a text height of 16 the line runs at 8, through the middle of the caption's 0 to 16.
  const int frameTop = metrics.height() / 2;
  // The outline colour of the platform style's own frames.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(palette().window().color().darker(140));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel inset centres the one-pixel pen on whole pixels, which keeps straight edges
  // sharp under antialiasing.
  painter.drawRoundedRect(QRectF(rect().adjusted(0, frameTop, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5),
                          2, 2);
  if (title().isEmpty()) return;
  const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                      metrics.height());
  painter.fillRect(caption, palette().window());
  style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                        isEnabled(), title(), QPalette::WindowText);
}

}  // namespace tilemond
