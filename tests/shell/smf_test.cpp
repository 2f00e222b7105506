/*
 * Turns small MIDI files, built as byte strings, into a single-track image and checks the result
 * byte by byte. Most tests go through Convert, which writes the file, runs cSmf on it and hands
 * back the image, or null when the file was refused. Events then decodes the image into absolute
 * ticks and raw bytes to compare with a written-out list, while ReadReport shows what was said
 * about a refused file. The last test checks the variable-length number writer and reader against
 * each other.
 */
#include "shell/smf.h"

#include <gtest/gtest.h>

#include "midi_fixture.h"
#include "support/temp_dir.h"

using namespace std::string_literals;

namespace {

struct ImageEvent {
  std::uint64_t tick;
  std::string bytes;  // status and data
  bool operator==(const ImageEvent&) const = default;
};

// Reads an image back: events with their absolute ticks.
std::vector<ImageEvent> Events(const std::vector<std::uint8_t>& img) {
  std::vector<ImageEvent> out;
  // The 14-byte MThd chunk and the 8-byte MTrk header come first, so the first delta time is at
  // byte 22.
  std::size_t pos = 22;
  std::uint64_t tick = 0;
  while (pos < img.size()) {
    std::uint32_t delta = 0;
    EXPECT_TRUE(ReadVarLen(img.data(), img.size(), pos, delta));
    tick += delta;
    // The delta is left out of the stored bytes. Running status is not decoded here: the image
    // must carry a status byte on each event, or a data byte would be taken for one and the
    // comparison would fail.
    const std::size_t start = pos;
    const std::uint8_t st = img[pos++];
    if (st == 0xFF) {
      // Skips the meta type byte, which stands between 0xFF and the length.
      ++pos;
      std::uint32_t n = 0;
      ReadVarLen(img.data(), img.size(), pos, n);
      pos += n;
    } else if (st == 0xF0 || st == 0xF7) {
      std::uint32_t n = 0;
      ReadVarLen(img.data(), img.size(), pos, n);
      pos += n;
    } else {
      pos += (st >= 0xC0 && st < 0xE0) ? 1 : 2;
    }
    out.push_back({tick, std::string(img.begin() + static_cast<std::ptrdiff_t>(start),
                                     img.begin() + static_cast<std::ptrdiff_t>(pos))});
  }
  return out;
}

// Converts in the test's working folder, so the report stays readable afterwards.
std::unique_ptr<std::vector<std::uint8_t>> Convert(const TempDir& dir, const std::string& file) {
  // Has to come before the conversion, so that ReadReport afterwards returns this file's lines
  // alone, even when a test converts several files in a loop.
  StartFreshReport();
  dir.Write("song.mid", file);
  cSmf smf("song.mid");
  // The image is moved out because smf is destroyed on return; the caller owns it from here.
  return std::move(smf.m_pImage);
}

TEST(Smf, TwoTracksMergeByTickWithTheFirstTrackFirst) {
  // The ends differ on purpose: 96 + 904 = 1000 here and 96 + 704 = 800 in the second track. The
  // merged track has one end event, at the later tick.
  const std::string t1 = Ev(0, {0x90, 60, 100}) + Ev(96, {0x80, 60, 0}) + EndOfTrack(904);
  const std::string t2 = Ev(0, {0x91, 64, 100}) + Ev(96, {0x81, 64, 0}) + EndOfTrack(704);
  TempDir dir;
  auto img = Convert(dir, Smf(1, 480, {t1, t2}));
  ASSERT_TRUE(img);
  const std::string head(img->begin(), img->begin() + 18);
  // The explicit size 18 keeps the zero bytes in the literal. The header expected is format 0, one
  // track, and 0x01E0 = 480 ticks per quarter note, as in the source file.
  EXPECT_EQ(head, std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk", 18));
  const std::uint32_t length = (*img)[18] << 24 | (*img)[19] << 16 | (*img)[20] << 8 | (*img)[21];
  EXPECT_EQ(length, img->size() - 22);
  // Literals with a zero byte need the s suffix; as plain C strings they would end at that byte.
  const std::vector<ImageEvent> expected = {
      {0, "\x90\x3C\x64"}, {0, "\x91\x40\x64"}, {96, "\x80\x3C\x00"s}, {96, "\x81\x40\x00"s}, {1000, "\xFF\x2F\x00"s}};
  EXPECT_EQ(Events(*img), expected);
  EXPECT_EQ(ReadReport(), "");
}

TEST(Smf, RunningStatusAndMetaEventsAreKeptWithTheirStatus) {
  // Running status after a note; a text event 96 ticks later; a second note with delta 0 after it.
  const std::string t = Ev(0, {0x90, 60, 100}) + Ev(0, {62, 100}) + Ev(96, {0xFF, 0x01, 2, 'h', 'i'}) +
                        Ev(0, {0x90, 64, 100}) + Ev(0, {0xF0, 3, 0x7E, 0x7F, 0xF7}) + Ev(0, {0xC5, 10}) +
                        EndOfTrack(10);
  TempDir dir;
  auto img = Convert(dir, Smf(0, 96, {t}));
  ASSERT_TRUE(img);
  // The second note was written without a status and must come back with 0x90. The ticks add up as
  // 0 + 96 = 96 for the text event, stay there through the zero deltas, and end at 96 + 10 = 106.
  const std::vector<ImageEvent> expected = {{0, "\x90\x3C\x64"},   {0, "\x90\x3E\x64"},          {96, "\xFF\x01\x02hi"},
                                            {96, "\x90\x40\x64"},  {96, "\xF0\x03\x7E\x7F\xF7"}, {96, "\xC5\x0A"},
                                            {106, "\xFF\x2F\x00"s}};
  EXPECT_EQ(Events(*img), expected);
}

// Program change (0xC0-0xCF) and channel pressure (0xD0-0xDF) carry one data byte, pitch bend two:
// the events after them are read from the right place, running status included.
TEST(Smf, OneDataByteForProgramAndChannelPressure) {
  const std::string t = Ev(0, {0xD2, 40}) + Ev(0, {0x92, 60, 100}) + Ev(10, {0xC3, 7}) + Ev(0, {0xD3, 20}) +
                        Ev(0, {21}) + Ev(5, {0xE1, 0x00, 0x40}) + EndOfTrack(5);
  TempDir dir;
  auto img = Convert(dir, Smf(0, 96, {t}));
  ASSERT_TRUE(img);
  const std::vector<ImageEvent> expected = {{0, "\xD2\x28"},      {0, "\x92\x3C\x64"}, {10, "\xC3\x07"},
                                            {10, "\xD3\x14"},     {10, "\xD3\x15"},    {15, "\xE1\x00\x40"s},
                                            {20, "\xFF\x2F\x00"s}};
  EXPECT_EQ(Events(*img), expected);
}

// A track runs to its end-of-track event whatever its header's length field says; the next track
// follows right behind it.
TEST(Smf, TrackLengthFieldIsNotUsed) {
  const std::string t1 = Ev(0, {0x90, 60, 100}) + Ev(96, {0x80, 60, 0}) + EndOfTrack(4);
  const std::string t2 = Ev(48, {0x91, 64, 100}) + EndOfTrack(52);
  const std::string good = Smf(1, 96, {t1, t2});
  // 14 bytes of MThd chunk plus the 4 letters of the MTrk tag.
  const std::size_t firstLength = 18;  // the length field of the first track
  TempDir dir;
  // Zero, too small, one byte short, and far past the end of the file: each must give the same
  // image and an empty report.
  for (std::uint32_t length : {0u, 4u, static_cast<std::uint32_t>(t1.size()) - 1, 0xFFFFFFFFu}) {
    SCOPED_TRACE(length);
    std::string file = good;
    file.replace(firstLength, 4, SmfBe(length, 4));
    auto img = Convert(dir, file);
    ASSERT_TRUE(img);
    const std::vector<ImageEvent> expected = {
        {0, "\x90\x3C\x64"}, {48, "\x91\x40\x64"}, {96, "\x80\x3C\x00"s}, {100, "\xFF\x2F\x00"s}};
    EXPECT_EQ(Events(*img), expected);
    EXPECT_EQ(ReadReport(), "");
  }
}

struct RefusedCase {
  const char* label;
  std::string file;
  const char* report;
};

TEST(Smf, RefusedFiles) {
  const std::string good = Ev(0, {0x90, 60, 100}) + EndOfTrack(96);
  std::string cutTrack = Smf(0, 96, {good});
  // Takes the last two bytes off the end-of-track event, so the file stops inside it.
  cutTrack.resize(cutTrack.size() - 2);
  std::string longLength = Smf(0, 96, {Ev(0, {0x90, 60, 100})});  // no end of track; length claims more
  longLength[21] = 100;
  // Each file breaks one rule. For example, "second track missing" raises the track count at byte
  // 10 to 2 with one track present, "five-byte delta" runs past the four bytes a delta may take,
  // "data byte first" has no earlier status to run on, and the sysex announces 0x7F = 127 bytes
  // that are not there.
  const std::vector<RefusedCase> cases = {
      {"empty", "", "Midi song.mid Init 標準MIDIでない(4)\r\n"},
      {"not MThd", "RIFF" + SmfBe(6, 4) + std::string(6, '\0'), "Midi song.mid Init 標準MIDIでない(4)\r\n"},
      {"MThx", "MThx" + SmfBe(6, 4) + SmfBe(0, 2) + SmfBe(1, 2) + SmfBe(96, 2) + "MTrk" + SmfBe(0, 4),
       "Midi song.mid Init 標準MIDIでない(4)\r\n"},
      {"header length 7", "MThd" + SmfBe(7, 4) + std::string(7, '\0'), "Midi song.mid Init 標準MIDIでない(6)\r\n"},
      {"header cut short", std::string("MThd\0\0\0\x06\0\0", 10), "Midi song.mid Init 標準MIDIでない(6)\r\n"},
      {"format 2", Smf(2, 96, {good}), "Midi song.mid Init 対応フォーマットが2でない\r\n"},
      {"format 3", Smf(3, 96, {good}), "Midi song.mid Init 対応フォーマットが0または1でない\r\n"},
      {"no MTrk", "MThd" + SmfBe(6, 4) + SmfBe(0, 2) + SmfBe(1, 2) + SmfBe(96, 2) + "XTrk" + SmfBe(0, 4),
       "Midi song.mid Init 標準MIDIでない(4)\r\n"},
      {"track cut in an event", cutTrack, "Midi song.mid Init トラックが途中で終わっています\r\n"},
      {"unterminated track", longLength, "Midi song.mid Init トラックが途中で終わっています\r\n"},
      {"second track missing", Smf(1, 96, {good}).replace(10, 2, SmfBe(2, 2)),
       "Midi song.mid Init トラックが途中で終わっています\r\n"},
      {"five-byte delta", Smf(0, 96, {std::string("\x81\x81\x81\x81\x00\x90\x3C\x64", 8) + EndOfTrack()}),
       "Midi song.mid Init トラックが途中で終わっています\r\n"},
      {"data byte first", Smf(0, 96, {Ev(0, {0x3C, 0x64}) + EndOfTrack()}),
       "Midi song.mid Init トラックが途中で終わっています\r\n"},
      {"sysex longer than the track", Smf(0, 96, {Ev(0, {0xF0, 0x7F, 1}) + EndOfTrack()}),
       "Midi song.mid Init トラックが途中で終わっています\r\n"},
  };
  TempDir dir;
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Convert must run before ReadReport, since it both clears the report and fills it for this
    // case.
    EXPECT_FALSE(Convert(dir, c.file));
    EXPECT_EQ(ReadReport(), c.report);
  }
}

TEST(Smf, MissingFile) {
  TempDir dir;
  StartFreshReport();
  // Built directly, because Convert would create the file first.
  cSmf smf("none.mid");
  EXPECT_FALSE(smf.m_pImage);
  EXPECT_EQ(ReadReport(), "Midi none.mid Create ファイルが開けません\r\n");
}

TEST(Smf, VarLenWritesTheShortestForm) {
  // The values sit on both sides of each length step, at 7 bits per byte: 0x7F still fits in one,
  // while 0x80 = 1 * 128 + 0 becomes 0x81 0x00. 0x0FFFFFFF is the largest value that four bytes
  // hold.
  const std::vector<std::pair<std::uint32_t, std::string>> cases = {{0, "\x00"s},
                                                                    {0x7F, "\x7F"},
                                                                    {0x80, "\x81\x00"s},
                                                                    {0x3FFF, "\xFF\x7F"},
                                                                    {0x4000, "\x81\x80\x00"s},
                                                                    {0x1FFFFF, "\xFF\xFF\x7F"},
                                                                    {0x200000, "\x81\x80\x80\x00"s},
                                                                    {0x0FFFFFFF, "\xFF\xFF\xFF\x7F"}};
  for (auto& [v, bytes] : cases) {
    std::vector<std::uint8_t> out;
    WriteVarLen(out, v);
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes) << v;
    std::size_t pos = 0;
    std::uint32_t back = 0;
    EXPECT_TRUE(ReadVarLen(out.data(), out.size(), pos, back));
    EXPECT_EQ(back, v);
  }
}

}  // namespace
