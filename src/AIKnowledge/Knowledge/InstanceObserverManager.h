#pragma once
// A hook that tells observers of a class when an instance of it is made and when one goes. The
// hook is inactive while no manager exists (`m_instance` null), and nothing in the server makes
// one: the AI object's constructor and destructor then only test the pointer.
#include <vector>

namespace vosk::qv::ai {

template <class T>
class InstanceObserverManager {
public:
    class Observer {
    public:
        virtual void instanceCreated(const T* instance) = 0;
        virtual void instanceDestroyed(const T* instance) = 0;

    protected:
        ~Observer() = default;
    };

    // Each observer in the order it was added.
    void addInstance(const T* instance) const {
        for (Observer* observer : mObservers) observer->instanceCreated(instance);
    }
    void removeInstance(const T* instance) const {
        for (Observer* observer : mObservers) observer->instanceDestroyed(instance);
    }
    void addObserver(Observer* observer) { mObservers.push_back(observer); }

    inline static InstanceObserverManager* m_instance = nullptr;

private:
    std::vector<Observer*> mObservers;
};

}  // namespace vosk::qv::ai
