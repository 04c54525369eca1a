/*
 * Works out the mask offset from the camera's position and then hands it to the material with the
 * other dissolve values; an Offset set from outside is overwritten.
 */
#include "foundation/extensions/Dissolve.h"

#include "engine/core/Transform.h"

void Dissolve::SetParameters(Engine::Material& m) {
    const Platform::Vector3 camera = transform()->position();
    Offset = {camera.x * PerspectiveFactor, camera.y * PerspectiveFactor};
    m.SetFloat("_Gradient", Gradient);
    m.SetFloat("_Progress", Progress);
    m.SetVector("_Offset", AsVector(Offset));
    m.SetVector("_Scale", AsVector(Scale));
    m.SetTexture("_Mask", DissolveMask);
    m.SetColor("_DissolveColor", DissolveColor);
}
