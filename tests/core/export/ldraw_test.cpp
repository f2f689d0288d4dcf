/*
 * Checks the LDraw text of a model: the header, the line for one brick, and how both are joined
 * when saved. A brick line turns a cell position and an extent in cells into a centre at 20 units
 * a cell, with a rotation matrix chosen by the orientation. The line can be returned as a string
 * or appended to a TextLines, and both must give the same text.
 */
#include "core/export/ldraw.h"

#include <gtest/gtest.h>

#include "core/base/files.h"

namespace tilemond {
namespace {

TEST(LDraw, HeaderIsSixLinesJoinedByBareLineFeeds) {
  EXPECT_EQ(LDrawHeader(),
            "0 Tilemond\n0 Name: name.ldr\n0 Author: Tilemond by Orvandel\n0 Unofficial Model\n"
            "0 ROTATION CENTER 0 0 0 1 \"Custom\"\n0 ROTATION CONFIG 0 0");
}

TEST(LDraw, BrickLines) {
  struct Case {
    int k, x0, y0, ex, ey, o;
    const char* part;
    const char* line;
  };
  // The centre is 20 * start + 10 * (extent - 1), negated for rows: x0 5 with ex 4 gives 100 + 30
  // = 130, y0 2 with ey 2 gives -(40 + 10) = -50. Extents are as placed, so the turned 3001 has 2
  // by 4 and the other matrix. Row 0 keeps its sign as "-0".
  const Case cases[] = {
      {15, 0, 0, 1, 1, 1, "3005", "1 15 0 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
      {4, 5, 2, 4, 2, 1, "3001", "1 4 130 0 -50 1 0 0 0 1 0 0 0 1 3001.dat"},
      {4, 5, 2, 2, 4, 2, "3001", "1 4 110 0 -70 0 0 1 0 1 0 -1 0 0 3001.dat"},
      {0, 2, 3, 4, 6, 2, "3032", "1 0 70 0 -110 0 0 1 0 1 0 -1 0 0 3032.dat"},
      {73, 998, 998, 1, 1, 1, "3005", "1 73 19960 0 -19960 1 0 0 0 1 0 0 0 1 3005.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LDrawBrickLine(c.k, c.x0, c.y0, c.ex, c.ey, c.o, c.part), c.line);
  }
}

// Numbers are written by a short road below 10^6 and by the general one above and below zero;
// each must give the plain decimal.
TEST(LDraw, BrickLineNumbersAtEveryLength) {
  struct Case {
    int k, x0;
    const char* line;
  };
  // The column is multiplied by 20, so 49999 gives 999980, still six digits, and 50000 gives
  // 1000000. The last row needs more than 32 bits: 2147483647 * 20 = 42949672940.
  const Case cases[] = {
      {9, 0, "1 9 0 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
      {10, 1, "1 10 20 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
      {99, 5, "1 99 100 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
      {100, 50, "1 100 1000 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
      {1001, 4999, "1 1001 99980 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
      {99999, 5000, "1 99999 100000 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
      {999999, 49999, "1 999999 999980 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
      {1000000, 50000, "1 1000000 1000000 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
      {-1, 2147483647, "1 -1 42949672940 0 -0 1 0 0 0 1 0 0 0 1 3005.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LDrawBrickLine(c.k, c.x0, 0, 1, 1, 1, "3005"), c.line);
    TextLines model;
    AddLDrawBrickLine(model, c.k, c.x0, 0, 1, 1, 1, "3005");
    EXPECT_EQ(model.content(), std::string(c.line) + "\r\n");
  }
}

TEST(LDraw, SavedModelEndsHeaderLinesInLineFeedAndItemsInCrLf) {
  // StartModel must drop the old line and leave the header as one element, so CRLF comes only
  // after its last line.
  std::vector<std::string> lines{"stale"};
  StartModel(lines);
  lines.push_back(LDrawBrickLine(15, 0, 0, 1, 1, 1, "3005"));
  EXPECT_EQ(TextFileContent(lines),
            "0 Tilemond\n0 Name: name.ldr\n0 Author: Tilemond by Orvandel\n0 Unofficial Model\n"
            "0 ROTATION CENTER 0 0 0 1 \"Custom\"\n0 ROTATION CONFIG 0 0\r\n"
            "1 15 0 0 -0 1 0 0 0 1 0 0 0 1 3005.dat\r\n");
  EXPECT_EQ(TextFileContent({}), "") << "a model before any run saves as an empty file";
}

}  // namespace
}  // namespace tilemond
