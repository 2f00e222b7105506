// The stage links of the world map as the progress record sees them: which links count, which
// stages are cleared, which open by themselves, and the link of the stage being played.
#pragma once

class cMapPoint;
class cMapStageLink;
class cSaveData;

// Link kinds: a stage to enter, and a wall that stops the figure.
constexpr int kLinkStage = 0;
constexpr int kLinkWall = 2;

// A link counts when its required stage is cleared, its variable compares true and the total
// score reaches its requirement.
bool LinkCounts(const cMapStageLink& link, const cSaveData& save);
// The point's first link that counts, or null (also for a null point).
cMapStageLink* FirstCountingLink(cMapPoint* point, const cSaveData& save);
// The link's own stage-clear flag is set.
bool LinkCleared(const cMapStageLink& link, const cSaveData& save);
// Not cleared and not waiting for the decide button: stepping on it opens the confirmation.
bool LinkOpensByItself(const cMapStageLink& link, const cSaveData& save);

// A variable against a link's value under comparison 0..7: equal, not equal, at least, at most,
// above, below, the absolute value divisible by the value (0 counts as divisible), not divisible.
bool CompareLinkValue(int variable, int op, int value);

// The link being played, kept in the save record while a stage entered from the map runs; null
// when none (or when the record names no link of this map).
void SetPlayLink(cSaveData& save, const cMapStageLink* link);
cMapStageLink* GetPlayLink(const cSaveData& save);
