/*
 * Points a cloned row's four references at the parts of its own copy.
 */
#include "devtools/console/LogTemplate.h"

namespace Pelnor::InGame::Editor {

void LogTemplate::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(background);
    map.Remap(type);
    map.Remap(description);
    map.Remap(index);
}

}  // namespace Pelnor::InGame::Editor
