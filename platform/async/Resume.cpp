/*
 * Picks the thread on which an awaiting coroutine continues and sends its resumption there.
 */
#include "platform/async/Resume.h"

#include "platform/async/WorkerPool.h"
#include "platform/core/MainThread.h"

namespace Platform::detail {

ResumeOn CurrentContext() {
    return MainThread::IsMain() ? ResumeOn::MainThread : ResumeOn::Worker;
}

void ResumeIn(ResumeOn where, const std::shared_ptr<SuspendedCoroutine>& coroutine) {
    switch (where) {
        case ResumeOn::MainThread:
            MainThread::Post([coroutine] { coroutine->Resume(); });
            break;
        case ResumeOn::Worker:
            WorkerPool::Queue([coroutine] { coroutine->Resume(); });
            break;
        case ResumeOn::Inline:
            // The coroutine runs inside this call, up to its next suspension or its end, before
            // the completing thread moves on.
            coroutine->Resume();
            break;
    }
}

}  // namespace Platform::detail
