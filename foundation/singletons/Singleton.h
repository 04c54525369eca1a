// A plain object of which one instance is made on first use and kept for the process.
//
//   class Registry : public Pelnor::Tools::Class::Singleton<Registry> { ... };
//   Registry::Instance().Add(x);
//
// No lock: main thread, or one thread at a time.
#pragma once
#include <memory>

namespace Pelnor::Tools::Class {

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!_instance) _instance = std::make_unique<T>();
        return *_instance;
    }

private:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace Pelnor::Tools::Class
