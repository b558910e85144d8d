// The one object of a class for the whole process, reached through T::getInstance().
//
// A class T derives from Singleton<T> (kept for the whole run) or RenewableSingleton<T> (which
// tests and restarts may destroy), keeps its constructor private and names Singleton<T> a friend.
// Its object is T::_instance, null until the first getInstance().
#pragma once

template <class T> class Singleton {
public:
    /// The object, made on first use. A class with an init() has it run once the object is
    /// stored, so that whatever init() reaches finds this object and starts no second one.
    static T* getInstance() {
        if (!_instance) {
            _instance = new T();
            if constexpr (requires(T & made) { made.init(); }) _instance->init();
        }
        return _instance;
    }

protected:
    Singleton() = default;

    static inline T* _instance = nullptr;
};

template <class T> class RenewableSingleton : public Singleton<T> {
public:
    /// Destroys the object, so that the next getInstance() makes a fresh one; nothing when there
    /// is none. It is forgotten first: whatever its destruction reaches finds no half-destroyed
    /// object.
    static void destroyInstance() {
        T* gone = Singleton<T>::_instance;
        Singleton<T>::_instance = nullptr;
        delete gone;
    }

protected:
    RenewableSingleton() = default;
};
