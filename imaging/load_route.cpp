/*
 * Chooses a decoder for a picture file by its extension and gives the decoders' errors the form
 * that the load route reports. LoadPicture checks the extension, reads the file and passes the
 * bytes to DecodePictureFile, which works out the route itself because it can also be called
 * directly. An oversize error from either decoder becomes a PictureRefused with its own text;
 * other Errors are thrown anew under a kind for the format, with the path attached.
 */
#include "imaging/load_route.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/base/files.h"
#include "imaging/bmp_reader.h"
#include "imaging/jpeg_reader.h"
#include "imaging/picture_files.h"

namespace tilemond {

namespace {

std::string LowerAscii(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 may have.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

[[noreturn]] void ThrowTooLarge() {
  throw PictureRefused(ErrorKind::kPictureTooLarge, "The height or width of the picture exceeds " +
                                                        std::to_string(kMaxLoadSide) +
                                                        " pixel.\nPlease try a smaller picture.");
}

// The route of `path`; an extension no reader knows is refused before the file is read.
PictureRoute ReadableRoute(const std::string& path) {
  const PictureRoute route = RouteOf(path);
  if (route == PictureRoute::kRefused) {
    throw PictureRefused(ErrorKind::kUnknownExtension, "Only .BMP odr .JPG files can be loaded");
  }
  return route;
}

}  // namespace

std::string PictureRefused::caption() const {
  return kind() == ErrorKind::kPictureTooLarge ? "Image too large!" : "Error";
}

PictureRoute RouteOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  // Only the last dot counts: "a.bmp.JPG" gives "jpg". A name ending in a dot gives an empty
  // extension and so goes to BMP.
  const std::string extension = dot == std::string::npos ? "" : LowerAscii(name.substr(dot + 1));
  if (extension == "jpg" || extension == "jpeg") return PictureRoute::kJpeg;
  if (extension == "bmp" || extension.empty()) return PictureRoute::kBmp;
  return PictureRoute::kRefused;
}

Picture DecodePictureFile(const std::string& path, Bytes bytes, const RowsLoaded& loaded) {
  const bool jpeg = ReadableRoute(path) == PictureRoute::kJpeg;
  try {
    // Each decoder reads the header once and refuses a picture over the limit itself, before
    // any pixel memory is allocated; the route turns that into its own refusal.
    if (jpeg) return DecodeJpeg(bytes, kMaxLoadSide, loaded);
    Picture picture = DecodeBmp(bytes, kMaxLoadSide);
    // DecodeBmp reports no progress, so its rows are told once, all together.
    if (loaded) loaded(picture, picture.height());
    return picture;
  } catch (const PictureRefused&) {
    throw;
  } catch (const Error& e) {
    if (e.kind() == ErrorKind::kPictureTooLarge) ThrowTooLarge();
    throw Error(jpeg ? ErrorKind::kLoadJpeg : ErrorKind::kLoadBmp, path, e.what());
  }
}

Picture LoadPicture(const std::string& path, const RowsLoaded& loaded) {
  // Called only for its throw; the returned route is not needed here.
  ReadableRoute(path);
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  return DecodePictureFile(path, bytes, loaded);
}

}  // namespace tilemond
