// The dialog seam's own rules: the default extension and the filter as Qt shows it.
#include "ui/dialogs.h"

#include <gtest/gtest.h>

namespace tilemond {
namespace {

// Each row gives a chosen name, a default extension and the name expected back. The extension is
// joined by a dot with its case kept, so "/tmp/parts" and "TXT" give "/tmp/parts.TXT". A dot in a
// folder's name is no extension, and an empty default adds nothing, not even the dot.
TEST(DialogsTest, DefaultExtensionOnlyForNamesWithoutOne) {
  struct Case {
    const char* chosen;
    const char* defaultExt;
    const char* expected;
  };
  const Case cases[] = {
      {"/tmp/parts", "TXT", "/tmp/parts.TXT"},
      {"/tmp/model", "LDR", "/tmp/model.LDR"},
      {"/tmp/parts.TXT", "TXT", "/tmp/parts.TXT"},
      {"/tmp/picture.jpg", "BMP", "/tmp/picture.jpg"},  // the name's own extension stays
      {"/tmp/with.dot/parts", "XML", "/tmp/with.dot/parts.XML"},
      {"/tmp/parts", "", "/tmp/parts"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithDefaultExtension(QString::fromLatin1(c.chosen), QString::fromLatin1(c.defaultExt))
                  .toStdString(),
              c.expected);
  }
}

TEST(DialogsTest, FiltersBecomeQtNameFilters) {
  EXPECT_EQ(QtNameFilters(QStringLiteral("Alle (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|"
                                         "Bitmaps (*.bmp)|*.bmp")),
            QStringList({"Alle (*.jpg *.jpeg *.bmp)", "Bitmaps (*.bmp)"}));
  // Caption and pattern differ in case here, and the result shows *.LDR: the text in the
  // parentheses comes from the pattern after the bar, not from the caption.
  EXPECT_EQ(QtNameFilters(QStringLiteral("LDraw Image (*.ldr)|*.LDR")),
            QStringList({"LDraw Image (*.LDR)"}));
}

}  // namespace
}  // namespace tilemond
