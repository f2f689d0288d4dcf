#include "batch/batch_run.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "batch/staged_file.h"
#include "core/brightness.h"
#include "core/exports.h"
#include "core/files.h"
#include "core/reduction.h"
#include "core/workspace.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"

namespace tilemond {

namespace {

// "<colour> <type>: <count>" for every count label that holds one, colour by colour as the
// exports list them, then the total.
void PrintCounts(const Workspace& ws, std::ostream& out) {
  const CountTexts texts = CountTextsFromBrickCounts(ws);
  std::int64_t total = 0;
  for (int c = 0; c < ws.ColourCount; ++c) {
    for (int t = 0; t < ws.BrickTypeCount; ++t) {
      if (texts[c][t].empty()) continue;
      out << ws.Palette[c].Name << ' ' << ws.BrickTypes[t].Name << ": " << texts[c][t] << '\n';
      total += ParseCount(texts[c][t]);
    }
  }
  out << "Total: " << total << '\n';
}

struct Output {
  const std::optional<std::string>& target;
  std::function<void(const std::string& path)> write;
};

void WriteOutputs(const BatchOptions& options, const Workspace& ws,
                  const std::optional<Picture>& source, const Picture& reduced,
                  const ResultDrawing& drawing) {
  const CountTexts counts = CountTextsFromBrickCounts(ws);
  const std::int64_t width = drawing.pixelWidth();
  const RowSource resultRows = [&drawing, width](std::int64_t y, Colour* row) {
    drawing.renderRow(y, 0, width, row);
  };
  const std::vector<Output> outputs = {
      {options.csv, [&](auto& path) { WriteTextFile(path, PartsListLines(ws, counts)); }},
      {options.xml,
       [&](auto& path) {
         WriteTextFile(path, WantedListLines(ws, counts, options.wantedQuantity));
       }},
      {options.ldr, [&](auto& path) { WriteTextFile(path, ws.LDrawLines); }},
      {options.reduced, [&](auto& path) { SaveBmp(path, reduced); }},
      {options.result,
       [&](auto& path) {
         if (options.format == ResultFormat::kBmp) {
           SaveBmp(path, width, drawing.pixelHeight(), resultRows);
         } else {
           SaveJpeg(path, width, drawing.pixelHeight(), options.quality, resultRows);
         }
       }},
      {options.source, [&](auto& path) { SaveBmp(path, *source); }},
      {options.instructions,
       [&](auto& path) {
         SaveInstructions(path, ws, drawing, options.sectionSide, options.paper);
       }},
      {options.preview, [&](auto& path) { SavePreview(path, drawing, options.previewStud); }},
  };

  // Every target is checked and reserved before the first picture is rendered, so a folder
  // that does not exist costs no work.
  std::vector<std::unique_ptr<StagedFile>> staged;
  std::vector<const Output*> made;
  for (const Output& output : outputs) {
    if (!output.target) continue;
    staged.push_back(std::make_unique<StagedFile>(*output.target));
    made.push_back(&output);
  }
  for (std::size_t i = 0; i < staged.size(); ++i) staged[i]->make(made[i]->write);
  for (const auto& file : staged) file->place();
}

}  // namespace

void RunBatch(const BatchOptions& options, const Catalogue& catalogue, std::ostream& out) {
  auto ws = std::make_unique<Workspace>();
  static_cast<Catalogue&>(*ws) = catalogue;

  Picture picture =
      options.studs ? LoadPhoto(options.picture, *options.studs) : LoadPicture(options.picture);
  for (const std::int32_t step : options.brightnessSteps) ShiftPictureBrightness(picture, step);

  for (int c = 0; c < ws->ColourCount; ++c) ws->Palette[c].Enabled = options.colours[c] ? 1 : 0;
  // The picture becomes the reduced one in place; the source is kept aside only to be written.
  std::optional<Picture> source;
  if (options.source) source = picture;
  const Picture reduced = ReducePicture(*ws, std::move(picture));

  ResultDrawing drawing;
  if (options.needsLayout()) {
    RunLayout(*ws, reduced, options.studSize, options.ticks, drawing, {}, options.layout);
    drawing.setGrid(options.grid);
  }

  if (options.anyOutput()) {
    WriteOutputs(options, *ws, source, reduced, drawing);
  } else {
    PrintCounts(*ws, out);
  }
}

}  // namespace tilemond
