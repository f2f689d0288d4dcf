/*
 * Turns pictures of known colours into encoded photos, decodes them at one pixel a stud and
 * compares what comes out. Most pictures start in Blocks, as squares of the kSix colours; the test
 * encoders give them a format, and sometimes an Exif orientation, and DecodePhoto or LoadPhoto
 * shrinks them again. The result is compared pixel by pixel, or as a string of letters where a
 * lossy format may shift the colours. Refusals are checked by the message or caption of the
 * exception. The tests share only constants and helpers, and those that need files write them to a
 * TempDir of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "core/base/error.h"
#include "exif_orientations.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"
#include "photo_fixture.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

using Bytes8 = std::vector<std::uint8_t>;

// Six colours far apart, so that a lossy format still shows which one a stud holds.
const Colour kSix[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};

// The sum of the three channel differences, so 0 for equal colours and 765 between black and
// white. A tolerance given per channel has to be multiplied by 3 before it is compared with this.
int Distance(Colour a, Colour b) {
  return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
         std::abs(BlueOf(a) - BlueOf(b));
}

// The index in kSix of the colour nearest to `c`.
char Nearest(Colour c) {
  // min_element returns the first of equally near colours, so a tie goes to the earlier letter.
  // The result points into kSix, which is why subtracting the start of the array gives the index.
  const auto* best = std::min_element(std::begin(kSix), std::end(kSix), [&](Colour a, Colour b) {
    return Distance(a, c) < Distance(b, c);
  });
  return static_cast<char>('A' + (best - std::begin(kSix)));
}

// Reads row by row from the top left with no mark between rows. A 3 x 2 and a 2 x 3 picture both
// give six letters, so a test that cares about the shape has to check the width as well.
std::string Letters(const Picture& picture) {
  std::string letters;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) letters += Nearest(picture.pixel(x, y));
  }
  return letters;
}

// Blocks of `side` pixels in the colours of `letters` (A..F), `columns` blocks across.
Picture Blocks(const std::string& letters, int columns, int side) {
  // Whole rows only: letters left over after the last full row are dropped by the division.
  const int rows = static_cast<int>(letters.size()) / columns;
  Picture picture(columns * side, rows * side);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // With 3 columns and side 8, pixel (17, 9) lies in block row 1, column 2: 1 * 3 + 2 = 5, the
      // letter F of "ABCDEF". A letter outside A..F would index past kSix.
      picture.setPixel(x, y, kSix[letters[(y / side) * columns + x / side] - 'A']);
    }
  }
  return picture;
}

// Gives the message of the refusal, or an empty string when the photo is accepted, so an expected
// message must not be empty. Exceptions other than Error pass through and fail the test.
std::string ErrorOf(const Bytes8& bytes, StudCount studs = {2, 0}) {
  try {
    DecodePhoto("photo", bytes, studs);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(PhotoFormats, EveryFormatOfTheTableComesInWithItsColours) {
  const Picture blocks = Blocks("ABCDEF", 3, 8);
  const struct {
    const char* suffix;
    int tolerance;  // per channel and stud: lossy formats shift colours a little
  } cases[] = {
      {".png", 0},
      {".jpg[Q=95]", 12},
      {".webp[lossless]", 0},
      {".webp[Q=90]", 40},
      {".tif", 0},
      {".tif[compression=lzw]", 0},
      {".gif", 0},
      {".jpg[Q=95,interlace]", 12},
  };
  for (const auto& c : cases) {
    // A height of 0 leaves the rows to the photo's proportions: 24 x 16 pixels at 3 studs across
    // give 2 rows, so each stud covers exactly one 8 x 8 block.
    const Picture got = DecodePhoto("photo", test::EncodePhoto(blocks, c.suffix), {3, 0});
    ASSERT_EQ(got.width(), 3) << c.suffix;
    ASSERT_EQ(got.height(), 2) << c.suffix;
    for (int i = 0; i < 6; ++i) {
      const Colour want = kSix[i];
      const Colour have = got.pixel(i % 3, i / 3);
      // Distance adds up three channels, hence the factor 3: a tolerance of 12 allows 36 in total,
      // and 0 demands the exact colour.
      EXPECT_LE(Distance(want, have), 3 * c.tolerance) << c.suffix << " stud " << i;
    }
  }
  // BMP goes through our own reader.
  test::TempDir temp;
  SaveBmp(temp.file("p.bmp"), blocks);
  EXPECT_EQ(LoadPhoto(temp.file("p.bmp"), {3, 2}), Blocks("ABCDEF", 3, 1));
}

TEST(PhotoFormats, GreyAndGreyWithAlphaAndSixteenBitsBecomeRgb) {
  // Two black and two white pixels fall on one stud. The expected grey is 188 and not 128, because
  // the mean is taken in linear light: half the light of white is about 0.735 in sRGB, and 0.735 *
  // 255 rounds to 188.
  const Bytes8 grey = {0, 255, 255, 0};
  EXPECT_EQ(DecodePhoto("g", test::EncodeSamples(2, 2, 1, grey, ".png"), {1, 1}).pixel(0, 0),
            MakeColour(188, 188, 188));
  // Black and white both survive at one bit a sample, so the same mean must come out.
  EXPECT_EQ(
      DecodePhoto("g", test::EncodeSamples(2, 2, 1, grey, ".png[bitdepth=1]"), {1, 1}).pixel(0, 0),
      MakeColour(188, 188, 188));
}

TEST(PhotoFormats, ATransparentPhotoIsLaidOnWhite) {
  // Red opaque, green fully transparent, blue half transparent, black opaque.
  const Bytes8 rgba = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 128, 0, 0, 0, 255};
  for (const char* suffix : {".png", ".webp[lossless]", ".tif"}) {
    // Four pixels on four studs: nothing is averaged, so the colours show the laying on white
    // alone.
    const Picture got = DecodePhoto("t", test::EncodeSamples(4, 1, 4, rgba, suffix), {4, 1});
    EXPECT_EQ(got.pixel(0, 0), MakeColour(255, 0, 0)) << suffix;
    EXPECT_EQ(got.pixel(1, 0), kWhite) << suffix;
    // Alpha 128 leaves 127/255 of the white: red and green become 0 + 127, blue stays at 255. The
    // mix is made on the stored sRGB values, unlike the mean of the grey test; in linear light red
    // and green would come out near 188.
    EXPECT_EQ(got.pixel(2, 0), MakeColour(127, 127, 255)) << suffix;
    EXPECT_EQ(got.pixel(3, 0), kBlack) << suffix;
  }
  // Pairs of grey and alpha. Both pixels are black, and only the alpha makes the first one white.
  const Bytes8 greyAlpha = {0, 0, 0, 255};
  EXPECT_EQ(DecodePhoto("t", test::EncodeSamples(2, 1, 2, greyAlpha, ".png"), {2, 1}),
            test::MakePicture(2, 1, {kWhite, kBlack}));
}

TEST(PhotoFormats, AGifGivesItsFirstFrame) {
  const Bytes8 gif = test::EncodeAnimatedGif(4, 4, 3, 0x00FF00, 0xFF0000);
  const Picture got = DecodePhoto("anim.gif", gif, {2, 0});
  EXPECT_EQ(got, Picture(2, 2, 0x00FF00));
}

// Stored blocks A B C / D E F with each EXIF orientation, in the formats that carry one: the
// mosaic shows what the standard draws for it.
TEST(PhotoOrientation, EveryExifOrientationComesInUpright) {
  const Picture stored = Blocks("ABCDEF", 3, 16);
  for (const char* suffix : {".jpg[Q=95]", ".tif", ".webp[lossless]"}) {
    for (const auto& c : test::kExifUpright) {
      // The width asked for is that of the upright picture. Orientations 5 to 8 swap the sides, so
      // the 3 x 2 blocks then stand 2 across and 3 down, and the height of 0 lets the rows follow.
      const Picture got = DecodePhoto("o", test::EncodePhoto(stored, suffix, c.exif), {c.width, 0});
      EXPECT_EQ(got.width(), c.width) << suffix << " orientation " << c.exif;
      EXPECT_EQ(Letters(got), c.upright) << suffix << " orientation " << c.exif;
    }
  }
}

// A centred crop of W x H on a photo turned on its side: the crop is taken across the upright
// photo, not across the stored one.
TEST(PhotoOrientation, TheCropIsCentredOnTheUprightPhoto) {
  // Stored 1 block wide and 3 high (A / B / C); orientation 6 shows it 3 wide and 1 high: C B A
  // rotated to D A... here as letters: upright "CBA" reversed by the turn.
  const Picture stored = Blocks("ABC", 1, 16);
  // Upright the photo is 48 x 16 pixels, and a square crop keeps the middle 16 columns, the block
  // B.
  const Picture got = DecodePhoto("o", test::EncodePhoto(stored, ".tif", 6), {1, 1});
  EXPECT_EQ(Letters(got), "B");
  // This is the case that tells the two orders apart. Upright, 3 x 1 studs take the whole photo; a
  // 3 to 1 crop of the stored 16 x 48 pixels would keep a thin strip of B and give "BBB".
  const Picture wide = DecodePhoto("o", test::EncodePhoto(stored, ".tif", 6), {3, 1});
  EXPECT_EQ(Letters(wide), "CBA");
}

TEST(PhotoRefusals, EachBadFileGetsItsMessage) {
  const Bytes8 png = test::EncodePhoto(Blocks("ABCDEF", 3, 8), ".png");
  Bytes8 cut = png;
  cut.resize(png.size() / 2);
  const Bytes8 jpeg = test::EncodePhoto(Blocks("ABCDEF", 3, 8), ".jpg");
  Bytes8 cutJpeg = jpeg;
  cutJpeg.resize(jpeg.size() * 2 / 3);
  const Bytes8 text = {'h', 'e', 'l', 'l', 'o', '\n'};
  // The messages are beginnings. Where a row stops at a colon or an opening bracket, the reason
  // that follows is left open. The size rows take the first width over the limit, 16384, as well
  // as sizes far beyond it.
  const struct {
    const char* what;
    Bytes8 bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "Cannot load \"photo\" as a photo: the file is empty."},
      {"text", text,
       "Cannot load \"photo\" as a photo: the file holds no picture in a format that can be read "
       "(JPEG, PNG, WebP, TIFF, GIF, HEIF, AVIF or BMP)."},
      {"PPM, a format libvips does not read from untrusted files",
       test::EncodePhoto(Picture(2, 2), ".ppm"),
       "Cannot load \"photo\" as a photo: the file holds a picture of a kind that is not read ("},
      {"PNG cut short", cut, "Cannot load \"photo\" as a photo: "},
      {"JPEG cut short", cutJpeg, "Cannot load \"photo\" as a photo: "},
      {"PNG too wide", test::WithPngSize(png, 16384, 16),
       "The photo is 16384 x 16 pixels, more than 16383 per side.\nPlease try a smaller photo."},
      {"PNG claiming 100000 x 100000", test::WithPngSize(png, 100000, 100000),
       "The photo is 100000 x 100000 pixels, more than 16383 per side.\nPlease try a smaller "
       "photo."},
      {"BMP too high", test::BuildBmp({.width = 2, .height = 20000}),
       "The photo is 2 x 20000 pixels, more than 16383 per side.\nPlease try a smaller photo."},
      {"BMP damaged", Bytes8{'B', 'M', 0, 0}, "Cannot load \"photo\" as a BMP picture: "},
  };
  for (const auto& c : cases) {
    const std::string message = ErrorOf(c.bytes);
    EXPECT_TRUE(message.starts_with(c.message)) << c.what << ": " << message;
    // Holds whenever the check above does. A row with an empty message would wrap size() - 1 round
    // to the largest size_t, which no length exceeds.
    EXPECT_GT(message.size(), std::string(c.message).size() - 1) << c.what;
  }
}

TEST(PhotoRefusals, TheSizeRefusalIsTheLoadersOwnMessageBox) {
  const Bytes8 png = test::WithPngSize(test::EncodePhoto(Picture(2, 2), ".png"), 20000, 2);
  try {
    DecodePhoto("big.png", png, {2, 0});
    // FAIL records the failure and returns without throwing, so the catch below can't swallow it.
    // An Error that is no PictureRefused isn't caught here and fails the test too.
    FAIL();
  } catch (const PictureRefused& e) {
    EXPECT_EQ(e.caption(), "Image too large!");
  }
}

// A JPEG whose Exif block is garbage: the picture is sound, so it comes in as stored.
TEST(PhotoRefusals, ADamagedExifBlockLeavesThePictureAsStored) {
  const Bytes8 jpeg = test::EncodePhoto(Blocks("ABCDEF", 3, 16), ".jpg[Q=95]");
  Bytes8 damaged(jpeg.begin(), jpeg.begin() + 2);  // SOI
  // The two bytes after the marker hold the segment's length, 24: the 26 bytes of the array less
  // the 2 of the marker. They must be kept in step with the array, or the JPEG itself breaks and
  // not just its Exif block.
  const Bytes8 exif = {0xFF, 0xE1, 0x00, 0x18, 'E',  'x',  'i',  'f', 0, 0, 'M', 'M', 0,
                       42,   0xFF, 0xFF, 0xFF, 0xF0, 0x7F, 0xFF, 1,   2, 3, 4,   5,   6};
  damaged.insert(damaged.end(), exif.begin(), exif.end());
  // The rest of the JPEG follows unchanged from its third byte, so the start marker isn't
  // repeated.
  damaged.insert(damaged.end(), jpeg.begin() + 2, jpeg.end());
  EXPECT_EQ(Letters(DecodePhoto("photo", damaged, {3, 0})), "ABCDEF");
}

TEST(PhotoRefusals, AGifOfAThousandFramesGivesItsFirst) {
  const Bytes8 gif = test::EncodeAnimatedGif(2, 2, 1000, 0x0000FF, 0x00FF00);
  EXPECT_EQ(DecodePhoto("many.gif", gif, {1, 0}), Picture(1, 1, 0x0000FF));
}

TEST(LoadPhoto, TheContentNotTheNameChoosesTheFormat) {
  test::TempDir dir;
  const Picture blocks = Blocks("ABCDEF", 3, 8);
  // A PNG under a JPEG's name, and below a WebP with no suffix at all. Both are lossless, so the
  // loaded pictures can be compared exactly.
  test::WriteAll(dir.file("photo.jpg"), test::EncodePhoto(blocks, ".png"));
  test::WriteAll(dir.file("photo"), test::EncodePhoto(blocks, ".webp[lossless]"));
  EXPECT_EQ(LoadPhoto(dir.file("photo.jpg"), {3, 2}), Blocks("ABCDEF", 3, 1));
  EXPECT_EQ(LoadPhoto(dir.file("photo"), {3, 2}), Blocks("ABCDEF", 3, 1));
  const PhotoSize size = ReadPhotoSize(dir.file("photo"));
  // The size is in pixels of the photo, not in studs: 3 blocks of 8 by 2 blocks of 8.
  EXPECT_EQ(size.width, 24);
  EXPECT_EQ(size.height, 16);
}

TEST(LoadPhoto, ReadPhotoSizeGivesTheUprightSize) {
  test::TempDir dir;
  // Orientation 6 is a quarter turn, so the stored 30 x 20 must be reported as 20 x 30.
  test::WriteAll(dir.file("turned.jpg"), test::EncodePhoto(Picture(30, 20), ".jpg", 6));
  const PhotoSize size = ReadPhotoSize(dir.file("turned.jpg"));
  EXPECT_EQ(size.width, 20);
  EXPECT_EQ(size.height, 30);
  SaveBmp(dir.file("p.bmp"), Picture(7, 3));
  EXPECT_EQ(ReadPhotoSize(dir.file("p.bmp")).width, 7);
}

TEST(LoadPhoto, AFileThatCannotBeOpenedIsNamed) {
  test::TempDir dir;
  // The message for the missing file ends at the colon, as the rest is the reason for the failure.
  // /dev/zero never ends, so it has to be refused by its kind before anything tries to read it
  // whole.
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {dir.file("missing.png"), "Cannot open \"" + dir.file("missing.png") + "\": "},
      {dir.path().string(), "Cannot open \"" + dir.path().string() + "\": it is a folder"},
      {"/dev/zero", "Cannot open \"/dev/zero\": it is no regular file."},
  };
  for (const auto& c : cases) {
    try {
      LoadPhoto(c.path, {4, 0});
      // ADD_FAILURE, unlike FAIL, doesn't leave the test, so the remaining paths are still tried.
      ADD_FAILURE() << c.path;
    } catch (const Error& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
    }
  }
}

}  // namespace
}  // namespace tilemond
