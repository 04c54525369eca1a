/*
 * Exercises promises from settling, through chained handlers, to awaiting one in a task. Handlers
 * run synchronously, either inside the call that settles the promise or inside Then itself if it
 * is already settled, so the tests can check results right after Resolve or Reject. Then, Catch
 * and Finally each return a further promise that carries the outcome on. The last test also needs
 * a PlatformTestHost, because an awaiting task resumes on the main thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

#include "platform/async/Promise.h"
#include "platform/async/Task.h"
#include "tests/support/platform/PlatformTestHost.h"

using Platform::Promise;
using Platform::PromiseState;

namespace {

// What a promise's chain ended with: the value, or the error's description.
template <class T>
struct Outcome {
    // Empty on rejection, while error stays empty on success; both are empty as long as the
    // promise is pending.
    std::optional<T> value;
    std::string error;
};

// The Catch hangs on the promise that Then returned, so a rejection of p skips the value handler
// and arrives there as text.
template <class T>
Outcome<T> Observe(const Promise<T>& p) {
    Outcome<T> out;
    p.Then([&](const T& v) { out.value = v; }).Catch([&](const std::exception_ptr& e) {
        out.error = Platform::DescribeException(e);
    });
    return out;
}

}  // namespace

TEST(Promise, SettlesOnceWhenTwoThreadsRace) {
    // One round gives the threads a single chance to collide, so the race is repeated with a fresh
    // promise each time.
    for (int round = 0; round < 200; ++round) {
        Promise<int> p;
        std::atomic<int> handlerRuns{0};
        std::atomic<int> seen{0};
        p.Then([&](int v) {
            seen = v;
            ++handlerRuns;
        });
        // Both threads spin on this flag so that their settling calls fall close together;
        // otherwise the first could finish before the second has started.
        std::atomic<bool> go{false};
        // Plain bools suffice: each thread writes its own element, and both are read after the
        // joins.
        bool won[2] = {false, false};
        std::thread a([&] {
            while (!go) {
            }
            won[0] = p.TryResolve(1);
        });
        std::thread b([&] {
            while (!go) {
            }
            won[1] = p.TryReject(std::make_exception_ptr(Platform::TimeoutException()));
        });
        go = true;
        a.join();
        b.join();
        ASSERT_NE(won[0], won[1]) << "exactly one settler wins";
        EXPECT_EQ(p.CurState(), won[0] ? PromiseState::Resolved : PromiseState::Rejected);
        // The handler was added with Then, so it runs once if the resolve wins and not at all if
        // the reject does.
        EXPECT_EQ(handlerRuns.load(), won[0] ? 1 : 0);
        if (won[0]) {
            EXPECT_EQ(seen.load(), 1);
        }
    }
}

TEST(Promise, SettlingTwiceIsAnErrorAndKeepsTheFirstOutcome) {
    Promise<std::string> p;
    p.Resolve("first");
    EXPECT_THROW(p.Resolve("second"), Platform::InvalidOperationException);
    EXPECT_THROW(p.Reject(Platform::FormatException()), Platform::InvalidOperationException);
    // A null exception reports the argument error even though the promise is already settled, so
    // the argument is checked before the state.
    EXPECT_THROW(p.Reject(std::exception_ptr{}), Platform::ArgumentNullException);
    EXPECT_EQ(Observe(p).value, "first");
}

TEST(Promise, HandlersRunOnTheSettlingThreadOrAtOnce) {
    Promise<int> p;
    std::thread::id ranOn;
    p.Then([&](int) { ranOn = std::this_thread::get_id(); });
    std::thread::id settler;
    std::thread t([&] {
        settler = std::this_thread::get_id();
        p.Resolve(3);
    });
    // The join makes both thread ids safe to read here, and the handler has run by then because it
    // ran inside Resolve.
    t.join();
    EXPECT_EQ(ranOn, settler);

    bool ranAtOnce = false;
    // The promise is already resolved, so the handler runs before Then returns.
    p.Then([&](int v) { ranAtOnce = v == 3; });
    EXPECT_TRUE(ranAtOnce);
}

TEST(Promise, ThenMapsAndFlattensReturnedPromises) {
    Promise<int> source;
    Promise<std::string> inner;
    // Traced: 21 doubles to 42, the second handler returns inner, and the third receives inner's
    // string "done" rather than a promise, giving "done!".
    auto chained = source.Then([](int v) { return v * 2; })
                       .Then([&](int doubled) {
                           EXPECT_EQ(doubled, 42);
                           return inner;
                       })
                       .Then([](const std::string& s) { return s + "!"; });
    auto out = Observe(chained);
    source.Resolve(21);
    EXPECT_TRUE(chained.IsPending()) << "waits for the promise the handler returned";
    inner.Resolve("done");
    EXPECT_EQ(out.value, "done!");

    Promise<void> start;
    Promise<int> failing;
    // A void promise's handler takes no argument, yet the promise it returns still decides the
    // outcome of the chain, here a rejection.
    auto viaVoid = start.Then([&] { return failing; });
    auto failed = Observe(viaVoid);
    start.Resolve();
    failing.Reject(Platform::IOException("disk gone"));
    EXPECT_EQ(failed.error, "System.IO.IOException: disk gone");
}

TEST(Promise, TypedCatchTakesOnlyItsOwnTypeAndBases) {
    auto rejected = Promise<int>::Rejected(Platform::ArgumentNullException("key"));
    bool timeoutRan = false;
    std::string asArgument;
    // The timeout handler does not match, so the rejection passes through it unchanged.
    // ArgumentException is a base of the thrown type and does match; TypeName still reports the
    // derived type.
    auto result = rejected.Catch([&](const Platform::TimeoutException&) { timeoutRan = true; })
                      .Catch([&](const Platform::ArgumentException& e) {
                          asArgument = std::string(e.TypeName()) + " " + e.ParamName();
                          return 7;
                      });
    EXPECT_FALSE(timeoutRan);
    EXPECT_EQ(asArgument, "System.ArgumentNullException key");
    EXPECT_EQ(Observe(result).value, 7) << "a Catch returning a value recovers with it";

    // An untyped handler sees the original exception with its own type.
    std::string described;
    Promise<void>::Rejected(Platform::FormatException("bad digits")).Catch([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(std::move(e));
        } catch (const Platform::FormatException& f) {
            described = f.what();
        }
    });
    EXPECT_EQ(described, "bad digits");
}

TEST(Promise, ThrowingHandlerRejectsTheReturnedPromise) {
    // The explicit return type is needed: a lambda that only throws would deduce void, and the
    // chain would no longer be a Promise<int>.
    auto thenThrows = Promise<int>::Resolved(1).Then([](int) -> int { throw Platform::OverflowException(); });
    auto catchThrows =
        Promise<int>::Rejected(Platform::TimeoutException()).Catch([](const std::exception_ptr&) -> int {
            throw Platform::InvalidCastException("in catch");
        });
    auto finallyThrows = Promise<int>::Resolved(1).Finally([] { throw Platform::IOException("in finally"); });
    // An exception from outside the Platform types rejects the returned promise as well.
    auto foreign = Promise<void>::Resolved().Then([] { throw std::runtime_error("plain"); });

    EXPECT_EQ(Observe(thenThrows).error,
              "System.OverflowException: Arithmetic operation resulted in an overflow.");
    EXPECT_EQ(Observe(catchThrows).error, "System.InvalidCastException: in catch");
    EXPECT_EQ(Observe(finallyThrows).error, "System.IO.IOException: in finally");
    EXPECT_TRUE(foreign.IsRejected());
}

TEST(Promise, FinallyRunsEitherWayAndPassesTheOutcomeOn) {
    int runs = 0;
    auto ok = Promise<int>::Resolved(5).Finally([&] { ++runs; });
    auto bad = Promise<int>::Rejected(Platform::TimeoutException()).Finally([&] { ++runs; });
    // Both promises were settled beforehand, so each Finally has already run.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Observe(ok).value, 5);
    EXPECT_EQ(Observe(bad).error, "System.TimeoutException: The operation has timed out.");
}

TEST(Promise, DoneSendsOnlyUnhandledRejectionsToTheHook) {
    std::vector<std::string> reported;
    Platform::Promises::SetUnhandledRejectionHook(
        [&](const std::exception_ptr& e) { reported.push_back(Platform::DescribeException(e)); });

    Promise<int>::Rejected(Platform::TimeoutException("slow")).Done();
    // The Catch returns normally, which turns the rejection into a resolved promise and leaves
    // Done nothing to report.
    Promise<int>::Rejected(Platform::TimeoutException("handled"))
        .Catch([](const std::exception_ptr&) {})
        .Done();
    // Done ends the chain, so an exception thrown by its handler has no later promise to reject
    // and goes to the hook.
    Promise<int>::Resolved(1).Done([](int) { throw Platform::FormatException("from handler"); });
    Promise<int> later;
    // Here the rejection comes after Done is attached and reaches it through the promise Then
    // returned.
    later.Then([](int v) { return v + 1; }).Done();
    later.Reject(Platform::IOException("late"));

    // The hook refers to the local list, so it must be cleared before the test returns.
    Platform::Promises::SetUnhandledRejectionHook({});
    EXPECT_EQ(reported, (std::vector<std::string>{"System.TimeoutException: slow",
                                                  "System.FormatException: from handler",
                                                  "System.IO.IOException: late"}));
}

TEST(Promise, AllKeepsListOrderAndRejectsWithTheFirstError) {
    auto none = Promise<int>::All({});
    EXPECT_TRUE(none.IsResolved()) << "an empty list resolves at once";
    EXPECT_TRUE(Promise<void>::All({}).IsResolved());

    Promise<int> a, b, c;
    auto all = Observe(Promise<int>::All({a, b, c}));
    // Settled in the order c, a, b, yet the result is 1, 2, 3: values go by list position, and
    // nothing is delivered until the last one arrives.
    c.Resolve(3);
    a.Resolve(1);
    EXPECT_FALSE(all.value);
    b.Resolve(2);
    EXPECT_EQ(all.value, (std::vector<int>{1, 2, 3}));

    Promise<void> x, y;
    auto both = Promise<void>::All({x, y});
    // One rejection settles the whole; resolving x afterwards does not change that.
    y.Reject(Platform::IOException("y failed"));
    x.Resolve();
    std::string error;
    both.Catch([&](const Platform::IOException& e) { error = e.what(); });
    EXPECT_EQ(error, "y failed");
}

TEST(Promise, AwaitedInATaskResumesOnTheMainThread) {
    PlatformTestHost host;
    Promise<int> p;
    std::thread::id resumedOn;
    // The promise and the reference are parameters rather than captures because the closure is a
    // temporary that dies with this statement, while parameters live on in the coroutine.
    auto task = [](Promise<int> p, std::thread::id& where) -> Platform::Task<int> {
        int v = co_await p;
        where = std::this_thread::get_id();
        co_return v + 1;
    }(p, resumedOn);
    // Settled on another thread that has ended before Wait is called, so the coroutine can only
    // continue on this one, during Wait.
    std::thread([p] { p.Resolve(41); }).join();
    ASSERT_TRUE(task.Wait(10000));
    EXPECT_EQ(task.Result(), 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());

    auto rejected = [](Promise<void> p) -> Platform::Task<std::string> {
        // Awaiting a rejected promise throws its exception inside the coroutine with its own type,
        // so an ordinary typed catch works.
        try {
            co_await p;
        } catch (const Platform::TimeoutException& e) {
            co_return std::string(e.what());
        }
        co_return std::string("no error");
    }(Promise<void>::Rejected(Platform::TimeoutException("waited too long")));
    EXPECT_EQ(rejected.Result(), "waited too long");
}
