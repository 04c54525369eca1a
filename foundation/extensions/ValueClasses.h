// Small value classes: a random yes/no, an observable property, a key/value field.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Time.h"

namespace Pelnor::Tools::Class {

namespace RandomUtils {
// True when successRate is at least a draw from [0, 1] (both ends included).
inline bool RandomBool(float successRate) {
    return successRate >= Engine::Random::Range(0.0f, 1.0f);
}
}  // namespace RandomUtils

template <class T>
class ObservableProperty {
public:
    std::function<void(const T& previousValue, const T& currentValue)> OnValueChanged;

    ObservableProperty() = default;
    explicit ObservableProperty(T initialValue) : value(std::move(initialValue)) {}

    const T& Value() const { return value; }
    // Every write notifies, also when the value is the same.
    void SetValue(T newValue) {
        NotifyChange(value, newValue);
        value = std::move(newValue);
    }
    void NotifyChange(const T& previousValue, const T& currentValue) {
        if (OnValueChanged) OnValueChanged(previousValue, currentValue);
    }
    operator const T&() const { return value; }  // NOLINT

private:
    T value{};
};

template <class T>
struct CustomField {
    CustomField() = default;
    CustomField(std::string key, T value) : Key(std::move(key)), Value(std::move(value)) {}
    std::string Key;
    T Value{};
};

}  // namespace Pelnor::Tools::Class
