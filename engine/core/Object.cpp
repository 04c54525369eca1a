#include "engine/core/Object.h"

#include <unordered_set>

namespace Engine {

namespace {
int32_t nextInstanceId = 0;
std::unordered_set<const Object*>& Live() {
    static std::unordered_set<const Object*> live;
    return live;
}
}  // namespace

Object::Object() : instanceId(--nextInstanceId), life(std::make_shared<char>(0)) { Live().insert(this); }

Object::Object(const Object& other)
    : objectName(other.objectName), instanceId(--nextInstanceId), flags(other.flags),
      life(std::make_shared<char>(0)) {
    Live().insert(this);
}

Object::~Object() { Live().erase(this); }

bool IsAlive(const Object* object) { return object && Live().count(object) != 0; }

}  // namespace Engine
