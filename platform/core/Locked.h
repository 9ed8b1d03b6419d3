#pragma once
#include <QMutex>
#include <QMutexLocker>

// A value read and written whole under a lock (an atomic property).
template <typename T>
class Locked {
public:
    Locked() = default;
    explicit Locked(T value) : m_value(std::move(value)) {}

    T get() const
    {
        QMutexLocker lock(&m_mutex);
        return m_value;
    }
    void set(T value)
    {
        QMutexLocker lock(&m_mutex);
        m_value = std::move(value);
    }
    operator T() const { return get(); }
    Locked &operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

private:
    mutable QMutex m_mutex;
    T m_value{};
};
