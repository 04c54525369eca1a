// The current culture: the one place that decides number separators. Invariant by default;
// tests switch it with ScopedCulture. The machine's locale is never consulted.
#pragma once
#include <string>

namespace Platform {

struct Culture {
    std::string name;  // "" for the invariant culture, else e.g. "de-DE"
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";

    static const Culture& Invariant();
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
    // A known culture by name ("", "en-US", "de-DE", "fr-FR", "ru-RU"); unknown names give invariant.
    static const Culture& Named(const std::string& name);
};

class ScopedCulture {
public:
    explicit ScopedCulture(const Culture& culture);
    ~ScopedCulture();
    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;

private:
    Culture previous;
};

}  // namespace Platform
