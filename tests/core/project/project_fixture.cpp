/*
 * Fills a whole Project with fixed values in memory, so two calls with the same folder describe
 * the same project. The picture's path is only joined from its parts; no file is opened or written
 * here.
 */
#include "tests/core/project/project_fixture.h"

#include <filesystem>

namespace tilemond::test {

Project FullProject(const std::string& folder) {
  Project project;
  ProjectPicture picture;
  picture.path = (std::filesystem::path(folder) / "pics" / "cat.jpg").string();
  picture.sha256 = std::string(64, 'a');
  picture.studs = StudCount{48, 0};
  picture.crop = PhotoCrop{5, 7, 640, 480};
  picture.brightness = {10, 10, -10};
  picture.adjustments = {-100, 20, 100};
  project.picture = picture;
  project.catalogue.builtIn.clear();
  project.catalogue.fileName = "mine.txt";
  project.catalogue.text =
      "# two colours\ncolour;Snow \"white\";#FFFFFF;1;15\ncolour;Night;#000000;11;0\n"
      "type;Brick 1x1;1;1;3005\ntype;Brick 1x2;1;2;3004\n";
  ProjectChoices& choices = project.choices;
  // The indices switched off here and below are 0 or 1, within the two colours and two types of
  // the catalogue text above.
  choices.colours[1] = false;
  choices.colourChoice = {Matching::kPerceptual, Dithering::kFloydSteinberg};
  choices.ticks.row[0] = false;
  choices.ticks.cell[1][1] = false;
  choices.ticks.cell[0][1] = false;
  choices.layout = LayoutStrategy::kFewest;
  choices.studSize = 30;
  choices.grid = {true, 2, 100};
  choices.format = ResultFormat::kBmp;
  choices.quality = 1;
  choices.wantedQuantity = WantedQuantity::kMinQty;
  choices.sectionSide = 64;
  choices.paper = Paper::kLetter;
  choices.previewStud = 4;
  choices.backing = 1;
  choices.baseplate = 32;
  // Cells run row by row, and both edits name studs inside the 3 x 2 mosaic: (2, 1) is index 1 * 3
  // + 2 = 5.
  project.mosaic = Mosaic{3, 2, {0, 1, 0, 1, 1, 0}};
  project.edits = {{2, 1, 1}, {0, 0, 1}};
  project.owned =
      ProjectOwned{"my \"parts\".csv", {{"P", "3005", 1, 12, 0}, {"S", "31197-1", 0, 1, 0}}, true};
  return project;
}

}  // namespace tilemond::test
