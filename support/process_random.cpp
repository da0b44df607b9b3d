/*
 * Builds one generator at the first call and returns it thereafter.
 */
#include "support/process_random.h"

namespace support {

fades::Random& ProcessRandom() {
  static fades::Random random;
  return random;
}

}  // namespace support
