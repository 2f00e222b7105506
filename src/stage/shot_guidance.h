// The guidance kinds of a shot: aim once ("主人公を狙う", "近いキャラを狙う", "ターゲットを狙う"),
// home ("主人公へ誘導", the two "近いキャラへ誘導", "ターゲットへ誘導"), the wave ("ウェーブ") and the
// fall ("落下"). "直進" has no handler: the shot keeps its velocity.
#pragma once
#include "records/shot.h"

class cShot;

using ShotGuide = void (*)(cShot& shot);
void ShotGuideAimOnce(cShot& shot);
void ShotGuideHome(cShot& shot);
void ShotGuideWave(cShot& shot);
void ShotGuideFall(cShot& shot);
extern const ShotGuide ShotGuideTable[kGuidanceKindCount];

// The handler of the shot's guidance kind, if it has one.
void RunGuidance(cShot& shot);
