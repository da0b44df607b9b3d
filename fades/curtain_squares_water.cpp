// Placeholder until this family is drawn: one step, nothing drawn.
#include "fades/families.h"

namespace fades {
namespace {
int SetUpPending(const Geometry&, RunState&, const RandomBelow&) { return 1; }
void StepPending(const Run&, int, canvas::Canvas&) {}
void ThumbPending(int, canvas::Colour, canvas::Canvas&) {}
}  // namespace
const FadeOps kFade02{SetUpPending, StepPending, ThumbPending};
const FadeOps kFade03{SetUpPending, StepPending, ThumbPending};
const FadeOps kFade04{SetUpPending, StepPending, ThumbPending};
}  // namespace fades
