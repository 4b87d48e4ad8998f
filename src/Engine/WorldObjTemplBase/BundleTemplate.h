#pragma once
// Bundle templates: simple object templates that also keep an ordered list of child records. Every
// object made from one gets one child per record, made from the record's template, attached and
// placed with the record's transformation; the records are written into the template's script.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/IBundleTemplate.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"

namespace vosk::zarn::world {

class IPlayerObject;

class BundleTemplate : public SimpleObjectTemplate, public IBundleTemplate {
public:
    // One child record; its index in the list is the child id of the child made from it.
    // A kind of bundle template may keep more per record: it derives its record from this one and
    // makes it in makeRecord.
    struct TemplateInfo {
        virtual ~TemplateInfo() = default;
        std::string mTemplateName;
        // Below 0: the child takes the bundle's input id.
        int32_t mInputId = -1;
        // Above 0: the child's template is one of the numbered variants 1 to this count.
        int32_t mRandomGeometries = -1;
        Mat4 mTransformation = Mat4::getIdentity();
    };
    // Child ids are signed 8-bit, so a template holds at most this many records.
    static constexpr int kMaxRecords = 128;
    // A vector in a template's script form is written when a component lies beyond this.
    static constexpr float kScriptTolerance = 0.0001f;

    BundleTemplate() = default;
    ~BundleTemplate() override;

    static IBase* create(uint32_t iid, IBase* outer);
    int32_t addRef() override { return SimpleObjectTemplate::addRef(); }
    int32_t release() override { return SimpleObjectTemplate::release(); }
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_BundleTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A new bundle with its children; null after "mem err".
    IObject* createObject() const override;
    // The simple object template's lines, then the records between two separator lines.
    bool makeScript(io::IStream* stream) override;

    // Past kMaxRecords records the name is refused with a warning and the active record index
    // becomes -1, so that the record settings that follow change nothing.
    void addTemplate(const std::string& name) override;
    void removeTemplate(int index) override;
    int getNoTemplates() const override { return static_cast<int>(mRecords.size()); }
    void setTransformation(const Mat4& transformation, int index) override;
    std::string getTemplate(int index) const override;
    const Mat4& getTransformation(int index) const override;

    void setInputId(int inputId, int index);
    // -1 for an index out of range.
    int getInputId(int index) const;
    void setRandomGeometries(int count, int index);
    // -1 for an index out of range.
    int getRandomGeometries(int index) const;
    // The translation row; the rotation is kept.
    void setPosition(const Vec3& position, int index);
    Vec3 getPosition(int index) const;
    // The rotation part built from yaw, pitch and roll in degrees; the translation is kept.
    void setRotation(const Vec3& yawPitchRoll, int index);
    Vec3 getRotation(int index) const;
    // "<index> <template name>\n" per record.
    std::string listTemplates() const;
    void clearTemplateList();
    // Makes the index the active record index when it is in range of this template.
    void setActiveTemplate(int index);
    void setExplodePartAtDestroy(bool on) { mExplodePartAtDestroy = on; }
    bool getExplodePartAtDestroy() const { return mExplodePartAtDestroy; }
    // The record, or null for an index out of range.
    const TemplateInfo* getTemplateInfo(int index) const;

    // The record the record commands address when given no index; one value for all bundle
    // templates.
    static int getActiveMemberId() { return mActiveMemberId; }
    // No record is active: the record commands that follow change nothing.
    static void clearActiveMember() { mActiveMemberId = -1; }
    // Puts the variant counter that random geometry counts share back to its start value.
    static void resetRandomGeometryCounter();

    // Makes, attaches, places and initialises one child per record, depth first; called while the
    // bundle object is being constructed.
    virtual void addBundleChilds(IPlayerObject* bundle) const;
    // The script lines of one record, in one write; true when every byte was written.
    virtual bool makeMemberScript(const TemplateInfo* record, io::IStream* stream);

protected:
    // A new record of this kind of template; addTemplate names it and appends it.
    virtual std::unique_ptr<TemplateInfo> makeRecord() const { return std::make_unique<TemplateInfo>(); }
    // The record, or null for an index out of range.
    TemplateInfo* record(int index) const;

    // One record's child: the template (a numbered variant when the record asks for one) looked
    // up, the child made, given its child id, attached to the bundle, placed and initialised. Null
    // after the message for a missing template, a template already being built on the current
    // path (a bundle that would contain itself), or a child that is not a player object.
    IPlayerObject* createBundleChild(IPlayerObject* bundle, const TemplateInfo& record, int childId) const;

private:
    std::vector<std::unique_ptr<TemplateInfo>> mRecords;
    bool mExplodePartAtDestroy = false;
    inline static int32_t mActiveMemberId = 0;
};

}  // namespace vosk::zarn::world
