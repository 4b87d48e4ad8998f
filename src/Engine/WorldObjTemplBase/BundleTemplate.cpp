/*
 * Keeps the ordered child records and turns them into live children or script lines. Settings
 * reach a record by index; an index out of range changes nothing when writing and gives a default
 * when reading. Creating an object runs the Bundle constructor, which calls back into
 * addBundleChilds; each child is then made through its own template, so nested bundles recurse. A
 * path of templates under construction, shared by all bundle templates, stops that recursion
 * before a bundle contains itself.
 */
#include "Engine/WorldObjTemplBase/BundleTemplate.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Math/VectorComponents.h"
#include "Engine/Tool/ToolMath.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/Rotation.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

namespace {

const char* const kBundleTemplateSource = "Engine/WorldObjTemplBase/BundleTemplate";
const char* const kSeparator = "rem -------------------------------------\n";

// The variant counter of random geometry counts, shared by every record of every bundle template.
int32_t gRandomGeometryCounter = 1;

// The bundle templates making children on the current path, outermost first. A record naming one
// of them (or the template itself) would make the bundle contain itself without end.
std::vector<const IObjectTemplate*>& templatesBeingBuilt() {
    static std::vector<const IObjectTemplate*> path;
    return path;
}

// Keeps a template on the path for exactly one block, also when the block is left by a return or
// an exception. Scopes nest, so the pop removes the scope's own entry; a copy would pop a second
// time, hence no copying.
class BuildingScope {
public:
    explicit BuildingScope(const IObjectTemplate* t) { templatesBeingBuilt().push_back(t); }
    ~BuildingScope() { templatesBeingBuilt().pop_back(); }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;
};

bool isBeingBuilt(const IObjectTemplate* t) {
    const auto& path = templatesBeingBuilt();
    return std::find(path.begin(), path.end(), t) != path.end();
}

}  // namespace

BundleTemplate::~BundleTemplate() = default;

IBase* BundleTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<BundleTemplate>(iid, outer); }

IBase* BundleTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_IBundleTemplate) return static_cast<IBundleTemplate*>(const_cast<BundleTemplate*>(this));
    return queryTemplateInterface(iid);
}

// The pointer travels as void*, so the caller must cast it back to exactly BundleTemplate, as
// Bundle::getBundleTemplate does. A cast to one of the base classes would not adjust the address.
void* BundleTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_BundleTemplate ? this : SimpleObjectTemplate::queryImplementation(classId);
}

IObject* BundleTemplate::createObject() const {
    auto* bundle = new Bundle(this);
    return bundle;
}

void BundleTemplate::resetRandomGeometryCounter() { gRandomGeometryCounter = 1; }

// ---- Child records ---------------------------------------------------------------------------

BundleTemplate::TemplateInfo* BundleTemplate::record(int index) const {
    // The lower bound matters as much as the upper one: an active index of -1 ends here as null,
    // and the setters then do nothing.
    if (index < 0 || index >= getNoTemplates()) return nullptr;
    return mRecords[static_cast<size_t>(index)].get();
}

const BundleTemplate::TemplateInfo* BundleTemplate::getTemplateInfo(int index) const { return record(index); }

void BundleTemplate::addTemplate(const std::string& name) {
    // With 128 records the last index is 127, the largest child id a signed 8-bit value can hold.
    if (getNoTemplates() >= kMaxRecords) {
        streamWarning() << getName() << " addTemplate() refused, a bundle holds at most " << kMaxRecords
                        << " children:" << name;
        mActiveMemberId = -1;
        return;
    }
    std::unique_ptr<TemplateInfo> added = makeRecord();
    added->mTemplateName = name;
    mRecords.push_back(std::move(added));
    mActiveMemberId = getNoTemplates() - 1;
}

void BundleTemplate::removeTemplate(int index) {
    if (record(index) == nullptr) return;
    // Later records move down by one, so an index held from before the call may name another
    // record: after removing index 1 of four, the old 2 is 1 and the old 3 is 2.
    mRecords.erase(mRecords.begin() + index);
}

void BundleTemplate::clearTemplateList() { mRecords.clear(); }

void BundleTemplate::setActiveTemplate(int index) {
    if (record(index) != nullptr) mActiveMemberId = index;
}

void BundleTemplate::setTransformation(const Mat4& transformation, int index) {
    if (TemplateInfo* r = record(index)) r->mTransformation = transformation;
}

std::string BundleTemplate::getTemplate(int index) const {
    const TemplateInfo* r = record(index);
    return r != nullptr ? r->mTemplateName : std::string();
}

const Mat4& BundleTemplate::getTransformation(int index) const {
    const TemplateInfo* r = record(index);
    return r != nullptr ? r->mTransformation : Mat4::getIdentity();
}

void BundleTemplate::setInputId(int inputId, int index) {
    if (TemplateInfo* r = record(index)) r->mInputId = inputId;
}

int BundleTemplate::getInputId(int index) const {
    const TemplateInfo* r = record(index);
    return r != nullptr ? r->mInputId : -1;
}

void BundleTemplate::setRandomGeometries(int count, int index) {
    if (TemplateInfo* r = record(index)) r->mRandomGeometries = count;
}

int BundleTemplate::getRandomGeometries(int index) const {
    const TemplateInfo* r = record(index);
    return r != nullptr ? r->mRandomGeometries : -1;
}

void BundleTemplate::setPosition(const Vec3& position, int index) {
    TemplateInfo* r = record(index);
    if (r == nullptr) return;
    // The matrix is stored row by row, so the translation in row 3 starts at element 4 * 3 = 12.
    r->mTransformation[12] = position.x;
    r->mTransformation[13] = position.y;
    r->mTransformation[14] = position.z;
}

Vec3 BundleTemplate::getPosition(int index) const {
    const TemplateInfo* r = record(index);
    if (r == nullptr) return Vec3(0.0f, 0.0f, 0.0f);
    return Vec3(r->mTransformation[12], r->mTransformation[13], r->mTransformation[14]);
}

void BundleTemplate::setRotation(const Vec3& yawPitchRoll, int index) {
    if (TemplateInfo* r = record(index))
        setRotationFromYawPitchRoll(r->mTransformation, yawPitchRoll.x, yawPitchRoll.y, yawPitchRoll.z);
}

Vec3 BundleTemplate::getRotation(int index) const {
    const TemplateInfo* r = record(index);
    return r != nullptr ? getYawPitchRoll(r->mTransformation) : Vec3(0.0f, 0.0f, 0.0f);
}

std::string BundleTemplate::listTemplates() const {
    std::string text;
    for (size_t i = 0; i < mRecords.size(); ++i) text += std::to_string(i) + " " + mRecords[i]->mTemplateName + "\n";
    return text;
}

// ---- Children --------------------------------------------------------------------------------

void BundleTemplate::addBundleChilds(IPlayerObject* bundle) const {
    // A record whose child can't be made is passed over and the rest still follow. The id is the
    // record index, not a count of children made, so if record 1 of three fails the ids are 0 and
    // 2.
    for (int i = 0; i < getNoTemplates(); ++i) createBundleChild(bundle, *mRecords[static_cast<size_t>(i)], i);
}

IPlayerObject* BundleTemplate::createBundleChild(IPlayerObject* bundle, const TemplateInfo& r, int childId) const {
    std::string name = r.mTemplateName;
    if (r.mRandomGeometries > 0) {
        // The counter steps before it is used. From its start value 1, three children with a count
        // of 3 get the variants 2, 3 and 1. As other records move it too, it may stand above this
        // count, and it then wraps to 1.
        if (++gRandomGeometryCounter > r.mRandomGeometries) gRandomGeometryCounter = 1;
        name += std::to_string(gRandomGeometryCounter);
    }
    const IObjectTemplate* found =
        objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(name) : nullptr;
    if (found == nullptr) {
        streamError() << getName() << " addBundleChilds() template not found:" << r.mTemplateName;
        return nullptr;
    }
    const IObjectTemplate* self = this;
    // This template needs its own test, since it joins the path only around the createObject call
    // below. The path catches longer loops, such as A holding B and B holding A.
    if (found == self || isBeingBuilt(found)) {
        streamError() << getName() << " addBundleChilds() template is already being built:" << r.mTemplateName;
        return nullptr;
    }
    IObject* made;
    {
        // One block is enough: a child bundle makes its own children inside its constructor, so
        // the whole subtree exists when createObject returns.
        BuildingScope scope(self);
        made = found->createObject();
    }
    // Every world object answers the player-object id; only a player object is one.
    auto* child = made != nullptr && made->queryInterface(IID_IPlayerObject) != nullptr
                      ? dynamic_cast<IPlayerObject*>(made)
                      : nullptr;
    if (child == nullptr) {
        Debug::constdebug(DTAssert, kBundleTemplateSource, 108, "playChild") << "Child must be a player object!";
        // Never attached, so nothing else would end it.
        if (made != nullptr) made->destroy();
        return nullptr;
    }
    // The child has its id, its parent and its placement before init runs, so init can rely on all
    // three.
    child->setChildId(static_cast<int8_t>(childId));
    bundle->addChild(child);
    child->setRelativeTransformation(r.mTransformation);
    child->init();
    return child;
}

// ---- Script form -----------------------------------------------------------------------------

bool BundleTemplate::makeScript(io::IStream* stream) {
    if (!makeSimpleObjectScript(stream)) return false;
    if (mRecords.empty()) return true;
    if (!writeScriptText(stream, kSeparator)) return false;
    // Records go out in list order, because the position in the list is the child id.
    for (const auto& r : mRecords)
        if (!makeMemberScript(r.get(), stream)) return false;
    return writeScriptText(stream, kSeparator);
}

bool BundleTemplate::makeMemberScript(const TemplateInfo* r, io::IStream* stream) {
    if (r == nullptr) return false;
    // The addTemplate line comes first because it makes the new record the active one, which the
    // setting lines after it address.
    std::string text = "ObjectTemplate.addTemplate " + r->mTemplateName + "\n";
    // Values that a new record already has are left out: input id -1 here, and a zero position or
    // rotation below.
    if (r->mInputId != -1) text += "ObjectTemplate.setInputId " + std::to_string(r->mInputId) + "\n";
    const Vec3 position(r->mTransformation[12], r->mTransformation[13], r->mTransformation[14]);
    // The tolerance is tested on the value before rounding to steps of 0.01.
    if (anyComponentBeyond(position, kScriptTolerance))
        text += "ObjectTemplate.setPosition " + ConsoleType<Vec3>::format(tool::roundVec3(position, 0.01f)) + "\n";
    const Vec3 angles = getYawPitchRoll(r->mTransformation);
    if (anyComponentBeyond(angles, kScriptTolerance))
        text += "ObjectTemplate.setRotation " + ConsoleType<Vec3>::format(tool::roundVec3(angles, 0.01f)) + "\n";
    return writeScriptText(stream, text);
}

}  // namespace vosk::zarn::world
