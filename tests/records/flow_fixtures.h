// Helpers for the tests of conditions, commands, flows and items: record bodies as files of a
// given version would hold them, and reading a body back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/command.h"
#include "records/data_file.h"
#include "records/data_record.h"
#include "records/database.h"
#include "support/byte_builder.h"

namespace flowtest {

// A command of `kind` as the editor makes it: its parameters filled up to the kind's count with 0.
inline cEdCmd CommandOfKind(int kind, int tenths, std::vector<std::int32_t> params, int parallel) {
  cEdCmd c;
  c.nKind = static_cast<std::int8_t>(kind);
  c.nTime = static_cast<std::int16_t>(tenths);
  c.bParallel = static_cast<std::int8_t>(parallel);
  c.Params = std::move(params);
  c.Params.resize(static_cast<std::size_t>(CmdKindTable[kind].nParams), 0);
  return c;
}

// The body `r` has in a file of `version` (fields the version lacks are left out).
inline std::string BodyAt(int version, cDataRecord& r) {
  const int saved = DATA_VERSION;
  DATA_VERSION = version;
  cDataFile w;
  r.Write(&w);
  DATA_VERSION = saved;
  return w.Written();
}

inline std::string Body(cDataRecord& r) {
  cDataFile w;
  r.Write(&w);
  return w.Written();
}

// Reads `body` as a file of `version` into `r`; true when the read did not fail and used every byte.
inline bool ReadAt(int version, const std::string& body, cDataRecord& r) {
  ByteBuilder b;
  b.I32(version).Bytes(body);
  cDataFile* f = OpenDataMemory(b.bytes);
  if (!f) return false;
  r.Read(f);
  const bool ok = !f->Failed() && f->BytesLeft() == 0;
  delete f;
  return ok;
}

// A command body as a file of `version` holds it. Parts are given as bodies (empty: no part).
struct CmdBytes {
  int version = 819;
  int item = 0;
  int kind = 0;
  std::vector<std::int32_t> params;
  std::string move, shot, cond;
  int time = 0;
  int sound = 0;
  int anime = 0;
  std::string flows = std::string("\0\0\0\0", 4);  // int32 0: no flows

  std::string Build() const {
    ByteBuilder b;
    b.I32(8).I8(static_cast<std::int8_t>(item)).I8(static_cast<std::int8_t>(kind));
    b.I16(static_cast<std::int16_t>(time)).I16(0).I8(0).I16(static_cast<std::int16_t>(sound)).I8(1);
    b.I16(static_cast<std::int16_t>(anime));
    b.I32(1).Str("");
    auto part = [&b](const std::string& body) {
      if (body.empty()) {
        b.I32(0);
      } else {
        b.I32(1).Bytes(body);
      }
    };
    part(move);
    part(shot);
    if (version >= 764) part(cond);
    b.Bytes(flows);
    b.I32(static_cast<std::int32_t>(params.size()));
    for (auto p : params) b.I32(p);
    return b.bytes;
  }
};

// Database lists long enough that no reference in a test is repaired unless the test wants it.
class cBigDatabase : public ::testing::Test {
 protected:
  void SetUp() override { Grow(300); }
  void TearDown() override { Database.Reset(); }
  static void Grow(std::size_t n) {
    Database.m_AnimeSet.resize(n);
    Database.m_Anime.resize(n);
    Database.m_BmpCharaExc.resize(n);
    Database.m_SwordType.resize(n);
    Database.m_Effect.resize(n);
    Database.m_CharaEffect.resize(n);
    Database.m_ScrEffect.resize(n);
    Database.m_Picture.resize(n);
    Database.m_Sound.resize(n);
    Database.m_Bgm.resize(n);
  }
};

}  // namespace flowtest
