#pragma once

#include "core/project/project.h"

namespace tilemond::test {

// A project with something in every part: a photo with presses, a catalogue file's text, every
// choice away from its default, denied pairs, edits, a 3 x 2 mosaic and owned parts. Its picture
// lies at `folder`/pics/cat.jpg.
Project FullProject(const std::string& folder);

}  // namespace tilemond::test
