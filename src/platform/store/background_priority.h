// The store's background threads (checkpoints, last good copies) run at the lowest priority:
// they only ever catch up with what the frame's thread wrote, so the scheduler must never
// give them the frame's core while the frame needs it.
#pragma once

namespace engine {

// Puts the calling thread (only it) in the idle scheduling class, or, where the system refuses,
// at the lowest nice value; best effort: where both are refused it keeps its priority.
void BackgroundPriority();

}  // namespace engine
