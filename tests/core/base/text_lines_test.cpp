/*
 * Checks that a line list kept as one text behaves like a vector of strings, for plain items and
 * for LDraw model lines appended in place. The expected results come from TextFileContent and
 * LDrawBrickLine, so two ways of building the same text are held against each other.
 */
#include "core/base/text_lines.h"

#include <gtest/gtest.h>

#include "core/export/ldraw.h"

namespace tilemond {
namespace {

// Held as one text, the items read back, compare and save exactly as a list of strings does.
TEST(TextLines, HoldTheFileOfAListOfStrings) {
  // An item may be empty or hold line breaks of its own; "b\nc" must read back as one item, not
  // two.
  const std::vector<std::vector<std::string>> lists = {
      {}, {""}, {"a", "", "b\nc"}, {"\r\n", "last item"}};
  for (const std::vector<std::string>& items : lists) {
    SCOPED_TRACE(testing::PrintToString(items));
    TextLines lines;
    for (const std::string& item : items) lines.push_back(item);
    EXPECT_EQ(lines.content(), TextFileContent(items));
    EXPECT_EQ(lines, items);
    EXPECT_EQ(static_cast<std::vector<std::string>>(lines), items);
    ASSERT_EQ(lines.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(lines[i], items[i]);
    std::vector<std::string> other = items;
    other.emplace_back("x");
    EXPECT_NE(lines, other);
    if (!items.empty()) {
      other = items;
      other.back() += "x";
      EXPECT_NE(lines, other);
    }
  }
}

TEST(TextLines, ModelLinesAddedInPlaceAreTheLinesOfLDrawBrickLine) {
  TextLines model;
  StartModel(model);
  AddLDrawBrickLine(model, 4, 5, 2, 2, 4, 2, "3001");
  // The colour is one above the smallest 32-bit int and the part has 200 characters, which makes
  // this line far longer than the one before it.
  AddLDrawBrickLine(model, -2147483647, 999, 999, 4, 6, 1, std::string(200, '9'));
  EXPECT_EQ(model, (std::vector<std::string>{
                       LDrawHeader(), LDrawBrickLine(4, 5, 2, 2, 4, 2, "3001"),
                       LDrawBrickLine(-2147483647, 999, 999, 4, 6, 1, std::string(200, '9'))}));
  model.clear();
  EXPECT_TRUE(model.empty());
  EXPECT_EQ(model.content(), "");
}

}  // namespace
}  // namespace tilemond
