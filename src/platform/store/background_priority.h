// The store's background threads (checkpoints, last good copies) run at the lowest priority:
// they only ever catch up with what the frame's thread wrote, so the scheduler must never
// give them the frame's core while the frame needs it.
#pragma once

namespace engine {

// Lowers the calling thread's own scheduling priority as far as it goes. Best effort: where the
// system refuses, the thread simply keeps its priority.
void BackgroundPriority();

}  // namespace engine
