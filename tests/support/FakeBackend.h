// Moved to tests/support/backend/FakeBackend.h; kept so that includes of the old path still build.
#pragma once
#include "tests/support/backend/FakeBackend.h"
