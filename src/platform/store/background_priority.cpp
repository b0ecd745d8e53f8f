// Lowest scheduling priority for the calling thread only.
#include "platform/store/background_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

void BatchPriority() {
#if defined(__linux__)
    const sched_param parameters{};
    ::sched_setscheduler(0, SCHED_BATCH, &parameters);
#endif
}

void LowPriority() {
#if defined(__linux__)
    BatchPriority();
    // On Linux a nice value belongs to one thread, named by its thread id.
    constexpr int kLowest = 19;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kLowest);
#endif
}

void BackgroundPriority() {
#if defined(__linux__)
    // Idle scheduling: a thread of normal priority waking on this thread's core takes it at
    // once, where a nice thread would keep it for the rest of its time slice (up to a few
    // milliseconds), which the frame's thread pays when it is the one woken there.
    const sched_param parameters{};
    if (::sched_setscheduler(0, SCHED_IDLE, &parameters) == 0) return;
#endif
    LowPriority();
}

}  // namespace engine
