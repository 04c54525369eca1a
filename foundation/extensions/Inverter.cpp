#include "foundation/extensions/Inverter.h"

#include "engine/core/Time.h"

namespace Pelnor::Tools::Extensions {

void Inverter::SetParameters(Engine::Material& m) {
    m.SetFloat("_Progress", Progress);
    m.SetFloat("_screenW", static_cast<float>(Engine::Screen::width()));
    m.SetFloat("_screenH", static_cast<float>(Engine::Screen::height()));
    m.SetFloat("_centerX", Center.x);
    m.SetFloat("_centerY", Center.y);
}

}  // namespace Pelnor::Tools::Extensions
