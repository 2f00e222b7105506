// Feeds arbitrary bytes to the readers of stage files, the common palette, the world map and saved
// characters (the first byte picks which); the stage is then normalised and written again.
#include <cstdint>
#include <string>

#include "records/palette.h"
#include "records/save_chara.h"
#include "records/stage.h"
#include "records/world_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int kind = data[0] % 4;
  bStripCR = 1;
  cDataFile* f = OpenDataMemory(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!f) return 0;
  switch (kind) {
    case 0: {
      cStage s;
      s.Read(f);
      if (CloseDataFile(f)) {
        cDataFile* w = CreateDataMemory();
        s.Write(w);
        CloseDataFile(w);
      }
      return 0;
    }
    case 1: {
      cPalette p;
      p.Read(f);
      break;
    }
    case 2: {
      cWorldMap m;
      m.Read(f);
      break;
    }
    default: {
      cSaveChara c;
      c.Read(f);
      break;
    }
  }
  CloseDataFile(f);
  return 0;
}
