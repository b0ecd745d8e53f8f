// Lowest scheduling priority for the calling thread only.
#include "platform/store/background_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace engine {

void BackgroundPriority() {
#if defined(__linux__)
    // On Linux a nice value belongs to one thread, named by its thread id.
    constexpr int kLowest = 19;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kLowest);
#endif
}

}  // namespace engine
