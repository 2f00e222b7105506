// Writes the crafted files of the surface-memory checks into a copy of the demo project:
//
//   surface_fixtures stages PROJECT
//     data\stg4\tall.stg4_000: the demo stage whose protagonist shows, once, eight messages that do
//       not stop the game, each a line of 240 characters and 1000 line feeds (taller than any
//       texture), shown until the stage ends;
//     data\stg4\timed.stg4_000: the demo stage whose protagonist runs, for 10 seconds, one message
//       that does not stop the game and has a time set (3 seconds) with a line of 100 characters and
//       1000 line feeds: a command that runs on every tick makes a new message on every tick;
//     data\stg4\over.stg4_000: the demo stage whose protagonist shows, once, one message that does
//       not stop the game, a line of 240 characters and 5000 line feeds: larger than any texture and
//       than all the device's memory, but not once cut to the largest texture.
//   surface_fixtures png WIDTH HEIGHT FILE...
//     a PNG picture of WIDTH x HEIGHT black pixels (one bit each, so a few kilobytes for millions of
//     pixels) in each FILE.
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "records/chara.h"
#include "records/command.h"
#include "records/stage.h"

namespace {

// "メッセージ" at the screen centre, not stopping the game: show mode 1 until the stage ends, 2 for
// `tenths` tenths of a second; the command itself runs for `time` tenths.
cEdCmd Message(const std::string& text, int showMode, int tenths, int time) {
  cEdCmd c;
  c.nKind = kCmdMessage;
  c.Params.assign(static_cast<std::size_t>(CmdKindTable[kCmdMessage].nParams), 0);
  c.Params[6] = showMode;
  c.Params[7] = tenths;
  c.strText = text;
  c.bParallel = 1;
  c.nTime = static_cast<std::int16_t>(time);
  return c;
}

std::string TallText(int width, int lineFeeds = 1000) {
  return std::string(static_cast<std::size_t>(width), 'W') + std::string(static_cast<std::size_t>(lineFeeds), '\n');
}

// The demo stage with one more "常時" flow for its protagonist.
bool WriteStage(const char* name, const std::vector<cEdCmd>& cmds) {
  cStage stage;
  if (!stage.Load("data\\stg4\\demo.stg4_000")) {
    std::fprintf(stderr, "surface_fixtures: cannot read the demo stage\n");
    return false;
  }
  cEdChara* hero = nullptr;
  for (cEdChara& c : stage.vecPlacedChara)
    if (c.nOperator == 0) hero = &c;
  if (!hero) {
    std::fprintf(stderr, "surface_fixtures: the demo stage has no protagonist\n");
    return false;
  }
  cEdFlow flow;
  flow.nTrigger = 0;
  flow.Cmds = cmds;
  hero->Flows.push_back(flow);
  const std::string path = std::string("data\\stg4\\") + name + ".stg4_000";
  if (!stage.Save(path.c_str())) {
    std::fprintf(stderr, "surface_fixtures: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

int Stages(const char* project) {
  if (chdir(project) != 0) {
    std::perror(project);
    return 1;
  }
  std::vector<cEdCmd> tall(8, Message(TallText(240), 1, 0, 0));
  cEdCmd wait;
  wait.nKind = 1;  // "ウエイト": the flow does not start again during the run
  wait.nTime = 600;
  tall.push_back(wait);
  const bool ok = WriteStage("tall", tall) && WriteStage("timed", {Message(TallText(100), 2, 30, 100)}) &&
                  WriteStage("over", {Message(TallText(240, 5000), 1, 0, 0), wait});
  return ok ? 0 : 1;
}

bool WritePng(const char* file, int width, int height) {
  std::FILE* f = std::fopen(file, "wb");
  if (!f) {
    std::perror(file);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>((width + 7) / 8), 0);
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::fprintf(stderr, "surface_fixtures: cannot write %s\n", file);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "stages" && argc == 3) return Stages(argv[2]);
  if (mode == "png" && argc >= 5) {
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    for (int i = 4; i < argc; ++i)
      if (!WritePng(argv[i], w, h)) return 1;
    return 0;
  }
  std::fprintf(stderr, "usage: surface_fixtures stages PROJECT | surface_fixtures png WIDTH HEIGHT FILE...\n");
  return 2;
}
