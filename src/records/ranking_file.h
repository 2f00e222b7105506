// The ranking file of a stage: one per play kind that keeps rankings, in that kind's user folder,
// named after the stage's ranking base name with the extension "rkg".
#pragma once
#include <cstdint>
#include <string>

class cRankBook;

// Play kinds with ranking files: 0 story, 1 challenge, 2 free play (3, replays, has none).
// "user_data\story\" (or challenge, free) + the base name without its folder + "rkg"; for the story
// kind the link keys are appended to a keyed base first. 0 (out empty) for any other kind, or when
// the name would not fit a path buffer (MAX_PATH).
std::int32_t MakeRankingFileName(std::string& out, int kind, const std::string& baseName, int keyed, int key1,
                                 int key2);

// Reads the stage's rankings into the book: 1 when the file was read; otherwise the book holds the
// defaults and the result is 0 (no file yet, a replay, an unreadable or too new file).
std::int32_t LoadRanking(cRankBook& book, int kind, const std::string& baseName, int keyed, int key1, int key2);

// Writes the book to the stage's ranking file; false when there is no file name or the write fails
// (the old file is then left as it was).
bool SaveRanking(cRankBook& book, int kind, const std::string& baseName, int keyed, int key1, int key2);
