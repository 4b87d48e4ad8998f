#pragma once
// The root of every menu class: its name, its one field visitor and the passes built on it.
#include "menuframework/RuntimeClass.h"

namespace vosk::mosk {

class System;
class Stream;
class IStream;
class OStream;

class Object : public RuntimeObject {
    MOSK_RUNTIME_CLASS(Object);

public:
    using RuntimeObject::onCreate;

    virtual const char* name() const { return nullptr; }
    virtual bool setName(const char* /*name*/) { return false; }
    virtual bool isStreamOwner() const { return false; }
    virtual bool mustHaveName() const { return false; }
    virtual bool onCreate(System& /*system*/) { return true; }
    virtual bool onClear(System& system, Stream& stream);
    // Visits every field of the class in a fixed order; false as soon as one visit fails.
    virtual bool onStream(System& /*system*/, Stream& /*stream*/) { return true; }
    virtual bool onLoad(System& system, IStream& stream);
    virtual bool onSave(System& system, OStream& stream);
    virtual bool onRegister(System& system, Stream& stream);

    // A counted instance of cls (which must derive from Object) made for the system.
    static bool create(System& system, Object*& out, RuntimeClass* cls);
    // Takes an existing object into the system as a counted instance.
    static bool create(System& system, Object*& out, Object* object);
    // Drops the reference: an unnamed object is cleared and destroyed, a named one is only
    // released. obj ends null.
    static bool clear(System& system, Object*& obj);
    // One object record of a menu file.
    static bool load(System& system, Object*& out, IStream& stream);
    static bool save(System& system, Object*& object, OStream& stream);
    // The object named name: the one the system has, else the one its menu file holds (opened
    // through System::createObjectIStream): a "MoskFile 2.0" file, else one of the older layout.
    static bool loadNewStream(System& system, Object*& out, const char* name);
    // A file body from stream: the class name, then the fields of a new object named name.
    static bool loadNew(System& system, Object*& out, IStream& stream, const char* name);
    // A stream-owning named object into its own menu file (System::createOStream of its full
    // name); nothing to do, and true, for any other object.
    static bool saveNewStream(System& system, Object*& object);

    // Whether the object's fields are being read by a load now.
    static bool isBeingLoaded(Object* object);

    bool canHaveName(System& system);
};

}  // namespace vosk::mosk
