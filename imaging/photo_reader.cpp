// The photo road: libvips reads the photo (any format it reads safely, streaming, JPEGs shrunk
// while they are decoded), our AreaAverage scales it in linear light, and the small result is
// stood upright. Only this file knows libvips.
#include <vips/vips.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/files.h"
#include "imaging/area_average.h"
#include "imaging/bmp_reader.h"
#include "imaging/photo.h"
#include "imaging/photo_geometry.h"
#include "imaging/photo_limits.h"
#include "imaging/picture_files.h"
#include "imaging/tiff_tiles.h"

namespace tilemond {

namespace {

// A JPEG is decoded at 1/2, 1/4 or 1/8 of its size (libjpeg averages each block while it
// decodes, in gamma) only as far as at least this many pixels per stud remain to be averaged in
// linear light.
constexpr double kPixelsPerStudAfterShrink = 4;

const char kFormats[] = "JPEG, PNG, WebP, TIFF, GIF, HEIF, AVIF or BMP";

void IgnoreMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// libvips is started once per process. Loaders that libvips marks as unfit for untrusted files
// (ImageMagick, PDF, SVG, FITS and such) are blocked: photos come from anywhere. Its warnings
// (data it could repair) are not shown; what it cannot read comes back as an error. The road
// reads a photo top to bottom through one loader, so libvips works on one thread: more threads
// are no faster and each holds pixels (a row of tiles of a TIFF) of its own.
void StartVips() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    started = vips_init("tilemond") == 0;
    if (!started) return;
    vips_block_untrusted_set(TRUE);
    vips_cache_set_max(0);
    vips_concurrency_set(1);
    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, IgnoreMessage, nullptr);
  });
  if (!started) throw Error("The photo reader (libvips) could not be started.");
}

struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
using ImageRef = std::unique_ptr<VipsImage, Unref>;
using SourceRef = std::unique_ptr<VipsSource, Unref>;

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// What libvips last reported, as one sentence; its error buffer is emptied. Some of its
// loaders stop on damaged data without a word.
std::string VipsCause() {
  std::string text = vips_error_buffer();
  vips_error_clear();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ';';
  }
  if (text.empty()) return "the file is damaged or cut short.";
  return text.ends_with('.') ? text : text + ".";
}

[[noreturn]] void ThrowUnreadable(const std::string& name, const std::string& cause) {
  throw Error("Cannot load " + Quoted(name) + " as a photo: " + cause);
}

[[noreturn]] void ThrowTooLarge(int width, int height) {
  throw PictureRefused(ErrorKind::kPictureTooLarge,
                       "The photo is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, more than " + std::to_string(kMaxPhotoSide) +
                           " per side.\nPlease try a smaller photo.");
}

void CheckPhotoSize(std::int64_t width, std::int64_t height) {
  if (width > kMaxPhotoSide || height > kMaxPhotoSide) {
    ThrowTooLarge(static_cast<int>(width), static_cast<int>(height));
  }
}

// True iff the loader of that type name is blocked (libvips marks it unsafe for untrusted files).
bool Blocked(const char* loader) {
  const auto* type = static_cast<VipsOperationClass*>(g_type_class_ref(g_type_from_name(loader)));
  const bool blocked = (type->flags & VIPS_OPERATION_BLOCKED) != 0;
  g_type_class_unref(const_cast<VipsOperationClass*>(type));
  return blocked;
}

// What libvips calls the kind of file a loader reads, e.g. "load JPEG2000 image".
std::string Description(const char* loader) {
  auto* type = static_cast<VipsObjectClass*>(g_type_class_ref(g_type_from_name(loader)));
  std::string description = type->description;
  g_type_class_unref(type);
  const std::string load = "load ";
  return description.starts_with(load) ? description.substr(load.size()) : description;
}

// The bytes a BMP's headers, bit masks and colour table fit in: a file's first bytes are enough
// to check its size before the whole file is read.
constexpr gint64 kBmpHeadBytes = 14 + 124 + 16 + 256 * 4;

// What reading the photo costs where its loader holds the whole frame (LoaderFrameCost).
std::optional<FrameCost> WholeFrameCost(const std::string& loader, VipsImage* header) {
  int interlaced = 0;
  if (vips_image_get_typeof(header, "interlaced") != 0 &&
      vips_image_get_int(header, "interlaced", &interlaced) != 0) {
    vips_error_clear();
  }
  return LoaderFrameCost(loader, Description(loader.c_str()), header->Bands,
                         static_cast<int>(vips_format_sizeof(header->BandFmt)), interlaced != 0);
}

// A photo file, opened anew for each pass (libvips reads a source once).
class PhotoFile {
 public:
  // A BMP file (bmp()) goes no further than its first bytes (bmpHead()): our own reader takes
  // it.
  PhotoFile(std::string name, std::function<VipsSource*()> open)
      : name_(std::move(name)), open_(std::move(open)) {
    StartVips();
    SourceRef source = openSource();
    const unsigned char* head = nullptr;
    const gint64 got =
        vips_source_sniff_at_most(source.get(), const_cast<unsigned char**>(&head), 2);
    if (got == 0) ThrowUnreadable(name_, "the file is empty.");
    bmp_ = got == 2 && head[0] == 'B' && head[1] == 'M';
    if (bmp_) {
      const gint64 kept = vips_source_sniff_at_most(
          source.get(), const_cast<unsigned char**>(&head), kBmpHeadBytes);
      if (kept > 0) bmpHead_.assign(head, head + kept);
      return;
    }
    const char* loader = vips_foreign_find_load_source(source.get());
    if (!loader) {
      vips_error_clear();
      ThrowUnreadable(name_,
                      std::string("the file holds no picture in a format that can be read (") +
                          kFormats + ").");
    }
    if (Blocked(loader)) {
      ThrowUnreadable(name_, std::string("the file holds a picture of a kind that is not read (") +
                                 Description(loader) + "); photos are read as " + kFormats + ".");
    }
    jpeg_ = std::string(loader).starts_with("VipsForeignLoadJpeg");
    header_ = load(std::move(source), 1);
    CheckPhotoSize(header_->Xsize, header_->Ysize);
    if (const std::optional<FrameCost> cost = WholeFrameCost(loader, header_.get())) {
      CheckFrameMemory(*cost, header_->Xsize, header_->Ysize);
    }
    if (IsTiffLoader(loader)) checkTiffTiles();
    orientation_ = OrientationOf(vips_image_get_orientation(header_.get()));
  }

  bool bmp() const { return bmp_; }
  const std::string& name() const { return name_; }
  // The first bytes of a BMP file, enough for its headers and colour table.
  Bytes bmpHead() const { return bmpHead_; }

  PhotoSize storedSize() const { return {header_->Xsize, header_->Ysize}; }
  Orientation orientation() const { return orientation_; }

  // The photo as 3 bands of 8-bit sRGB, laid on white where it is transparent; a JPEG decoded
  // at 1/shrink of its size.
  ImageRef rgb(int shrink) {
    ImageRef image = shrink > 1 ? load(openSource(), shrink) : std::move(header_);
    image = step(std::move(image), [](VipsImage* in, VipsImage** out) {
      return vips_colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
    });
    if (vips_image_hasalpha(image.get())) {
      image = step(std::move(image), [](VipsImage* in, VipsImage** out) {
        VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
        const int failed = vips_flatten(in, out, "background", white, nullptr);
        vips_area_unref(VIPS_AREA(white));
        return failed;
      });
    }
    image = step(std::move(image),
                 [](VipsImage* in, VipsImage** out) { return vips_cast_uchar(in, out, nullptr); });
    if (image->Bands > 3) {
      image = step(std::move(image), [](VipsImage* in, VipsImage** out) {
        return vips_extract_band(in, out, 0, "n", 3, nullptr);
      });
    }
    if (image->Bands != 3) ThrowUnreadable(name_, "its colours cannot be turned into RGB.");
    return image;
  }

  [[noreturn]] void fail() const { ThrowUnreadable(name_, VipsCause()); }

 private:
  SourceRef openSource() const {
    SourceRef source(open_());
    if (!source) throw Error("Cannot open " + Quoted(name_) + ": " + VipsCause());
    return source;
  }

  // The header of the photo; pixels are decoded only as they are read, top to bottom. Damage
  // libvips notices is an error, not a picture filled in.
  ImageRef load(SourceRef source, int shrink) const {
    VipsImage* image = nullptr;
    const int failed =
        jpeg_ ? vips_jpegload_source(source.get(), &image, "shrink", shrink, "access",
                                     VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR, nullptr)
              : !(image =
                      vips_image_new_from_source(source.get(), "", "access", VIPS_ACCESS_SEQUENTIAL,
                                                 "fail_on", VIPS_FAIL_ON_ERROR, nullptr));
    if (failed) fail();
    return ImageRef(image);
  }

  // A tiled TIFF is read a row of tiles at a time; that row must fit the memory bound.
  void checkTiffTiles() const {
    const SourceRef source = openSource();
    TiffInput input;
    input.read = [&source](void* buffer, std::int64_t count) {
      return vips_source_read(source.get(), buffer, static_cast<std::size_t>(count));
    };
    input.seek = [&source](std::int64_t offset, int whence) {
      return vips_source_seek(source.get(), offset, whence);
    };
    input.length = vips_source_length(source.get());
    const TiffTiles tiles = ReadTiffTiles(input);
    vips_error_clear();
    if (tiles.width <= 0 || tiles.height <= 0) return;
    CheckTileRowMemory(
        TiffTileRowCost(header_->Bands, static_cast<int>(vips_format_sizeof(header_->BandFmt))),
        header_->Xsize, header_->Ysize, tiles.width, tiles.height);
  }

  ImageRef step(ImageRef in, const std::function<int(VipsImage*, VipsImage**)>& operation) const {
    VipsImage* out = nullptr;
    if (operation(in.get(), &out)) fail();
    return ImageRef(out);
  }

  std::string name_;
  std::function<VipsSource*()> open_;
  bool bmp_ = false;
  std::vector<std::uint8_t> bmpHead_;
  bool jpeg_ = false;
  ImageRef header_;
  Orientation orientation_;
};

// The largest JPEG shrink (1, 2, 4 or 8) that leaves kPixelsPerStudAfterShrink pixels per stud.
int ShrinkFor(Area area, StudCount cells) {
  for (int shrink = 8; shrink > 1; shrink /= 2) {
    if (area.width / shrink >= kPixelsPerStudAfterShrink * cells.width &&
        area.height / shrink >= kPixelsPerStudAfterShrink * cells.height) {
      return shrink;
    }
  }
  return 1;
}

struct SinkJob {
  AreaAverage* average;
  std::string failure;
};

int TakeRows(VipsRegion* region, VipsRect* area, void* job) {
  auto* sink = static_cast<SinkJob*>(job);
  try {
    for (int y = area->top; y < area->top + area->height; ++y) {
      sink->average->addRow(
          reinterpret_cast<const std::uint8_t*>(VIPS_REGION_ADDR(region, area->left, y)));
    }
  } catch (const std::exception& e) {
    sink->failure = e.what();
    return -1;
  }
  return 0;
}

// Streams the rows of `image` that reach into `area` through an AreaAverage.
Picture Average(PhotoFile& file, ImageRef image, Area area, StudCount cells) {
  // Only the whole-pixel box around the area is converted and handed on.
  const int left = std::max(0, static_cast<int>(std::floor(area.x)));
  const int top = std::max(0, static_cast<int>(std::floor(area.y)));
  const int right = std::min(image->Xsize, static_cast<int>(std::ceil(area.x + area.width)));
  const int bottom = std::min(image->Ysize, static_cast<int>(std::ceil(area.y + area.height)));
  VipsImage* box = nullptr;
  if (vips_extract_area(image.get(), &box, left, top, right - left, bottom - top, nullptr)) {
    file.fail();
  }
  ImageRef boxed(box);
  AreaAverage average({right - left, bottom - top},
                      {area.x - left, area.y - top, area.width, area.height}, cells);
  SinkJob job{&average, {}};
  if (vips_sink_disc(boxed.get(), TakeRows, &job)) {
    if (!job.failure.empty()) throw Error(job.failure);
    file.fail();
  }
  return average.result();
}

// Runs `read` on a BMP file, its size checked first; its errors come back naming the file.
template <typename Read>
auto ReadBmpPhoto(const std::string& name, Bytes bytes, Read read) {
  try {
    const BmpHeader header = ReadBmpHeader(bytes);
    CheckPhotoSize(header.width, header.height);
    CheckFrameMemory(BmpCost(header.bitsPerPixel), header.width, header.height);
    return read(header);
  } catch (const PictureRefused&) {
    throw;
  } catch (const Error& e) {
    throw Error("Cannot load " + Quoted(name) + " as a BMP picture: " + e.what());
  }
}

Picture ScaleBmp(const std::string& name, Bytes bytes, StudCount studs,
                 const std::optional<PhotoCrop>& crop) {
  const Picture picture =
      ReadBmpPhoto(name, bytes, [&](const BmpHeader&) { return DecodeBmp(bytes, kMaxPhotoSide); });
  const PhotoSize size{picture.width(), picture.height()};
  const StudArea part = StudAreaOf(name, size, studs, crop);
  AreaAverage average(size, part.area, part.mosaic);
  std::vector<std::uint8_t> rgb(std::size_t(size.width) * 3);
  for (int y = 0; y < size.height; ++y) {
    const Colour* row = picture.row(y);
    for (int x = 0; x < size.width; ++x) {
      rgb[std::size_t(x) * 3] = static_cast<std::uint8_t>(RedOf(row[x]));
      rgb[std::size_t(x) * 3 + 1] = static_cast<std::uint8_t>(GreenOf(row[x]));
      rgb[std::size_t(x) * 3 + 2] = static_cast<std::uint8_t>(BlueOf(row[x]));
    }
    average.addRow(rgb.data());
  }
  return average.result();
}

Picture Scale(PhotoFile& file, StudCount studs, const std::optional<PhotoCrop>& crop) {
  const Orientation orientation = file.orientation();
  const PhotoSize stored = file.storedSize();
  const StudArea part = StudAreaOf(file.name(), Turned(stored, orientation), studs, crop);
  const StudCount cells = Turned(part.mosaic, orientation);
  Area area = StoredArea(part.area, stored, orientation);

  const int shrink = ShrinkFor(area, cells);
  ImageRef image = file.rgb(shrink);
  // The shrunk picture covers the whole photo; its last block may hold fewer pixels.
  const double sx = double(image->Xsize) / stored.width;
  const double sy = double(image->Ysize) / stored.height;
  area = {area.x * sx, area.y * sy, area.width * sx, area.height * sy};
  return Upright(Average(file, std::move(image), area, cells), orientation);
}

PhotoFile OpenPhotoFile(const std::string& path) {
  // A device or a pipe could be read without end (/dev/zero); only plain files are photos.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::is_directory(status)) {
    throw Error("Cannot open " + Quoted(path) + ": it is a folder, not a file.");
  }
  if (!ec && !std::filesystem::is_regular_file(status)) {
    throw Error("Cannot open " + Quoted(path) + ": it is no regular file.");
  }
  return PhotoFile(path, [path] { return vips_source_new_from_file(path.c_str()); });
}

}  // namespace

std::string PhotoLibraryVersion() { return vips_version_string(); }

PhotoSize ReadPhotoSize(const std::string& path) {
  const PhotoFile file = OpenPhotoFile(path);
  if (!file.bmp()) return Turned(file.storedSize(), file.orientation());
  return ReadBmpPhoto(path, file.bmpHead(), [](const BmpHeader& header) {
    return PhotoSize{static_cast<int>(header.width), static_cast<int>(header.height)};
  });
}

Picture LoadPhoto(const std::string& path, StudCount studs, const std::optional<PhotoCrop>& crop) {
  PhotoFile file = OpenPhotoFile(path);
  if (file.bmp()) {
    // Its size is checked from the headers before the whole file is read.
    ReadBmpPhoto(path, file.bmpHead(), [](const BmpHeader&) { return 0; });
    return ScaleBmp(path, ReadFileBytes(path), studs, crop);
  }
  return Scale(file, studs, crop);
}

Picture DecodePhoto(const std::string& name, Bytes bytes, StudCount studs,
                    const std::optional<PhotoCrop>& crop) {
  if (bytes.empty()) ThrowUnreadable(name, "the file is empty.");
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    return ScaleBmp(name, bytes, studs, crop);
  }
  PhotoFile file(name, [bytes] { return vips_source_new_from_memory(bytes.data(), bytes.size()); });
  return Scale(file, studs, crop);
}

}  // namespace tilemond
