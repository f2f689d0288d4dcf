#include "core/layout/model_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/export/ldraw.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"

namespace tilemond {
namespace {

// A picture of patches in the first `colours` palette colours, with a stray cell here and there.
Picture Patches(const Workspace& ws, int width, int height, int colours) {
  std::mt19937 random(7);
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int pick = (x / 5 * 3 + y / 4 * 5 + (random() % 9 == 0 ? 1 : 0)) % colours;
      picture.setPixel(x, y, ws.Palette[pick].Value);
    }
  }
  return picture;
}

// A greedy run whose model goes to a file through the stream while it is laid, as the batch tool
// writes it: every byte reaches the file once and in order, and the text never moves.
TEST(ModelStream, TheFileOfAStreamedRunIsTheWholeModel) {
  const struct {
    int width, height, colours;
  } cases[] = {{1, 1, 1}, {7, 5, 1}, {61, 37, 4}, {999, 3, 7}, {200, 160, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Workspace ws;
    FillCatalogue(ws);
    const Picture picture = Patches(ws, c.width, c.height, c.colours);
    const std::size_t cells = static_cast<std::size_t>(c.width) * c.height;
    ModelStream::ReserveForLayout(ws.LDrawLines, ws, cells);
    std::string file;
    ModelStream stream([&file](const char* data, std::size_t size) { file.append(data, size); }, ws,
                       cells);
    const char* text = nullptr;
    int handedOver = 0;
    ResultDrawing drawing;
    RunLayout(ws, picture, 10, MatrixTicks(), drawing, [&](std::int32_t) {
      if (text == nullptr) text = ws.LDrawLines.content().data();
      EXPECT_EQ(ws.LDrawLines.content().data(), text) << "the text moved";
      handedOver += stream.laid(ws.LDrawLines) ? 1 : 0;
    });
    stream.finish(ws.LDrawLines);
    EXPECT_EQ(handedOver, ws.BrickTypeCount) << "each type's lines are handed over";
    EXPECT_EQ(file, ws.LDrawLines.content());
    ASSERT_GT(ws.LDrawLines.size(), 1u);
  }
}

// The lines of a type laid reach the file while the run goes on, not when it ends.
TEST(ModelStream, HandsTheLinesLaidOverBeforeTheRunEnds) {
  Workspace ws;
  FillCatalogue(ws);
  constexpr std::size_t kCells = 5000;
  ModelStream::ReserveForLayout(ws.LDrawLines, ws, kCells);
  StartModel(ws.LDrawLines);
  for (int i = 0; i < 2000; ++i) AddLDrawBrickLine(ws.LDrawLines, 4, i, 1, 2, 4, 1, "3001");
  const std::string firstPart(ws.LDrawLines.content());
  std::promise<std::string> first;
  bool told = false;
  std::string file;
  ModelStream stream(
      [&](const char* data, std::size_t size) {
        file.append(data, size);
        if (!told) first.set_value(file);
        told = true;
      },
      ws, kCells);
  ASSERT_TRUE(stream.laid(ws.LDrawLines));
  std::future<std::string> written = first.get_future();
  ASSERT_EQ(written.wait_for(std::chrono::seconds(30)), std::future_status::ready)
      << "nothing was written while the run went on";
  EXPECT_EQ(written.get(), firstPart);
  for (int i = 0; i < 3000; ++i) AddLDrawBrickLine(ws.LDrawLines, 1, 7, i, 1, 1, 2, "3005");
  stream.finish(ws.LDrawLines);
  EXPECT_EQ(file, ws.LDrawLines.content());
}

// Without room for the lines still to come the text could move under the thread: nothing is
// handed over until the model is whole, and it moves safely.
TEST(ModelStream, AModelWithoutRoomIsWrittenWhenWhole) {
  Workspace ws;
  FillCatalogue(ws);
  constexpr std::size_t kCells = 20000;
  StartModel(ws.LDrawLines);
  std::vector<std::size_t> writes;
  std::string file;
  ModelStream stream(
      [&](const char* data, std::size_t size) {
        writes.push_back(size);
        file.append(data, size);
      },
      ws, kCells);
  EXPECT_FALSE(stream.laid(ws.LDrawLines));
  const char* before = ws.LDrawLines.content().data();
  for (int i = 0; i < 20000; ++i) AddLDrawBrickLine(ws.LDrawLines, 2, i, 3, 1, 1, 1, "3005");
  EXPECT_NE(ws.LDrawLines.content().data(), before) << "the case needs a text that moves";
  stream.finish(ws.LDrawLines);
  EXPECT_EQ(writes, std::vector<std::size_t>{ws.LDrawLines.content().size()});
  EXPECT_EQ(file, ws.LDrawLines.content());
}

// The room held for a cell is what adding a line of any kind asks for: a model with the room of
// one cell takes one line of each kind, whatever its part number and orientation, in place.
TEST(ModelStream, TheRoomHeldForACellTakesALineOfEveryKind) {
  for (const std::string& part : {std::string(), std::string("3001"), std::string(200, '9')}) {
    for (const int orientation : {1, 2}) {
      for (const bool perType : {true, false}) {
        SCOPED_TRACE(part + (perType ? " LDrawBrickLines " : " AddLDrawBrickLine ") +
                     std::to_string(orientation));
        Workspace ws;
        FillCatalogue(ws);
        ws.BrickTypes[0].PartNumber = part;
        ModelStream::ReserveForLayout(ws.LDrawLines, ws, 1);
        StartModel(ws.LDrawLines);
        const char* text = ws.LDrawLines.content().data();
        if (perType) {
          LDrawBrickLines(orientation, part).add(ws.LDrawLines, 4, 0, 0, 1, 1);
        } else {
          AddLDrawBrickLine(ws.LDrawLines, 4, 0, 0, 1, 1, orientation, part);
        }
        EXPECT_EQ(ws.LDrawLines.content().data(), text) << "the text moved";
        EXPECT_EQ(ws.LDrawLines.size(), 2u);
      }
    }
  }
}

// What the file's writer throws reaches the run when it finishes; a stream given up without
// finishing (the run failed) stops and is joined.
TEST(ModelStream, AWriteFailureIsThrownByFinish) {
  Workspace ws;
  FillCatalogue(ws);
  ModelStream::ReserveForLayout(ws.LDrawLines, ws, 10);
  StartModel(ws.LDrawLines);
  const auto failing = [](const char*, std::size_t) {
    throw Error(ErrorKind::kWrite, "model.ldr", "No space left on device");
  };
  {
    ModelStream stream(failing, ws, 10);
    stream.laid(ws.LDrawLines);
    AddLDrawBrickLine(ws.LDrawLines, 4, 0, 0, 1, 1, 1, "3005");
    EXPECT_THROW(stream.finish(ws.LDrawLines), Error);
  }
  {
    ModelStream stream(failing, ws, 10);
    stream.laid(ws.LDrawLines);
  }
}

}  // namespace
}  // namespace tilemond
