// How a size is scaled into a target box: FIT stays inside it, COVER fills it.
#pragma once
#include <cstdint>

namespace Pelnor::Tools::Extensions {
enum class RESCALE_MODE : int32_t { FIT = 0, COVER = 1 };
}
