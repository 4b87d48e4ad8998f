/*
 * Declares the registry and two helpers that own what it creates: SmartItf holds one counted
 * reference, and replaceManager swaps the instance behind a global pointer. Both create by class
 * id through the global classManager and cast the returned IBase pointer straight to the wanted
 * type. That cast relies on each factory returning the pointer of the very interface it was asked
 * for.
 */
#pragma once
// The class manager: registered classes and singletons of every module, default classes per
// interface, and instance creation by interface, class id or class name.
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {

class IClassManager : public IBase {
public:
    virtual void registerServer(IClassServer* server) = 0;
    virtual void unregisterServer(IClassServer* server) = 0;
    virtual void setDefaultClass(uint32_t iid, uint32_t cid) = 0;
    virtual bool getDefaultClass(uint32_t iid, uint32_t& cid) const = 0;
    virtual bool getClassName(uint32_t cid, std::string& name) const = 0;
    virtual bool getClassID(const std::string& name, uint32_t& cid) const = 0;
    virtual IBase* createInstance(uint32_t iid, IBase* outer) = 0;
    // Class id first, interface id second: both are uint32_t, so the compiler does not notice a
    // swap.
    virtual IBase* createInstance(uint32_t cid, uint32_t iid, IBase* outer) = 0;
    virtual IBase* createInstance(std::string name, uint32_t iid, IBase* outer) = 0;
    virtual bool setSingletonClass(const std::string& name, uint32_t cid) = 0;
    virtual bool getSingletonClass(const std::string& name, uint32_t& cid) const = 0;
    virtual void initSingletons() = 0;

protected:
    // Being protected, it keeps delete through an interface pointer from compiling; lifetimes end
    // through release.
    ~IClassManager() = default;
};

class ClassManager : public IClassManager, public RefCounted {
public:
    struct ClassInfo {
        CreateFunc create;
        uint32_t classId;
        std::string className;
        IClassServer* server;  // not counted
    };
    // `target` is the address of the global pointer that receives the instance, and `classId`
    // starts as the server's default and follows setSingletonClass.
    struct SingletonInfo {
        IBase** target;
        uint32_t interfaceId;
        uint32_t classId;
    };

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void registerServer(IClassServer* server) override;
    void unregisterServer(IClassServer* server) override;
    void setDefaultClass(uint32_t iid, uint32_t cid) override;
    bool getDefaultClass(uint32_t iid, uint32_t& cid) const override;
    bool getClassName(uint32_t cid, std::string& name) const override;
    bool getClassID(const std::string& name, uint32_t& cid) const override;
    IBase* createInstance(uint32_t iid, IBase* outer) override;
    IBase* createInstance(uint32_t cid, uint32_t iid, IBase* outer) override;
    IBase* createInstance(std::string name, uint32_t iid, IBase* outer) override;
    bool setSingletonClass(const std::string& name, uint32_t cid) override;
    bool getSingletonClass(const std::string& name, uint32_t& cid) const override;
    void initSingletons() override;

    bool singletonsCreated() const { return mSingletonsCreated; }
    const std::vector<ClassInfo>& classes() const { return mClasses; }
    const std::vector<IClassServer*>& servers() const { return mServers; }

    ClassManager() = default;
    ~ClassManager() override;

private:
    void createSingleton(const std::string& name, SingletonInfo& info);
    std::string classNameOrUnknown(uint32_t cid) const;

    // In order of registration, with one counted reference for each entry.
    std::vector<IClassServer*> mServers;
    std::map<uint32_t, uint32_t> mDefaultClasses;
    // Order matters, because searches by id and by name take the earliest match.
    std::vector<ClassInfo> mClasses;
    // Names here are case-sensitive, unlike class names: "Input" and "input" would be two
    // singletons.
    std::map<std::string, SingletonInfo> mSingletons;
    // Once set by initSingletons it stays set, and setSingletonClass then recreates instances.
    bool mSingletonsCreated = false;
};

// The process-wide class manager, made before main runs and never destroyed.
extern ClassManager* classManager;

// An owning interface pointer bound to one interface id.
template <class T, const uint32_t* IID>
class SmartItf {
public:
    SmartItf() = default;
    explicit SmartItf(T* p) : mPtr(p) {}  // takes over the caller's reference
    SmartItf(const SmartItf& o) : mPtr(o.mPtr) {
        if (mPtr) mPtr->addRef();
    }
    SmartItf& operator=(const SmartItf& o) {
        // The new reference is taken before the old one is released, so that assigning a pointer
        // to itself cannot drop the last reference in between.
        if (o.mPtr) o.mPtr->addRef();
        T* old = mPtr;
        mPtr = o.mPtr;
        if (old) old->release();
        return *this;
    }
    ~SmartItf() {
        if (mPtr) mPtr->release();
    }

    // The held object is released first, so a failed creation leaves the pointer empty.
    bool create(uint32_t cid) {
        reset();
        mPtr = static_cast<T*>(classManager->createInstance(cid, *IID, nullptr));
        return mPtr != nullptr;
    }
    IBase* query(uint32_t iid) const { return mPtr ? mPtr->queryInterface(iid) : nullptr; }
    void reset() {
        if (mPtr) {
            T* old = mPtr;
            // Cleared before the release, so that a nested call during the object's destruction
            // finds nothing left to release.
            mPtr = nullptr;
            old->release();
        }
    }

    // The pointer is lent: no reference is added, and it is good only while some owner keeps the
    // object alive.
    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }

private:
    T* mPtr = nullptr;
};

// Releases the instance a global holds (the global is null meanwhile) and stores a new one of the
// class made for the interface; null when the class is unknown or lacks it.
template <class I>
void replaceManager(I*& global, uint32_t classId, uint32_t interfaceId) {
    if (global != nullptr) {
        I* old = global;
        global = nullptr;
        old->release();
    }
    // The null check covers calls from static initializers that run before classManager's own.
    IBase* made = classManager != nullptr ? classManager->createInstance(classId, interfaceId, nullptr) : nullptr;
    global = static_cast<I*>(made);
}

}  // namespace vosk::zarn
