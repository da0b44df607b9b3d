// The one random number generator of the process (seeded once by the entry).
#pragma once

#include "fades/random.h"

namespace support {

fades::Random& ProcessRandom();

}  // namespace support
