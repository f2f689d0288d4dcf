#include "ui/application.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include "ui/brick_pictures.h"

namespace tilemond {

namespace {

// The windows were laid out for an 8 point font 11 pixels high. The platform's own sans serif,
// semi-condensed at that height, fits every caption into its designed size.
constexpr int kDesignedFontPixels = 11;

}  // namespace

void SetUpApplication() {
  // The name, not the display name: Qt appends a display name to every window title.
  QCoreApplication::setApplicationName(QStringLiteral("Tilemond"));
  // Wayland desktops match the windows to the installed menu entry (and its icon) by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("tilemond"));
  // QSettings keeps the remembered choices under this organisation and name; the tests set
  // another organisation before this runs, which it keeps.
  if (QCoreApplication::organizationName().isEmpty()) {
    QCoreApplication::setOrganizationName(QStringLiteral("Tilemond"));
  }
  QApplication::setWindowIcon(AppIcon());
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
    QApplication::setStyle(style);
  QFont font = QApplication::font();
  font.setPixelSize(kDesignedFontPixels);
  font.setStretch(QFont::SemiCondensed);
  QApplication::setFont(font);
}

}  // namespace tilemond
