// Moved to tests/support/engine/UiDriver.h; kept so that includes of the old path still build.
#pragma once
#include "tests/support/engine/UiDriver.h"
