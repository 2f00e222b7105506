// Limits on the objects a stage makes while it is played: far above what any project needs, so
// that a stage someone sends cannot take the memory, or the time of every frame, by firing shots
// without end or by characters that summon themselves. What is past a limit is not made; each limit
// that kept something from being made says so once in the report for each set-up of a stage.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>

class cShot;

// Shots and swords alive at once: more than sixteen times the shots a 640 x 480 screen can show
// side by side.
constexpr std::size_t kMaxLiveShots = 20000;
// Characters and items alive at once (placed and summoned). What they hold counts too: a summoned
// object is not made when its commands would take the commands all the objects hold past the
// stage's budget (kStageCmdBudget), so that copies of a large definition cannot take the memory.
constexpr std::size_t kMaxLiveCharas = 10000;
constexpr std::size_t kMaxLiveItems = 20000;
// Places that the summon commands may try in one frame, whether an object is made there or not (a
// character in a wall is set up before it is refused).
constexpr int kMaxSummonsPerFrame = 32768;

// Whether one more shot may join the list; when not, the report says so once.
bool ShotRoom(const std::list<cShot>& shots);
// Whether one more character, or item, holding commands of that weight (CmdWeight) may join the
// live ones; when not, the report says so once.
bool CharaRoom(std::size_t live, std::int64_t weight);
bool ItemRoom(std::size_t live, std::int64_t weight);
// Counts one place tried by a summon command in the frame of that number: false, and the report
// says so once, when the frame has had its share.
bool SummonRoom(int frame);

// A new set-up of a stage: each limit says again, once, that it kept something from being made.
void ResetObjectLimitNotices();
