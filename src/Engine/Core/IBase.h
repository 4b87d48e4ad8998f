#pragma once
// The root of the component model: reference-counted interfaces, class servers and modules.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Ids.h"

namespace vosk::zarn {

// Objects are made with a count of 1 and destroy themselves when release() reaches 0.
// No interface has a virtual destructor: an object is destroyed only by its own release().
class IBase {
public:
    virtual int32_t addRef() = 0;
    virtual int32_t release() = 0;
    virtual IBase* queryInterface(uint32_t iid) const = 0;

protected:
    ~IBase() = default;
};

class IPersist : public IBase {
public:
    virtual uint32_t getClassID() const = 0;

protected:
    ~IPersist() = default;
};

class IStringInit : public IBase {
public:
    virtual bool init(const std::string& text) = 0;

protected:
    ~IStringInit() = default;
};

// A class factory: the wanted interface id and an outer object (aggregation, always refused).
using CreateFunc = IBase* (*)(uint32_t iid, IBase* outer);

struct ClassRegInfo {
    uint32_t classId = 0;
    std::string className;
    CreateFunc create = nullptr;
};

struct SingletonRegInfo {
    std::string name;
    IBase** target = nullptr;  // the global interface pointer the singleton is created into
    uint32_t interfaceId = 0;
    uint32_t defaultClassId = 0;
};

// The target of a registration for a global pointer of interface T: the class manager stores there
// the interface it was asked for, which is a T.
template <class T>
IBase** singletonSlot(T*& global) {
    return reinterpret_cast<IBase**>(&global);
}

class IClassServer : public IBase {
public:
    virtual void getClassList(std::vector<ClassRegInfo>& classes) = 0;
    virtual void getSingletonList(std::vector<SingletonRegInfo>& singletons) = 0;

protected:
    ~IClassServer() = default;
};

class IModule : public IClassServer {
public:
    virtual bool init() = 0;
    virtual bool close() = 0;

protected:
    ~IModule() = default;
};

// Reference counting shared by the implementations: an implementation derives from its
// interfaces and from RefCounted, puts VOSK_IMPLEMENT_REFCOUNT in its body and answers
// queryInterface itself.
class RefCounted {
public:
    int32_t refCount() const { return mRefCount; }

protected:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;
    int32_t doAddRef() { return ++mRefCount; }
    int32_t doRelease() {
        int32_t n = --mRefCount;
        if (n == 0) delete this;
        return n;
    }
    int32_t mRefCount = 1;
};

#define VOSK_IMPLEMENT_REFCOUNT                            \
    int32_t addRef() override { return this->doAddRef(); } \
    int32_t release() override { return this->doRelease(); }

// A module that lists no classes or singletons and whose init and close do nothing; a module
// overrides what it has.
class ModuleBase : public IModule, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IModule || iid == IID_IClassServer)
            return static_cast<IBase*>(static_cast<IModule*>(const_cast<ModuleBase*>(this)));
        return nullptr;
    }
    void getClassList(std::vector<ClassRegInfo>&) override {}
    void getSingletonList(std::vector<SingletonRegInfo>&) override {}
    bool init() override { return true; }
    bool close() override { return true; }
};

// The factory convention: refuse an outer object, make the object, ask it for the
// interface, and release it again when it has none.
template <class T>
IBase* createInstanceOf(uint32_t iid, IBase* outer) {
    if (outer != nullptr) return nullptr;
    T* object = new T();
    IBase* itf = object->queryInterface(iid);
    if (itf == nullptr) {
        object->release();
        return nullptr;
    }
    return itf;
}

}  // namespace vosk::zarn
