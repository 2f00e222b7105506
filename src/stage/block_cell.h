// One cell of the play scene's block map: the block definition placed there (graphic 0 = no block)
// and the latched flag of its appearance condition.
#pragma once
#include <cstdint>

#include "records/block.h"

class cBlockCell : public cEdBlock {
 public:
  std::uint8_t bLatched = 0;
};
