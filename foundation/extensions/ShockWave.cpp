#include "foundation/extensions/ShockWave.h"

namespace Graphic {

void ShockWave::SetParameters(Engine::Material& m) {
    m.SetFloat("_Progress", Progress);
    m.SetFloat("_Width", WaveWidth);
    m.SetFloat("_Force", Force);
    m.SetVector("_Origin", AsVector(Origin));
}

}  // namespace Graphic
