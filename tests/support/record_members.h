// The members of the records that more than one kind of file holds (characters, their flows,
// conditions and key steps, number pairs), described once for every test that reads those files.
#pragma once
#include "records/chara.h"
#include "records/condition.h"
#include "records/flow.h"
#include "records/key_condition.h"
#include "records/small_records.h"
#include "support/record_checks.h"

namespace rv {

extern const Members<cEdChara> kCharaMembers;
extern const Members<cEdFlow> kFlowMembers;
extern const Members<cEdCond> kCondMembers;
extern const Members<cEdKeyCond> kKeyMembers;
extern const Members<cIntPair> kPairMembers;

}  // namespace rv
