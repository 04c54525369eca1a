/*
 * Holds the process-wide current culture behind an atomic pointer, so reading it takes no lock.
 * SetCurrent stores a copy and points at it; ScopedCulture switches and restores through the same
 * call, so nested scopes must end in reverse order.
 */
#include "platform/core/Culture.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace Platform {

namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
// Cultures are kept for the whole run so references handed out stay valid.
std::deque<Culture>& Store() {
    // A deque, because push_back leaves existing elements in place; a vector could move them and
    // break the current pointer.
    static std::deque<Culture> s;
    return s;
}
std::atomic<const Culture*>& CurrentPtr() {
    static std::atomic<const Culture*> p{&Culture::Invariant()};
    return p;
}
}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant{"", ".", ",", "-"};
    return invariant;
}

const Culture& Culture::Current() {
    return *CurrentPtr().load(std::memory_order_acquire);
}

void Culture::SetCurrent(const Culture& culture) {
    std::lock_guard lock(Lock());
    Store().push_back(culture);
    CurrentPtr().store(&Store().back(), std::memory_order_release);
}

const Culture& Culture::Named(const std::string& name) {
    static const Culture enUS{"en-US", ".", ",", "-"};
    static const Culture deDE{"de-DE", ",", ".", "-"};
    // This group separator is longer than one byte, so the decimal parser skips by its size.
    static const Culture frFR{"fr-FR", ",", "\u202F", "-"};
    static const Culture ruRU{"ru-RU", ",", "\u00A0", "-"};
    if (name == "en-US") return enUS;
    if (name == "de-DE") return deDE;
    if (name == "fr-FR") return frFR;
    if (name == "ru-RU") return ruRU;
    return Invariant();
}

ScopedCulture::ScopedCulture(const Culture& culture) : previous(Culture::Current()) {
    Culture::SetCurrent(culture);
}
ScopedCulture::~ScopedCulture() {
    Culture::SetCurrent(previous);
}

}  // namespace Platform
