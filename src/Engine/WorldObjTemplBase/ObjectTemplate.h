#pragma once
// The base class of every template kind: name, networkable info name, id, flags, components and
// cull radius scale, pre-caching and the first lines of the template's script form.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::zarn::world {

// Each kind implements addRef, release, queryInterface and createObject and keeps its own
// reference count; its queryInterface answers IID_IBase and IID_IObjectTemplate with the template
// and IID_IConsoleSaveable with its console-saveable base (queryTemplateInterface below).
class ObjectTemplate : public IObjectTemplate, public io::IConsoleSaveable {
public:
    ObjectTemplate() = default;
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;
    // Releases every component.
    virtual ~ObjectTemplate();

    uint32_t getClassID() const override { return CID_ObjectTemplate; }
    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    void setId(uint32_t id) override { mId = id; }
    uint32_t getId() const override { return mId; }
    uint32_t getFlags() const override { return mFlags; }
    void updateFlags(uint32_t set, uint32_t clear) override { mFlags = (mFlags | set) & ~clear; }
    // Each kind answers its own class id and otherwise asks the kind it derives from.
    void* queryImplementation(uint32_t classId) override;
    void setComponent(uint32_t iid, IBase* component) override;
    IBase* queryComponent(uint32_t iid, uint32_t wantedIid) const override;
    void preCache() const override;
    void setCullRadiusScale(float scale) override { mCullRadiusScale = scale; }
    float getCullRadiusScale() const override { return mCullRadiusScale; }
    void setNetworkableInfo(const std::string& name) override { mNetworkableInfo = name; }
    const std::string& getNetworkableInfo() const override { return mNetworkableInfo; }

    // Writes the lines every template starts with, in one write; true when the stream took every
    // byte. A kind writes its base's lines first and then its own in a further write.
    bool makeScript(io::IStream* stream) override;

protected:
    // The common answers of a kind's queryInterface; null for any other id.
    IBase* queryTemplateInterface(uint32_t iid) const;

private:
    // One entry per interface id; an emptied entry stays with a null component.
    class ComponentRef {
    public:
        ComponentRef() = default;
        ComponentRef(const ComponentRef&) = delete;
        ComponentRef& operator=(const ComponentRef&) = delete;
        ~ComponentRef() { reset(nullptr); }
        void reset(IBase* component);
        IBase* get() const { return mComponent; }

    private:
        IBase* mComponent = nullptr;
    };

    std::string mName;
    std::string mNetworkableInfo;
    uint32_t mId = 0;
    uint32_t mFlags = 0;
    std::map<uint32_t, ComponentRef> mComponents;
    float mCullRadiusScale = 1.0f;
};

// Writes a template's script text in one write; true when the stream took every byte (an empty
// text needs no stream).
bool writeScriptText(io::IStream* stream, std::string_view text);

}  // namespace vosk::zarn::world
