/*
 * Hands the mask, its offset and scale, and the deform amounts to the effect's material under
 * their shader property names.
 */
#include "foundation/extensions/Deform.h"

namespace Graphic {

void Deform::SetParameters(Engine::Material& m) {
    m.SetFloat("_Gradient", Gradient);
    m.SetFloat("_Force", Force);
    m.SetFloat("_Progress", Progress);
    m.SetVector("_Offset", AsVector(Offset));
    m.SetVector("_Scale", AsVector(Scale));
    m.SetTexture("_DeformTexture", Mask);
}

}  // namespace Graphic
