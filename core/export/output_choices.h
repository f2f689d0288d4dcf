#pragma once

namespace tilemond {

// The file format of the saved result drawing ("Bitmap " or "JPG" in the result window).
enum class ResultFormat { kBmp, kJpg };

// The paper the building instructions are laid out for.
enum class Paper { kA4, kLetter };

}  // namespace tilemond
