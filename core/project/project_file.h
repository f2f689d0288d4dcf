#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/project/project.h"

namespace tilemond {

// The project file (.tilemond): UTF-8 JSON, described with an example in docs/formats.md
// ("Project files"). The top-level key "tilemond-project" holds the format version,
// kProjectVersion. The other keys:
//   "picture"    (absent before a picture is loaded) {"path", "sha256", "studs" (absent for a
//                picture loaded as it is, else [W, H], H 0 for the photo's aspect), "crop"
//                (absent for the whole photo, else [X, Y, W, H]), "brightness" [+10 or -10 per
//                press], "adjustments" {"brightness", "contrast", "saturation"}}
//   "catalogue"  {"built-in": NAME} or {"file": NAME, "text": TEXT}
//   "colours" [bool per colour], "matching" "rgb"|"perceptual",
//   "dithering" "none"|"floyd-steinberg", "types" [bool per type], "denied" [[c, t], ...],
//   "layout" "greedy"|"fewest", "stud-size", "grid" {"on", "x", "y"}, "format" "bmp"|"jpg",
//   "quality", "wanted-quantity" bool, "section", "paper" "a4"|"letter", "preview-stud"
//   "edits"      [[x, y, colour], ...]
//   "mosaic"     (absent before the first reduction) {"width", "height", "rows": [[c, ...], ...]}
//   "owned"      (absent without owned parts) {"file": NAME, "lots": [[ITEMTYPE, PART,
//                BRICKLINK-COLOUR, QUANTITY], ...], "limit-colours": bool}
//
// Unknown keys are refused, not skipped: a later version adds its keys as optional ones, and a
// program that does not know them refuses a file that uses them instead of dropping what they
// hold when it saves the project again. A file of a newer version is refused as such.
inline constexpr int kProjectVersion = 1;
inline constexpr char kProjectExtension[] = ".tilemond";
inline constexpr char kProjectMimeType[] = "application/x-tilemond-project";

// The largest project file read: a 999 x 999 mosaic of three-digit indices and as many edits
// fit with room to spare.
inline constexpr std::size_t kMaxProjectFileBytes = std::size_t{64} << 20;
// The most stud edits a project file holds: one for every stud of the largest mosaic. Only the
// last edit of a stud shows, so ProjectText keeps that one alone of each stud when there are
// more.
inline constexpr std::size_t kMaxStudEdits = std::size_t{kMaxPictureSide} * kMaxPictureSide;
// The most values (numbers, strings, arrays, ...) a project file holds: the largest mosaic and
// as many edits, with room to spare. Counted while the bytes stream past, so that a hostile
// file costs one pass before it is refused.
inline constexpr std::size_t kMaxProjectValues = std::size_t{6} * kMaxStudEdits;
// The largest side and place of a crop read; the photo road checks it against the photo.
inline constexpr std::int64_t kMaxCropSide = 1 << 16;
// The deepest nesting of arrays and objects a project has ("mosaic", "rows", a row).
inline constexpr int kMaxProjectDepth = 4;

// Reads the project in `bytes`. A relative picture path is taken relative to `folder` (the
// project file's folder; empty for the current one). Throws Error naming `fileName` and the
// fault with its place ("edits[3]: ...") for bytes that are no JSON, a newer version, a missing
// or unknown key, a value of the wrong kind, and an index, size or count out of range. The
// bytes are read in one pass that keeps compactly what a project holds (no JSON tree), and
// refuses there what breaks a limit (ProjectLimits); the rest is checked in a fixed order, so
// the fault told does not depend on the order of the keys.
Project ParseProject(std::span<const std::uint8_t> bytes, const std::string& fileName,
                     const std::string& folder);

// The project file's text. The picture path is written relative to `folder` (the folder the
// project file goes into) when it lies on the same file system root, with '/' between its
// parts. Throws Error when a text of the project (a path) is not UTF-8.
std::string ProjectText(const Project& project, const std::string& folder);

// Reads the project file at `path` (refusing a file larger than kMaxProjectFileBytes before
// reading it). Throws Error.
Project ReadProjectFile(const std::string& path);
// Writes ProjectText(project) to `path` atomically. Throws Error.
void WriteProjectFile(const std::string& path, const Project& project);

// The folder a project file's relative paths start from.
std::string ProjectFolder(const std::string& projectPath);

}  // namespace tilemond
