#include "imaging/jpeg_glue.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// jpeglib.h expects FILE and size_t to be declared before it; jerror.h needs its configuration.
// clang-format off
#include <stddef.h>
#include <stdio.h>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "imaging/picture_files.h"

namespace tilemond::jpeg {

namespace {

// A progressive file may hold any number of scans, each of which costs a pass over the
// coefficients; real encoders write about ten. More than this is refused as hostile.
constexpr int kMaxScans = 500;

static_assert(kMessageSize >= JMSG_LENGTH_MAX, "libjpeg formats messages of up to JMSG_LENGTH_MAX");

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char* message;  // kMessageSize bytes
};

[[noreturn]] void Fail(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void Silent(j_common_ptr) {}

// Warnings that mean picture data is lost or garbled: libjpeg would go on and fill the rest
// with grey, so the file is refused instead. Other warnings (extraneous bytes between markers,
// an unknown JFIF version) leave the picture whole and are accepted.
bool LosesData(int code) {
  return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE ||
         code == JWRN_ARITH_BAD_CODE || code == JWRN_MUST_RESYNC;
}

void Emit(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  if (LosesData(info->err->msg_code)) Fail(info);
  ++info->err->num_warnings;
}

void Install(ErrorManager& manager, char* message) {
  jpeg_std_error(&manager.base);
  manager.base.error_exit = Fail;
  manager.base.output_message = Silent;
  manager.base.emit_message = Emit;
  manager.message = message;
}

void CountScans(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(manager->message, kMessageSize, "the file holds more than %d scans", kMaxScans);
    std::longjmp(manager->jump, 1);
  }
}

// Everything a decoding call needs, so that nothing with a destructor lives in its frame.
struct Decoder {
  jpeg_decompress_struct info;
  ErrorManager errors;
  jpeg_progress_mgr progress;
  unsigned char* row;  // one row of samples, from std::malloc
};

void Begin(Decoder& d, DecodeJob& job) {
  d.info.err = &d.errors.base;
  jpeg_create_decompress(&d.info);
  d.progress = {};
  d.progress.progress_monitor = CountScans;
  d.info.progress = &d.progress;
  jpeg_mem_src(&d.info, job.data, static_cast<unsigned long>(job.size));
  jpeg_read_header(&d.info, TRUE);
  const J_COLOR_SPACE space = d.info.jpeg_color_space;
  const bool cmyk = space == JCS_CMYK || space == JCS_YCCK;
  // The padded form is libjpeg-turbo's and, read as 32-bit values, is the picture's only on a
  // little-endian machine.
#if defined(JCS_EXTENSIONS) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  job.padded = !cmyk && job.place != nullptr;
  d.info.out_color_space = cmyk ? JCS_CMYK : job.padded ? JCS_EXT_RGBX : JCS_RGB;
#else
  job.padded = false;
  d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
#endif
  job.width = static_cast<int>(d.info.image_width);
  job.height = static_cast<int>(d.info.image_height);
  job.components = cmyk ? 4 : 3;
  job.adobeCmyk = cmyk && d.info.saw_Adobe_marker;
}

}  // namespace

bool ReadHeader(DecodeJob& job) {
  Decoder d = {};
  Install(d.errors, job.message);
  if (setjmp(d.errors.jump)) {
    jpeg_destroy_decompress(&d.info);
    return false;
  }
  Begin(d, job);
  jpeg_destroy_decompress(&d.info);
  return true;
}

bool Decode(DecodeJob& job) {
  Decoder d = {};
  Install(d.errors, job.message);
  if (setjmp(d.errors.jump)) {
    jpeg_destroy_decompress(&d.info);
    std::free(d.row);
    return false;
  }
  Begin(d, job);
  if (job.maxSide > 0 && (job.width > job.maxSide || job.height > job.maxSide)) {
    job.tooLarge = true;
    jpeg_destroy_decompress(&d.info);
    return false;
  }
  const int components = job.padded ? 4 : job.components;
  const std::size_t stride = std::size_t(job.width) * components;
  d.row = job.padded ? nullptr : static_cast<unsigned char*>(std::malloc(stride));
  if ((!job.padded && !d.row) || !job.start(job.context, job)) {
    std::snprintf(job.message, kMessageSize, "there is not enough memory for its pixels");
    jpeg_destroy_decompress(&d.info);
    std::free(d.row);
    return false;
  }
  jpeg_start_decompress(&d.info);
  if (d.info.output_components != components) {
    std::snprintf(job.message, kMessageSize, "unexpected number of colour components (%d)",
                  d.info.output_components);
    jpeg_destroy_decompress(&d.info);
    std::free(d.row);
    return false;
  }
  while (d.info.output_scanline < d.info.output_height) {
    const auto y = static_cast<int>(d.info.output_scanline);
    JSAMPROW row = job.padded ? job.place(job.context, y) : d.row;
    jpeg_read_scanlines(&d.info, &row, 1);
    job.row(job.context, y, row);
  }
  // The rows are complete; what may follow the last scan is not read.
  jpeg_destroy_decompress(&d.info);
  std::free(d.row);
  return true;
}

// The destination hands each full buffer to the sink.
struct Encoder {
  jpeg_compress_struct info;
  ErrorManager errors;
  jpeg_destination_mgr destination;
  Sink sink;
  void* context;
  unsigned char buffer[65536];
  char message[kMessageSize];
};

namespace {

Encoder& Owner(j_compress_ptr info) {
  return *reinterpret_cast<Encoder*>(reinterpret_cast<char*>(info) - offsetof(Encoder, info));
}

void InitDestination(j_compress_ptr info) {
  Encoder& e = Owner(info);
  e.destination.next_output_byte = e.buffer;
  e.destination.free_in_buffer = sizeof e.buffer;
}

boolean EmptyBuffer(j_compress_ptr info) {
  Encoder& e = Owner(info);
  if (!e.sink(e.context, e.buffer, sizeof e.buffer)) ERREXIT(info, JERR_FILE_WRITE);
  InitDestination(info);
  return TRUE;
}

void TermDestination(j_compress_ptr info) {
  Encoder& e = Owner(info);
  const std::size_t used = sizeof e.buffer - e.destination.free_in_buffer;
  if (used > 0 && !e.sink(e.context, e.buffer, used)) ERREXIT(info, JERR_FILE_WRITE);
}

}  // namespace

namespace {

bool Construct(Encoder* e) {
  if (setjmp(e->errors.jump)) return false;
  jpeg_create_compress(&e->info);
  e->destination.init_destination = InitDestination;
  e->destination.empty_output_buffer = EmptyBuffer;
  e->destination.term_destination = TermDestination;
  e->info.dest = &e->destination;
  return true;
}

}  // namespace

Encoder* CreateEncoder(Sink sink, void* context) {
  auto* e = static_cast<Encoder*>(std::calloc(1, sizeof(Encoder)));
  if (!e) return nullptr;
  Install(e->errors, e->message);
  e->sink = sink;
  e->context = context;
  e->info.err = &e->errors.base;
  if (!Construct(e)) {
    DestroyEncoder(e);
    return nullptr;
  }
  return e;
}

bool StartEncoding(Encoder* e, int width, int height, int quality) {
  if (setjmp(e->errors.jump)) return false;
  e->info.image_width = static_cast<JDIMENSION>(width);
  e->info.image_height = static_cast<JDIMENSION>(height);
  e->info.input_components = 3;
  e->info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&e->info);
  jpeg_set_quality(&e->info, quality, TRUE);
  jpeg_start_compress(&e->info, TRUE);
  return true;
}

bool EncodeRow(Encoder* e, const unsigned char* rgb) {
  if (setjmp(e->errors.jump)) return false;
  JSAMPROW row = const_cast<JSAMPROW>(rgb);  // libjpeg only reads input rows
  jpeg_write_scanlines(&e->info, &row, 1);
  return true;
}

bool FinishEncoding(Encoder* e) {
  if (setjmp(e->errors.jump)) return false;
  jpeg_finish_compress(&e->info);
  return true;
}

const char* EncoderMessage(const Encoder* e) { return e->message; }

void DestroyEncoder(Encoder* e) {
  if (!e) return;
  jpeg_destroy_compress(&e->info);
  std::free(e);
}

}  // namespace tilemond::jpeg

namespace tilemond {

std::string JpegLibraryVersion() {
#ifdef LIBJPEG_TURBO_VERSION_NUMBER
  constexpr int kNumber = LIBJPEG_TURBO_VERSION_NUMBER;  // major * 1000000 + minor * 1000 + patch
  return "libjpeg-turbo " + std::to_string(kNumber / 1000000) + "." +
         std::to_string(kNumber / 1000 % 1000) + "." + std::to_string(kNumber % 1000);
#else
  return "libjpeg " + std::to_string(JPEG_LIB_VERSION / 10) + "." +
         std::to_string(JPEG_LIB_VERSION % 10);
#endif
}

}  // namespace tilemond
