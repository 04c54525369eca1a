/*
 * Hands out temporary render targets from one shared pool and remembers the active target.
 * GetTemporary reuses an idle target with the same description or adds a new one; ReleaseTemporary
 * marks it idle and frees the oldest idle ones beyond MaxIdle. The pool owns its targets whether
 * in use or idle, and holds them by pointer, so a target's address stays the same while entries
 * move about in the list.
 */
#include "engine/assets/RenderTexture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/log/Debug.h"

namespace Engine {

std::string ToString(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB32:
            return "ARGB32";
        case RenderTextureFormat::Depth:
            return "Depth";
        case RenderTextureFormat::ARGBHalf:
            return "ARGBHalf";
        case RenderTextureFormat::Default:
            return "Default";
        case RenderTextureFormat::DefaultHDR:
            return "DefaultHDR";
    }
    // Reached for a value that has no name in the enum: 5, for instance, prints as "5".
    return std::to_string(static_cast<int32_t>(format));
}

std::string ToString(RenderTextureReadWrite readWrite) {
    switch (readWrite) {
        case RenderTextureReadWrite::Default:
            return "Default";
        case RenderTextureReadWrite::Linear:
            return "Linear";
        case RenderTextureReadWrite::sRGB:
            return "sRGB";
    }
    return std::to_string(static_cast<int32_t>(readWrite));
}

namespace {

struct Pooled {
    std::unique_ptr<RenderTexture> target;
    bool inUse = false;
};

// Released targets kept for reuse; beyond this many the oldest is freed.
constexpr size_t MaxIdle = 8;

// Never destroyed: the pooled targets are engine objects, and their destructors must not run
// after the engine's object registry has gone at exit.
std::vector<Pooled>& Pool() {
    static auto* pool = new std::vector<Pooled>();
    return *pool;
}

Ref<RenderTexture>& Active() {
    static auto* active = new Ref<RenderTexture>();
    return *active;
}

}  // namespace

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : Texture(width, height, Platform::Color32{0, 0, 0, 0}),
      depthBits(depth),
      targetFormat(format),
      targetReadWrite(readWrite) {}

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth,
                                           RenderTextureFormat format, RenderTextureReadWrite readWrite) {
    auto& pool = Pool();
    // All five properties must be equal, so a target made as Default is not reused for ARGB32. The
    // search starts at the front, so the match released longest ago is taken first.
    for (auto& entry : pool) {
        RenderTexture& t = *entry.target;
        if (!entry.inUse && t.width() == width && t.height() == height && t.depthBits == depth &&
            t.targetFormat == format && t.targetReadWrite == readWrite) {
            entry.inUse = true;
            // A reused target still holds its last drawing; a new one is cleared by its
            // constructor.
            std::fill(t.Pixels().begin(), t.Pixels().end(), Platform::Color32{0, 0, 0, 0});
            return &t;
        }
    }
    pool.push_back({std::make_unique<RenderTexture>(width, height, depth, format, readWrite), true});
    return pool.back().target.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* temporary) {
    if (!temporary) return;
    auto& pool = Pool();
    auto it =
        std::find_if(pool.begin(), pool.end(), [&](const Pooled& p) { return p.target.get() == temporary; });
    // The lookup compares addresses without reading through the pointer. This catches a second
    // release of an idle target as well as a target that did not come from the pool.
    if (it == pool.end() || !it->inUse) {
        Debug::LogError("RenderTexture.ReleaseTemporary: the target is not an outstanding temporary one.");
        return;
    }
    // Keep the released entry at the back, so the oldest idle ones come first when trimming.
    Pooled entry = std::move(*it);
    pool.erase(it);
    entry.inUse = false;
    pool.push_back(std::move(entry));
    // With 8 targets already idle, this release makes 9, so the first idle entry from the front is
    // freed and entries in use are stepped over. The target just released is at the back and
    // survives this call.
    size_t idle = static_cast<size_t>(
        std::count_if(pool.begin(), pool.end(), [](const Pooled& p) { return !p.inUse; }));
    for (auto i = pool.begin(); idle > MaxIdle && i != pool.end();) {
        if (!i->inUse) {
            i = pool.erase(i);
            --idle;
        } else {
            ++i;
        }
    }
}

RenderTexture* RenderTexture::active() {
    return Active().get();
}

void RenderTexture::SetActive(RenderTexture* target) {
    // Releasing a temporary target does not change this, so a released target stays active for as
    // long as the pool keeps it or until another is set.
    Active() = Ref<RenderTexture>(target);
}

}  // namespace Engine
