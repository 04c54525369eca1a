/*
 * Builds favourite keys from the scanned class's name, so an inherited member gets one key per
 * scanned class.
 */
#include "devtools/editor/ExposedRepresentations.h"

namespace Pelnor::InGame::Editor {

std::string ParentExposedRepresentation::KeyFor(const Platform::Reflection::MemberInfo& member) const {
    return "favorite-" + type->FullName() + "." + member.Name();
}

}  // namespace Pelnor::InGame::Editor
