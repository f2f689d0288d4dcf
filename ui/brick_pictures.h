#pragma once

#include <QIcon>
#include <QPixmap>

#include "core/catalogue/catalogue.h"

namespace tilemond {

// Size of the picture beside each row of the selection matrix.
inline constexpr int kBrickPictureWidth = 40;
inline constexpr int kBrickPictureHeight = 30;

// A 40 x 30 picture of `type`, drawn here rather than loaded: a light brick seen slightly from
// above on a white ground, Columns studs across and Rows studs down while they fit; a plate is
// drawn thinner, and a tile (a type named "Tile ...") as thin with a smooth top. Every picture
// carries its size ("4x6") on a light label: on the top face where it fits there, else under a
// brick drawn smaller. Needs a QGuiApplication.
QPixmap BrickPicture(const BrickType& type);

// The window icon: four coloured 2x2 bricks with their studs, drawn at 16, 32, 48 and 64 pixels.
QIcon AppIcon();

// A `side` x `side` square of `colour` for menus and lists, with a thin grey outline so that a
// white or very light colour still shows on a light menu.
QIcon SwatchIcon(Colour colour, int side);

}  // namespace tilemond
