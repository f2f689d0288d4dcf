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
// drawn thinner and carries its size ("4x6") on its top, and a tile (a type named "Tile ...") is
// drawn as thin, with a smooth top and its size where that fits. Needs a QGuiApplication.
QPixmap BrickPicture(const BrickType& type);

// The window icon: four coloured 2x2 bricks with their studs, drawn at 16, 32, 48 and 64 pixels.
QIcon AppIcon();

}  // namespace tilemond
