// Where a lower folder's links seam keeps the links a higher folder installs. The seam is a class
// of virtual functions whose own bodies are the answers without the higher folder; the higher
// folder installs its subclass once when the program starts, and a test may set links in place
// of the installed ones for a while.
//
//   class RequestLinks : public LinksSlot<RequestLinks> { public: virtual void LogOut(); ... };
//   RequestLinks::Install(std::make_shared<CloudRequestLinks>());   // the backend, at start-up
//   RequestLinks::Current().LogOut();
//
// For the process, not per host. No lock: installed during start-up, set and used on the main thread.
#pragma once
#include <memory>
#include <utility>

namespace Pelnor::Tools::Class {

template <class Links>
class LinksSlot {
public:
    // The links set for a test, else the installed ones, else the seam's own answers.
    static Links& Current() {
        Slots& slots = TheSlots();
        if (slots.set) return *slots.set;
        if (!slots.installed) slots.installed = std::make_shared<Links>();
        return *slots.installed;
    }
    // The higher folder's links, when the program starts.
    static void Install(std::shared_ptr<Links> links) { TheSlots().installed = std::move(links); }
    // Tests: links used in place of the installed ones; null goes back to those.
    static void Set(std::shared_ptr<Links> links) { TheSlots().set = std::move(links); }

private:
    struct Slots {
        std::shared_ptr<Links> installed;
        std::shared_ptr<Links> set;
    };
    static Slots& TheSlots() {
        static Slots slots;
        return slots;
    }
};

}  // namespace Pelnor::Tools::Class
