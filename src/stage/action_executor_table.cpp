/*
 * Maps each command kind to its executor purely by position in the array.
 */
#include "stage/action_executors.h"

#include "stage/flow_run.h"

// The order must follow the kind numbers: the first row ends with kind 6, CmdGuidedMove. Callers
// must check for null before calling an entry.
const ActionExecutor ExecutorTable[40] = {
    nullptr,        nullptr,       CmdStraightMove,  CmdGroundTurnMove, CmdCircleMove, CmdChargeMove,  CmdGuidedMove,
    CmdAvoidMove,   CmdStopMove,   CmdTurn,          CmdJump,           CmdShot,       CmdSword,       CmdSummonBlock,
    CmdSummonChara, CmdSummonItem, CmdFlowOperation, CmdStageClear,     CmdGameWait,   CmdMessage,     CmdWarp,
    CmdSetTarget,   CmdStatus,     CmdStatus2,       CmdVanish,         CmdGetItem,    CmdGraphic,     CmdAnimeSet,
    CmdAnime,       CmdEffect,     CmdCharaEffect,   CmdScreenEffect,   CmdPicture,    CmdScreenColor, CmdBackground,
    CmdSound,       CmdBgm,        CmdCode,          CmdArrange,        nullptr,
};
