// The data formats' record tables, one description per record, transcribed by hand (see
// record_versions.h). Each reads top to bottom like the file.
#pragma once
#include "support/record_versions.h"

namespace rv {

// data\System.dat and its elements.
extern const Record SystemDataFile;
extern const Record HudEntryRecord;
extern const Record ModeEntryRecord;
extern const Record IniSettingRecord;
extern const Record CmdEntryRecord;

// user_data\Option.dat.
extern const Record OptionFile;

// The save record (story saves, the challenge file, the replay's snapshot) and its elements.
extern const Record SaveDataFile;
extern const Record SaveCharaRecord;
extern const Record SaveNamedEntryRecord;
extern const Record IntPairRecord;
extern const Record CharaRecord;

// The replay body that follows the stage in a replay file, and the whole replay file.
extern const Record ReplayRecord;
extern const Record ReplayFile;

// Flows and their parts.
extern const Record FlowRecord;
extern const Record CondRecord;
extern const Record CondListRecord;
extern const Record KeyCondRecord;

// Block definitions, and the movement and shot parts of commands.
extern const Record BlockRecord;
extern const Record MoveRecord;
extern const Record ShotRecord;

// Commands (of flows and of items) and item definitions.
extern const Record CmdRecord;
extern const Record ItemRecord;

// Stage files and their parts.
extern const Record StageFile;
extern const Record StageSubRecord;
extern const Record BgLayerRecord;
extern const Record StageVarNameRecord;

// data\WorldMap.dat and its parts.
extern const Record WorldMapFile;
extern const Record MapTileRecord;
extern const Record MapPointRecord;
extern const Record MapStageLinkRecord;

// The ten database files (each an entry count and the entries) and their entry records.
extern const Record AnimeSetFile, AnimeFile, BmpCharaExcFile, SwordTypeFile, EffectFile, CharaEffectFile, ScrEffectFile,
    PictureFile, SoundFile, BgmFile;
extern const Record AnimeFrameRecord, AnimeRecord, AnimeSetRecord, BmpCharaExcRecord, SwordPartRecord, SwordTypeRecord,
    EffectRecord, KindEffectRecord, PictureRecord, SoundRecord, BgmRecord;

}  // namespace rv
