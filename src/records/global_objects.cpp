// The long-lived objects of the project's data and the player's progress: the common palette, the
// system data, the database and its frame tables, the replays, the two stage records, the world
// map, the save records, the options and the ranking book. They take their places in the program's
// fixed order of global objects (shell/global_order.h); nothing here reads a file, start-up loads
// the data into them.
//
// The play field's objects (protagonist, block map, stage characters) live in the play scene, which
// builds them for each attempt and drops them with it.
#include "records/database.h"
#include "records/frame_tables.h"
#include "records/palette.h"
#include "records/rank_book.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/small_records.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "shell/global_order.h"

// Set by start-up when the program was started directly in a stage.
bool bDirectStageStart = false;

// The project's data.
cPalette CommonPalette GLOBAL_RANK(kRankProjectData);
cSystemData SystemData GLOBAL_RANK(kRankProjectData);
cDatabase Database GLOBAL_RANK(kRankProjectData);
SequenceTable AnimeFrameTable GLOBAL_RANK(kRankProjectData);
SequenceTable EffectFrameTable GLOBAL_RANK(kRankProjectData);

// Replays, stages, the world map, progress and options.
cReplay ReplayCurrent GLOBAL_RANK(kRankProgress);
cReplay ReplayPrevious GLOBAL_RANK(kRankProgress);
cStage LoadedStage GLOBAL_RANK(kRankProgress);
cStage StageStartCopy GLOBAL_RANK(kRankProgress);
cWorldMap WorldMap GLOBAL_RANK(kRankProgress);
cSaveData SaveData GLOBAL_RANK(kRankProgress);
cSaveData SaveDataStage GLOBAL_RANK(kRankProgress);
cSaveData SaveDataPrevStage GLOBAL_RANK(kRankProgress);
cOptionData OptionData GLOBAL_RANK(kRankProgress);

// The rankings.
cRankBook RankBook GLOBAL_RANK(kRankRankings);
