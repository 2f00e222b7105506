/*
 * Connects the field names of the record tables to the members of the real record classes. Each
 * map holds small functions that read one member as a double or a string; Snapshot() looks them up
 * by the name in the table and reports a failure for a named current field without an entry. A
 * renamed or added field therefore needs its change both here and in the table. The objects are
 * built at program start, so initialisers of globals in other source files must not read them.
 */
#include "support/record_members.h"

namespace rv {

// The last three entries, nCellX, nCellY and nTag3, are stored after the text in the file and not
// among the leading fields. Snapshot() looks them up in the same number map.
const Members<cEdChara> kCharaMembers{
    {RV_NUM(cEdChara, nParentSrc),
     RV_NUM(cEdChara, nParentIdx),
     RV_NUM(cEdChara, nCondMode),
     RV_NUM(cEdChara, bCondLatch),
     RV_NUM(cEdChara, nOpt1),
     RV_NUM(cEdChara, nOpt2),
     RV_NUM(cEdChara, nGroupBaseX),
     RV_NUM(cEdChara, nGroupStepX),
     RV_NUM(cEdChara, nGroupBaseY),
     RV_NUM(cEdChara, nGroupStepY),
     RV_NUM(cEdChara, bGroupMirrorX),
     RV_NUM(cEdChara, bGroupMirrorY),
     RV_NUM(cEdChara, nImage),
     RV_NUM(cEdChara, nImageKind),
     RV_NUM(cEdChara, nImageSub),
     RV_NUM(cEdChara, nAnimeSet),
     RV_NUM(cEdChara, nZ),
     RV_NUM(cEdChara, bTransparent),
     RV_NUM(cEdChara, nCharaEffect),
     RV_NUM(cEdChara, nOpt4),
     RV_NUM(cEdChara, nOpt5),
     RV_NUM(cEdChara, nDieEffect),
     RV_NUM(cEdChara, nOpt6),
     RV_NUM(cEdChara, nOpt7),
     RV_NUM(cEdChara, nMark),
     RV_NUM(cEdChara, nOperator),
     RV_NUM(cEdChara, nOpt8),
     RV_NUM(cEdChara, nOpt9),
     RV_NUM(cEdChara, nCid),
     RV_NUM(cEdChara, nOpt10),
     RV_NUM(cEdChara, bFixDir),
     RV_NUM(cEdChara, nInvincible),
     RV_NUM(cEdChara, nOpt13),
     RV_NUM(cEdChara, nOpt14),
     RV_NUM(cEdChara, nScale),
     RV_NUM(cEdChara, bScrollSync),
     RV_NUM(cEdChara, nOpt16),
     RV_NUM(cEdChara, nSight),
     RV_NUM(cEdChara, nMaxHp),
     RV_NUM(cEdChara, nMaxSp),
     RV_NUM(cEdChara, nStop),
     RV_NUM(cEdChara, nOpt17),
     RV_NUM(cEdChara, nPower),
     RV_NUM(cEdChara, nImpact),
     RV_NUM(cEdChara, nEffect),
     RV_NUM(cEdChara, nDefence),
     RV_NUM(cEdChara, nImpactResist),
     RV_NUM(cEdChara, nScore),
     RV_NUM(cEdChara, nOpt18),
     RV_NUM(cEdChara, bInGroup),
     RV_NUM(cEdChara, nGroupNo),
     RV_NUM(cEdChara, nOpt21),
     RV_NUM(cEdChara, nWakeMode),
     RV_NUM(cEdChara, nCellX),
     RV_NUM(cEdChara, nCellY),
     RV_NUM(cEdChara, nTag3)},
    {RV_TXT(cEdChara, strText)},
};

// Only the flow's own values are here. Its conditions, key steps and commands are records of their
// own and need their own maps.
const Members<cEdFlow> kFlowMembers{
    {RV_NUM(cEdFlow, nGroup), RV_NUM(cEdFlow, nId), RV_NUM(cEdFlow, bTestOnly), RV_NUM(cEdFlow, nCondMode),
     RV_NUM(cEdFlow, bCondOnce), RV_NUM(cEdFlow, nTrigger), RV_NUM(cEdFlow, bBind), RV_NUM(cEdFlow, nBindSlot),
     RV_NUM(cEdFlow, nKeyGap), RV_NUM(cEdFlow, bKeyHold)},
    {RV_TXT(cEdFlow, strMemo)},
};

// The two unnamed words of old condition records need no entry, because Snapshot() passes over
// empty names.
const Members<cEdCond> kCondMembers{
    {RV_NUM(cEdCond, nKind), RV_NUM(cEdCond, nValue), RV_NUM(cEdCond, nRandMin), RV_NUM(cEdCond, nRandMax),
     RV_NUM(cEdCond, nSubject), RV_NUM(cEdCond, nStatus), RV_NUM(cEdCond, nLeftType), RV_NUM(cEdCond, nLeftVarKind),
     RV_NUM(cEdCond, nVarIndex), RV_NUM(cEdCond, nRightType), RV_NUM(cEdCond, nRightSubject),
     RV_NUM(cEdCond, nRightStatus), RV_NUM(cEdCond, nRightVarKind), RV_NUM(cEdCond, nRightVarIndex),
     RV_NUM(cEdCond, nOperator), RV_NUM(cEdCond, bPercent), RV_NUM(cEdCond, nShape)},
    {},
};

// The list of key states is not a single field, so a test has to compare it separately.
const Members<cEdKeyCond> kKeyMembers{
    {RV_NUM(cEdKeyCond, bMirror), RV_NUM(cEdKeyCond, nMinFrames), RV_NUM(cEdKeyCond, nMaxFrames),
     RV_NUM(cEdKeyCond, bAnyDuration), RV_NUM(cEdKeyCond, nMode)},
    {},
};

// A pair has no strings, hence the empty text map.
const Members<cIntPair> kPairMembers{{RV_NUM(cIntPair, nFirst), RV_NUM(cIntPair, nSecond)}, {}};

}  // namespace rv
