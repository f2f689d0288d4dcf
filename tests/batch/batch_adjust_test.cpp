// The crop and the adjustments of a batch run: the studs the photo road makes from the rectangle,
// adjusted as the core defines, and the refusals that leave no file behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_process.h"
#include "core/base/picture.h"
#include "core/colour/adjustments.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"

namespace tilemond::test {
namespace {

// Runs the batch tool in a temporary folder on a generated gradient and compares the pictures it
// writes with what LoadPhoto and AdjustPicture give for the same numbers when called directly.
// Refused runs are judged by exit status, a piece of the error text and, for a rectangle outside
// the photo, the files left behind. The two statuses keep a refusal over the photo apart from a
// mistake in the arguments.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Gives each pixel of the 30 x 20 pictures used here its own colour, so that misplaced pixels show
// in a comparison. The values stay within a byte at that size (29 * 7 = 203, 19 * 9 = 171, 255 -
// 87 = 168); from a width of 38 on, x * 7 would not.
Picture Gradient(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, MakeColour(x * 7, y * 9, 255 - x * 3));
  }
  return picture;
}

TEST(BatchCrop, TheSourceIsTheCropsStudsAfterTheAdjustments) {
  TempDir folder;
  SaveBmp(folder.file("photo.bmp"), Gradient(30, 20));
  const BatchOutcome outcome =
      RunBatchTool({"photo.bmp", "--studs", "4", "--crop", "6,2,16,12", "--brightness", "-20",
                    "--contrast", "30", "--saturation", "-100", "--source", "studs.bmp"},
                   folder.path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The height of 0 is worked out from the crop's shape: 16 x 12 pixels on 4 studs across give 4 *
  // 12 / 16 = 3 rows.
  Picture want = LoadPhoto(folder.file("photo.bmp"), {4, 0}, PhotoCrop{6, 2, 16, 12});
  ASSERT_EQ(want.width(), 4);
  ASSERT_EQ(want.height(), 3);
  AdjustPicture(want, {-20, 30, -100});
  EXPECT_EQ(LoadPicture(folder.file("studs.bmp")), want);
}

TEST(BatchCrop, ARectangleNotInsideThePhotoWritesNothing) {
  TempDir folder;
  SaveBmp(folder.file("photo.bmp"), Gradient(30, 20));
  // The rectangle ends at 20 + 11 = 31, one pixel beyond the width of 30, while its height fits.
  const BatchOutcome outcome = RunBatchTool({"photo.bmp", "--studs", "4", "--crop", "20,0,11,10",
                                             "--source", "studs.bmp", "--csv", "parts.csv"},
                                            folder.path());
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_NE(outcome.err.find("does not lie inside the photo \"photo.bmp\" of 30 x 20 pixels"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(folder.names(), std::vector<std::string>{"photo.bmp"});
}

TEST(BatchCrop, TheUsageErrorsSayWhatIsWrong) {
  // No p.bmp is ever made here, so the usage status also shows that the arguments are judged
  // before the picture is opened.
  TempDir folder;
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"p.bmp", "--crop", "0,0,4,4"}, "--crop needs --studs"},
      {{"p.bmp", "--studs", "4", "--crop", "0,0,4"}, "is not X,Y,W,H"},
      {{"p.bmp", "--studs", "4", "--crop", "0,0,0,4"}, "out of range 1..16383"},
      {{"p.bmp", "--brightness", "101"}, "out of range -100..100"},
      {{"p.bmp", "--contrast", "-101"}, "out of range -100..100"},
      {{"p.bmp", "--saturation", "x"}, "is not a number"},
  };
  for (const auto& c : cases) {
    const BatchOutcome outcome = RunBatchTool(c.args, folder.path());
    EXPECT_EQ(outcome.status, kUsage) << c.message;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  }
}

// The classic road reduces rows as they are read; the adjusted rows reduce as the whole
// adjusted picture does.
TEST(BatchAdjustments, TheRowsReducedAsTheyComeAreAdjustedAsTheWholePictureIs) {
  TempDir folder;
  SaveBmp(folder.file("pic.bmp"), Gradient(30, 20));
  const std::vector<std::string> adjust = {"--brightness", "25", "--saturation", "60"};
  // Takes the arguments by value, since it puts the picture before them and the shared adjustments
  // after them.
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "pic.bmp");
    args.insert(args.end(), adjust.begin(), adjust.end());
    const BatchOutcome outcome = RunBatchTool(args, folder.path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
  };
  run({"--reduced", "alongside.bmp"});
  run({"--reduced", "whole.bmp", "--source", "source.bmp"});
  EXPECT_EQ(ReadAll(folder.file("alongside.bmp")), ReadAll(folder.file("whole.bmp")));
  Picture want = Gradient(30, 20);
  AdjustPicture(want, {25, 0, 60});
  EXPECT_EQ(LoadPicture(folder.file("source.bmp")), want);
  // Guards against a run that ignores the adjustments.
  EXPECT_NE(LoadPicture(folder.file("source.bmp")), Gradient(30, 20));
}

}  // namespace
}  // namespace tilemond::test
