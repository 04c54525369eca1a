// Moved to tests/support/engine/TestHost.h; kept so that includes of the old path still build.
#pragma once
#include "tests/support/engine/TestHost.h"
