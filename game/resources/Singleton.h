#pragma once
// The one process-wide instance of a plain class, made on first use: `class X : public Singleton<X>`.

#include <memory>

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!_instance) _instance.reset(new T());
        return *_instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> _instance;
};
