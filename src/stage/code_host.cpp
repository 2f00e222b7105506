/*
 * Default answers of the host, taken from the global save and system records; message text goes
 * through "%s", so a percent sign in it is printed, not read as a format.
 */
#include "stage/code_host.h"

#include "records/save_data.h"
#include "records/system_data.h"
#include "shell/log.h"

std::vector<std::int32_t>& cCodeHost::CommonVars() { return SaveData.Vars; }
std::int32_t& cCodeHost::Score() { return SaveData.nScore; }
std::int32_t& cCodeHost::Lives() { return SaveData.nLives; }

bool cCodeHost::LegacyReduce() { return SystemData.bCodeLegacyReduce != 0; }
bool cCodeHost::InfiniteLifeReadsZero() { return SystemData.bInfiniteLifeReadsZero != 0; }

void cCodeHost::ErrorBox(const char* text) { ErrBoxPrintf("%s", text); }
void cCodeHost::DebugBox(const char* text) { DebugBoxPrintf("%s", text); }
