// Moved to tests/support/platform/LocalServer.h; kept so that includes of the old path still build.
#pragma once
#include "tests/support/platform/LocalServer.h"
