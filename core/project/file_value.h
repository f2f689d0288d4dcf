#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/catalogue/owned_parts.h"
#include "core/project/project.h"

namespace tilemond {

// A project file as the reader's checks look at it, filled while the bytes stream past
// (core/project/project_stream.h): every value where a project has one, as much of it as its
// checks ask, and the long arrays (the mosaic, the edits) as compact numbers. Nothing of a
// value is kept that no check reads, so reading costs about the project's own size.

// The kind of a value, as JSON has them; kAbsent where a key is not there.
enum class FileKind : std::uint8_t {
  kAbsent,
  kNull,
  kFlag,
  kSigned,    // a whole number below 0 (or -0)
  kUnsigned,  // a whole number of 0 or more
  kFloat,     // a number with a fraction or exponent, or beyond 64 bits
  kString,
  kArray,
  kObject
};

// One value: its kind, a flag's, number's or string's value, and for an array the count of its
// items and the first of them (as many as its place may hold, each without what it holds).
struct FileValue {
  FileKind kind = FileKind::kAbsent;
  bool flag = false;
  std::int64_t whole = 0;      // kSigned
  std::uint64_t positive = 0;  // kUnsigned
  std::string text;            // kString
  std::size_t items = 0;       // kArray
  std::vector<FileValue> first;

  bool isWhole() const { return kind == FileKind::kSigned || kind == FileKind::kUnsigned; }
  // Whether it is a whole number within low..high; `value` is set to it when it is.
  bool within(std::int64_t low, std::int64_t high, std::int64_t& value) const;
  // The number as JSON writes it.
  std::string wholeText() const;
  // Empties it, keeping what it has allocated, for the next item of an array.
  void reset();
};

// An object: its kind (kObject, or what stands in its place), the keys it has of those its
// place knows, and the first of the others in the order of their bytes.
struct FileObject {
  FileKind kind = FileKind::kAbsent;
  std::set<std::string> known;
  std::optional<std::string> firstUnknown;
  bool has(const std::string& key) const { return known.contains(key); }
};

// An array of many items of one shape (the edits, the colour flags): the items of that shape
// in order, held as `Items` (a vector, or the mosaic's rows), then the first item not of that
// shape, whole as FileValue; items after it are only counted, as the checks stop at it.
template <typename Items>
struct FileList {
  FileKind kind = FileKind::kAbsent;
  std::size_t items = 0;
  Items kept;
  std::optional<FileValue> odd;
};

// The mosaic's rows of colour indices 0..254: their cells one after the other, and each row's
// length.
struct FileRows {
  std::vector<std::uint8_t> cells;
  std::vector<std::uint32_t> lengths;
  std::size_t size() const { return lengths.size(); }
};

struct PictureInput {
  FileObject shape;
  FileValue path, sha256, studs, crop;
  FileObject adjustmentsShape;
  FileValue brightness, contrast, saturation;  // the adjustments
  FileList<std::vector<std::int32_t>> presses;
};

struct CatalogueInput {
  FileObject shape;
  FileValue builtIn, file, text;
};

struct GridInput {
  FileObject shape;
  FileValue on, x, y;
};

struct MosaicInput {
  FileObject shape;
  FileValue width, height;
  FileList<FileRows> rows;
};

struct OwnedInput {
  FileObject shape;
  FileValue file, limitColours;
  FileList<std::vector<InventoryLot>> lots;
};

// A pair [colour, type] of the denied cells.
using DeniedCell = std::array<std::int32_t, 2>;

struct ProjectInput {
  FileObject shape;
  FileValue version;
  PictureInput picture;
  CatalogueInput catalogue;
  FileList<std::vector<std::uint8_t>> colours, types;
  FileList<std::vector<DeniedCell>> denied;
  FileValue matching, dithering, layout, studSize, format, quality, wantedQuantity, section, paper,
      previewStud, backing, baseplate;
  GridInput grid;
  FileList<std::vector<StudEdit>> edits;
  MosaicInput mosaic;
  OwnedInput owned;
};

}  // namespace tilemond
