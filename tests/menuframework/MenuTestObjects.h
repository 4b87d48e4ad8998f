#pragma once
// Menu classes for the tests: a holder with an optional name, one object field and one int field;
// a node that owns its menu file when it is named, with fields of every record kind.
#include "menuframework/List.h"
#include "menuframework/Node.h"
#include "menuframework/Object.h"
#include "menuframework/Stream.h"

namespace menutest {

class Holder : public vosk::mosk::Object {
    MOSK_RUNTIME_CLASS(Holder);

public:
    ~Holder() override { stringDelete(m_name); }
    const char* name() const override { return m_name; }
    bool setName(const char* name) override {
        stringDelete(m_name);
        m_name = stringDuplicate(name);
        return true;
    }
    bool onStream(vosk::mosk::System& system, vosk::mosk::Stream& stream) override {
        return Object::onStream(system, stream) && stream.streamObject(system, reference, "Reference", nullptr) &&
               stream.streamInt(value, "Value");
    }

    vosk::mosk::Object* reference = nullptr;
    int value = 0;

private:
    char* m_name = nullptr;
};

// Fields in order: the next node, a number, a text, an unnamed object, a named object, a reference,
// and two lists.
class FileNode : public vosk::mosk::Node {
    MOSK_RUNTIME_CLASS(FileNode);

public:
    ~FileNode() override {
        stringDelete(m_name);
        stringDelete(text);
    }
    const char* name() const override { return m_name; }
    bool setName(const char* name) override { return stringReplace(m_name, name); }
    bool isStreamOwner() const override { return m_name != nullptr; }
    bool onStream(vosk::mosk::System& system, vosk::mosk::Stream& stream) override {
        return Node::onStream(system, stream) && stream.streamInt(number, "Number") &&
               stream.streamString(text, "Text") && stream.streamObject(system, inner, "Inner", nullptr) &&
               stream.streamObject(system, shared, "Shared", nullptr) &&
               stream.streamObject(system, link, "Link", nullptr) && stream.streamList(system, first, "First") &&
               stream.streamList(system, second, "Second");
    }

    int number = 0;
    char* text = nullptr;
    vosk::mosk::Object* inner = nullptr;
    vosk::mosk::Object* shared = nullptr;
    vosk::mosk::Object* link = nullptr;
    vosk::mosk::ObjectList first{vosk::mosk::Object::absoluteClass()};
    vosk::mosk::ObjectList second{vosk::mosk::Object::absoluteClass()};

private:
    char* m_name = nullptr;
};

}  // namespace menutest
