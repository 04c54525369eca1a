#include "foundation/extensions/TasksExtensions.h"

#include <memory>
#include <utility>

#include "engine/log/Debug.h"
#include "platform/core/Exceptions.h"

namespace Pelnor::Tools::Extensions {

std::string ToString(RESPONSE_TYPE value) {
    switch (value) {
        case RESPONSE_TYPE::TIMED_OUT:
            return "TIMED_OUT";
        case RESPONSE_TYPE::CANCELLED:
            return "CANCELLED";
        case RESPONSE_TYPE::SUCCEED:
            return "SUCCEED";
    }
    return std::to_string(static_cast<int32_t>(value));
}

namespace TasksExtensions {

namespace {

using Platform::CancellationToken;
using Platform::CancellationTokenSource;
using Platform::Task;

// Polls on the thread it is resumed on (a worker). A delay cut short by cancellation is no error:
// the loop goes round once more and ends as cancelled, unless the condition now holds.
Task<RESPONSE_TYPE> Poll(std::function<bool()> condition, bool until, int32_t frequency,
                         CancellationToken token) {
    while (true) {
        if (condition() == until) co_return RESPONSE_TYPE::SUCCEED;
        if (token.IsCancellationRequested()) co_return RESPONSE_TYPE::CANCELLED;
        try {
            co_await Task<>::Delay(frequency, token);
        } catch (const Platform::OperationCanceledException&) {
        }
    }
}

Task<RESPONSE_TYPE> WaitFor(std::function<bool()> condition, bool until, int32_t frequency, int32_t timeout,
                            std::string timeoutMessage, CancellationToken ct) {
    if (!condition) throw Platform::ArgumentNullException("condition");
    // Its own source, so the wait can stop its poller when it gives up; the caller's token
    // cancels it too.
    auto stop = std::make_shared<CancellationTokenSource>();
    struct Cleanup {
        std::shared_ptr<CancellationTokenSource> stop;
        Platform::CancellationTokenRegistration link;
        ~Cleanup() {
            link.Dispose();
            stop->Cancel();
        }
    } cleanup{stop, ct.Register([stop] { stop->Cancel(); })};

    const int32_t interval = frequency < 1 ? 1 : frequency;  // 0 would poll in a busy loop
    auto poller = Task<>::Run([condition = std::move(condition), until, interval, token = stop->Token()] {
        return Poll(condition, until, interval, token);
    });
    if (timeout == -1) co_return co_await poller;
    co_return co_await TimeoutCheck(poller, timeout, std::move(timeoutMessage));
}

}  // namespace

Task<RESPONSE_TYPE> WaitUntil(std::function<bool()> condition, int32_t frequency, int32_t timeout,
                              std::string timeoutMessage, CancellationToken ct) {
    return WaitFor(std::move(condition), true, frequency, timeout, std::move(timeoutMessage), std::move(ct));
}

Task<RESPONSE_TYPE> WaitWhile(std::function<bool()> condition, int32_t frequency, int32_t timeout,
                              std::string timeoutMessage, CancellationToken ct) {
    return WaitFor(std::move(condition), false, frequency, timeout, std::move(timeoutMessage), std::move(ct));
}

Task<RESPONSE_TYPE> TimeoutCheck(Task<RESPONSE_TYPE> runningTask, int32_t timeout,
                                 std::string timeoutMessage) {
    CancellationTokenSource delaySource;  // frees the timer when the task wins
    auto delay = Task<>::Delay(timeout, delaySource.Token());
    auto first = co_await Task<>::WhenAny(runningTask, delay);
    if (first == runningTask) {
        delaySource.Cancel();
        co_return co_await runningTask;
    }
    if (!timeoutMessage.empty()) Engine::Debug::Log(timeoutMessage);
    co_return RESPONSE_TYPE::TIMED_OUT;
}

void HandleBackgroundException(const Task<>& task, std::function<void(std::exception_ptr)> OnError) {
    task.OnCompleted([task, OnError = std::move(OnError)] {
        if (!task.IsFaulted()) return;
        if (OnError) {
            OnError(task.Exception());
        } else {
            Engine::Debug::LogError(Platform::DescribeException(task.Exception()));
        }
    });
}

}  // namespace TasksExtensions
}  // namespace Pelnor::Tools::Extensions
