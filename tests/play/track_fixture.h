// Play tracks: a stage played frame for frame from a stage file, the state after each frame folded
// into a running hash that is compared every few frames with hashes recorded from the program as it
// stood before a change that was not to move anything. With PLAYER_TRACK_RECORD set the hashes are
// written to that file as lines to paste over the recorded ones, and not compared.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "play_fixture.h"
#include "records/stage_loader.h"
#include "support/temp_dir.h"

// FNV-1a over the bytes of each value added.
class Fnv {
 public:
  template <class T>
  void Add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001b3ull;
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// The hashes of a run, laid out as a row of the recorded table: four to a line.
class TrackRecording {
 public:
  // Whether the hashes are being recorded rather than compared.
  bool Recording() const { return m_file != nullptr; }
  void BeginRow() { m_lines += "    {"; }
  void Mark(int mark, int marks, std::uint64_t hash) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull,%s", static_cast<unsigned long long>(hash),
                  mark == marks ? ""
                  : mark % 4    ? " "
                                : "\n     ");
    m_lines += text;
  }
  void EndRow() { m_lines += "},\n"; }
  void Write() const {
    if (!m_file) return;
    if (std::FILE* f = std::fopen(m_file, "w")) {
      std::fputs(m_lines.c_str(), f);
      std::fclose(f);
    }
  }

 private:
  const char* m_file = std::getenv("PLAYER_TRACK_RECORD");
  std::string m_lines;
};

class TrackFixture : public PlayFixture {
 protected:
  // The stage written as stage file `name`, loaded for play and set up as a restart does.
  void StartStage(cStage stage, const std::string& name) {
    SystemData.bReplay = 0;  // the random numbers start from the same seed every time
    dir.Write("data/stg4/" + name, "");
    ASSERT_TRUE(stage.Save(("data/stg4/" + name).c_str()));
    ASSERT_EQ(LoadStageForPlay("data\\stg4\\" + name, 0, &StageStartCopy), 1);
    scene->SetStage(1, 1);
    scene->nState = kPlayPlaying;
  }
  TempDir dir;
};
