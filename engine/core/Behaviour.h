// Convenience include for behaviours: the scene object model, routines, time and the host.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Host.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
