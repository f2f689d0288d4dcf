#pragma once

// The C-style layer around libjpeg. libjpeg reports errors by longjmp, which must not cross a
// C++ frame with destructors, so every function here holds only plain data, catches libjpeg's
// longjmp itself and returns false with the message filled in. The C++ side turns that into
// an Error after the call has returned.

#include <cstddef>

namespace tilemond::jpeg {

inline constexpr std::size_t kMessageSize = 256;

struct DecodeJob {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  // Filled by ReadHeader and Decode.
  int width = 0;
  int height = 0;
  int components = 0;      // 3: RGB; 4: CMYK as stored
  bool adobeCmyk = false;  // CMYK in Adobe's inverted form (an Adobe marker was present)
  // For Decode: the largest width and height to decode (0: any). A larger picture sets
  // tooLarge and is refused before any pixel memory is allocated.
  int maxSide = 0;
  bool tooLarge = false;
  // For Decode: where the picture goes, a row at a time, so that it is never held whole in a
  // buffer of its own. start(context, job) is called once the size is known and accepted, before
  // any row is decoded, and returns false when it cannot take the picture (no memory). Then
  // row(context, y, samples) gets each row from the top: width * components bytes, valid during
  // the call. Neither may throw or longjmp.
  bool (*start)(void* context, const DecodeJob& job) = nullptr;
  void (*row)(void* context, int y, const unsigned char* samples) = nullptr;
  // For Decode, optional: where row y of a picture that is not CMYK goes. libjpeg then writes
  // each such row there itself, as width * 4 bytes (red, green, blue and a byte of no meaning),
  // sets `padded`, and row() gets those bytes where they are: no row is copied.
  unsigned char* (*place)(void* context, int y) = nullptr;
  bool padded = false;
  void* context = nullptr;
  char message[kMessageSize] = {};
};

// Reads the markers up to the first scan: size and colour form, no pixel.
bool ReadHeader(DecodeJob& job);
// Reads the markers once and decodes the whole picture, handing it over through job.start and
// job.row.
bool Decode(DecodeJob& job);

// Receives the compressed bytes. Returns false when they could not be stored; the sink keeps
// its own account of why, and the encoder stops with a failure.
using Sink = bool (*)(void* context, const unsigned char* data, std::size_t size);

struct Encoder;

// Starts a sequential colour JPEG of 8-bit RGB rows at `quality` with baseline tables forced.
// Returns null only when out of memory; a failure to start is reported by the first call.
Encoder* CreateEncoder(Sink sink, void* context);
bool StartEncoding(Encoder* encoder, int width, int height, int quality);
bool EncodeRow(Encoder* encoder, const unsigned char* rgb);
bool FinishEncoding(Encoder* encoder);
const char* EncoderMessage(const Encoder* encoder);
void DestroyEncoder(Encoder* encoder);

}  // namespace tilemond::jpeg
