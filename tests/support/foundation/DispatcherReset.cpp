// The dispatcher's queues outlive hosts by design; each test host starts with them empty, so
// nothing an earlier test queued runs in the next one.
#include "foundation/dispatch/MainThreadExecutor.h"
#include "tests/support/engine/TestHost.h"

namespace {
const bool registered = [] {
    TestHost::AddProcessReset(&Pelnor::Tools::Runtime::MainThreadExecutor::ResetForTests);
    return true;
}();
}  // namespace
