/*
 * Encodes raw samples into JPEG files in memory with libjpeg and finds markers in the result. The
 * encoder follows the order libjpeg needs: colour space, defaults, then the options that override
 * them, then start, rows and finish. Errors go to libjpeg's standard handler, which ends the
 * process, so options must form a valid file.
 */
#include "jpeg_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <stddef.h>
#include <stdio.h>
#include <jpeglib.h>
// clang-format on

namespace tilemond::test {

namespace {

// Builds 3 components * 64 coefficients * 3 steps = 576 scans.
std::vector<jpeg_scan_info> ManyScans() {
  std::vector<jpeg_scan_info> scans;
  auto add = [&](int component, int ss, int se, int ah, int al) {
    jpeg_scan_info s{};
    s.comps_in_scan = 1;
    s.component_index[0] = component;
    s.Ss = ss, s.Se = se, s.Ah = ah, s.Al = al;
    scans.push_back(s);
  };
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 64; ++k) {  // coefficient by coefficient, in three bit steps each
      // The first scan sends a coefficient without its two low bits, and the next two add one bit
      // each. The order matters: a refinement must follow the scan it refines, and a component's
      // coefficient 0 must come before its others.
      add(c, k, k, 0, 2);
      add(c, k, k, 2, 1);
      add(c, k, k, 1, 0);
    }
  }
  return scans;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(int width, int height,
                                     const std::vector<std::uint8_t>& samples,
                                     const JpegOptions& options) {
  using Colours = JpegOptions::Colours;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the memory and leaves it to the caller, hence the free after the copy.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  const bool fourInks = options.colours == Colours::kCmyk || options.colours == Colours::kYcck;
  info.input_components = options.colours == Colours::kGrey ? 1 : fourInks ? 4 : 3;
  info.in_color_space = options.colours == Colours::kGrey ? JCS_GRAYSCALE
                        : fourInks                        ? JCS_CMYK
                                                          : JCS_RGB;
  jpeg_set_defaults(&info);
  // Must follow jpeg_set_defaults, which would choose plain CMYK again, and precede the sampling
  // factors, which it resets.
  if (options.colours == Colours::kYcck) jpeg_set_colorspace(&info, JCS_YCCK);
  if (fourInks) info.write_Adobe_marker = options.adobeMarker ? TRUE : FALSE;
  jpeg_set_quality(&info, options.quality, TRUE);
  info.comp_info[0].h_samp_factor = options.lumaH;
  info.comp_info[0].v_samp_factor = options.lumaV;
  info.arith_code = options.arithmetic ? TRUE : FALSE;
  info.restart_in_rows = options.restartRows;
  // Declared out here because info.scan_info points into it until compression finishes.
  std::vector<jpeg_scan_info> scans;
  if (options.progressive) jpeg_simple_progression(&info);
  if (options.manyScans) {
    scans = ManyScans();
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = std::size_t(width) * info.input_components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

std::size_t FindMarker(const std::vector<std::uint8_t>& jpeg, std::uint8_t code) {
  // Compares raw byte pairs without parsing segments, so a pair inside a segment's contents counts
  // too. Files under two bytes give npos.
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
  }
  return std::string::npos;
}

}  // namespace tilemond::test
