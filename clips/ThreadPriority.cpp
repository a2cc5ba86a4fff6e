#include "ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

void runBehindTheGame(int niceness)
{
    const sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
    // On Linux the niceness is each thread's own: this one only.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceness);
}
