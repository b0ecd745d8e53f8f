// The store's background threads (checkpoints, last good copies, the key file) run at the
// lowest priority: they only ever catch up with what the frame's thread wrote, so the scheduler
// must never give them the frame's core while the frame needs it.
#pragma once

namespace engine {

// Puts the calling thread (only it) in the idle scheduling class, or, where the system refuses,
// at the lowest nice value; best effort: where both are refused it keeps its priority. For
// threads the frame's thread never waits for.
void BackgroundPriority();

// The lowest nice value for the calling thread only, in the batch class, never the idle class:
// for a thread the frame's thread may wait for, which a busy machine must not keep off the
// processor for long.
void LowPriority();

// The batch class at the normal nice value, for the calling thread only: the same share of the
// processor as the frame's thread, but its wake-ups never preempt a running thread (the
// scheduler's tick decides), so waking it on the frame's core costs the frame nothing.
void BatchPriority();

}  // namespace engine
