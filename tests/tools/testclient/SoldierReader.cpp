/*
 * Sets up enough of the engine to create real soldiers and vehicles from a game folder's scripts,
 * then uses such objects to decode ghost data. The world must be made first and outlive its
 * readers, because they hold objects that its destructor frees. One reader follows the soldier the
 * client controls, through control-object states with baselines and through update records; the
 * other keeps a copy per soldier ghost. Both take the decoded values from the newest sample in the
 * component's ring, and both report what they gathered as text fields.
 */
#include "SoldierReader.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Engine/BoneAnimation/AnimModule.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/IoResource/ResourceModule.h"
#include "engine/console/MathModule.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplVehicle/ObjTemplVehicleModule.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldPhysics/PhysicsModule.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVMaterialSystem/Module/QVMaterialSystemModule.h"
#include "RERiruVodOrez/GameGlobals.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "engine/console/Console.h"
#include "engine/world-networkable/ObjTemplNetworkModule.h"
#include "engine/world-networkable/QVSoldierNetworkable.h"
#include "engine/world-networkable/SimpleObjectNetworkable.h"
#include "GhostCopies.h"

namespace korrin_test {

namespace zarn = vosk::zarn;
using zarn::io::BaseLineData;
using zarn::io::BitStream;
using zarn::world::IObject;
using zarn::world::QVSoldierNetworkable;

namespace {

// A null soldier gives a null component, so callers need only one test for a missing soldier and
// for one of another kind.
QVSoldierNetworkable* componentOf(IObject* soldier) {
    return soldier != nullptr ? dynamic_cast<QVSoldierNetworkable*>(soldier->getNetworkable()) : nullptr;
}

// An object of the template, initialised, whose networkable component is a `Component` with its
// sample ring and takes what it is told (a client's copy); null otherwise, or when `fits` refuses
// the object.
template <class Component>
IObject* makeCopy(const std::string& templateName, bool (*fits)(IObject&)) {
    if (zarn::world::objectTemplateManager == nullptr) return nullptr;
    const zarn::world::IObjectTemplate* t = zarn::world::objectTemplateManager->getTemplate(templateName);
    if (t == nullptr) return nullptr;
    IObject* object = t->createObject();
    if (object == nullptr) return nullptr;
    object->init();
    auto* component = dynamic_cast<Component*>(object->getNetworkable());
    // An object that does not qualify is destroyed here, so a null result leaves the caller
    // nothing to clean up. Otherwise the caller has to destroy the object.
    if (component == nullptr || component->ring() == nullptr || !fits(*object)) {
        object->destroy();
        return nullptr;
    }
    component->setAuthority(false);  // a client's copy: it takes what the server says
    return object;
}

// The scripts directly in the folder, in name order (none when there is no such folder).
std::vector<std::string> scriptsIn(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    // With an error code passed in, a missing folder gives an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".con")
            found.push_back(folder + "/" + entry.path().filename().string());
    // Directory iteration has no specified order, and the scripts should run in the same order
    // each time.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

const std::vector<std::string>& SoldierWorld::scripts() {
    static const std::vector<std::string> files = {"objects/Common/NetworkableInfos.con",
                                                   "Animations/AnimationStates.con", "objects/Soldiers/Soldiers.con"};
    return files;
}

// Returns null with a reason in error when a step fails. The change of directory applies to the
// whole process and is not undone, and the relative script names here and in the later run depend
// on it.
std::unique_ptr<SoldierWorld> SoldierWorld::make(const std::string& folder, std::string& error) {
    if (::chdir(folder.c_str()) != 0) {
        error = "cannot enter the game folder " + folder;
        return nullptr;
    }
    for (const std::string& script : scripts()) {
        // Opening each script up front lets a wrong folder be reported by the missing file's name
        // before any engine module is created.
        if (std::FILE* f = std::fopen(script.c_str(), "r")) {
            std::fclose(f);
        } else {
            error = "the game folder " + folder + " has no " + script;
            return nullptr;
        }
    }
    // From here on, an early return destroys the world, whose destructor closes and releases the
    // modules listed so far.
    std::unique_ptr<SoldierWorld> world(new SoldierWorld());
    // The modules the soldier and its template stand on, in the start-up's order.
    world->mModules = {new zarn::Module(),
                       new zarn::MathModule(),
                       new zarn::io::Module(),
                       static_cast<zarn::IModule*>(zarn::io::FileModule::create(zarn::IID_IModule, nullptr)),
                       static_cast<zarn::IModule*>(zarn::io::ResourceModule::create(zarn::IID_IModule, nullptr)),
                       new zarn::world::WorldModule(),
                       new zarn::world::ObjectModule(),
                       new zarn::world::ObjTemplBaseModule(),
                       new zarn::world::ObjTemplVehicleModule(),
                       new zarn::world::ObjTemplNetworkModule(),
                       new zarn::world::ObjTemplQVModule(),
                       new zarn::world::PhysicsModule(),
                       new zarn::animationTools::AnimModule(),
                       new zarn::world::QVMaterialSystemModule()};
    // All modules are registered before the singletons are made and before the first init, so a
    // module can ask for classes that one later in the list provides.
    for (zarn::IModule* module : world->mModules) zarn::classManager->registerServer(module);
    zarn::classManager->setDefaultClass(zarn::IID_IMemoryPool, zarn::CID_MemoryPool);
    zarn::classManager->initSingletons();
    for (zarn::IModule* module : world->mModules) module->init();
    if (zarn::io::fileManager != nullptr) {
        auto* base = static_cast<zarn::io::IFileSystem*>(
            zarn::classManager->createInstance(zarn::io::CID_UnixFileSystem, zarn::io::IID_IFileSystem, nullptr));
        zarn::io::fileManager->setBaseSystem(base);
        // Gives up the reference that createInstance returned, once the system has been handed to
        // the file manager.
        if (base != nullptr) base->release();
    }
    if (zarn::io::mainConsole == nullptr) {
        error = "no console to run the game folder's scripts";
        return nullptr;
    }
    const std::string none;
    std::vector<std::string> run = scripts();
    // The vehicle scripts run after the three fixed ones. A game folder without a vehicle folder
    // adds none and is no error.
    for (const std::string& script : scriptsIn(vehicleFolder())) run.push_back(script);
    for (const std::string& script : run) {
        // The result text is not looked at. What decides success is the test for an animation
        // state machine below.
        std::string result;
        zarn::io::mainConsole->run(script, none, none, none, none, none, none, none, none, result);
    }
    if (vosk::anim::AnimationStateMachine::getActiveAnimationStateMachine() == nullptr) {
        error = "Animations/AnimationStates.con made no animation state machine";
        return nullptr;
    }
    return world;
}

// Objects go first, since their code relies on the modules. A SoldierReader must be gone before
// this runs, because its own destructor calls destroy on a soldier that is freed here.
SoldierWorld::~SoldierWorld() {
    // The soldiers the readers destroyed are freed with the rest.
    if (zarn::world::objectManager != nullptr)
        if (auto* objects = static_cast<zarn::world::IObjectManagerForImpl*>(
                zarn::world::objectManager->queryInterface(zarn::world::IID_IObjectManagerForImpl)))
            objects->deleteAllRegisteredObjects();
    // Runs from the last module to the first, the reverse of the start. Closing and releasing are
    // separate loops, so no module is released while another has still to close. The test before
    // the decrement lets the unsigned index reach 0 and skips an empty list.
    for (size_t i = mModules.size(); i-- > 0;) mModules[i]->close();
    for (size_t i = mModules.size(); i-- > 0;) mModules[i]->release();
}

// Any object with the right component and a ring will do as a soldier, so the extra test accepts
// everything.
IObject* SoldierWorld::makeSoldier(const std::string& templateName) const {
    return makeCopy<QVSoldierNetworkable>(templateName, [](IObject&) { return true; });
}

IObject* SoldierWorld::makeVehicle(const std::string& templateName) const {
    // A vehicle must also be a root object, offer player control and have armor, which rules out
    // parts attached to a parent.
    return makeCopy<zarn::world::SimpleObjectNetworkable>(templateName, [](IObject& object) {
        return object.getParent() == nullptr &&
               object.queryInterface(zarn::world::IID_IPlayerControlObject) != nullptr &&
               object.queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor) != nullptr;
    });
}

// There are eight baselines because the 3-bit slot of a state can be 0 to 7, so a slot that was
// read needs no range check. The soldier may be null, in which case the reading methods do
// nothing.
SoldierReader::SoldierReader(const SoldierWorld& world, const std::string& templateName)
    : mSoldier(world.makeSoldier(templateName)), mBaseLines(std::make_unique<std::array<BaseLineData, 8>>()) {}

SoldierReader::~SoldierReader() {
    if (mSoldier != nullptr) mSoldier->destroy();
}

// As a game client reads it: a bit for a delta and the 3-bit slot; a full record is read without a
// baseline and then becomes the slot's baseline, a delta is read against the slot. The root's
// position is the reference of the positions.
void SoldierReader::read(uint16_t id, const float (&position)[3], uint32_t tick, const unsigned char* state,
                         uint32_t length) {
    QVSoldierNetworkable* component = componentOf(mSoldier);
    if (component == nullptr) return;
    Counts& counts = mCounts[id];
    // A state of 0 bits still gets a stream of one byte.
    BitStream stream(std::max<uint32_t>(1, (length + 7) / 8));
    if (!loadState(stream, state, length, position)) {
        ++counts.failed;
        return;
    }
    const bool delta = stream.readBool();
    const uint32_t slot = stream.readUInt(3);
    if (stream.hasError()) {
        ++counts.failed;
        return;
    }
    // Ticks become milliseconds: at 30 ticks a second, tick 90 gives 3000. The time is kept
    // because update records carry no tick of their own and are read with this one.
    mTime = static_cast<float>(static_cast<double>(tick) / vosk::qv::g_simulationFps * 1000.0);
    BaseLineData& baseline = (*mBaseLines)[slot];
    // The fill is set back to 0 before each use of a slot, here for reading a delta against it and
    // below for storing a full record.
    if (delta) baseline.fill = 0;
    // The soldier controlled so far, as last read, before a new one's state takes the component.
    const std::string left = mId != 0 && id != mId ? placeText() : std::string();
    // On failure the followed id, the health list and the list of earlier soldiers stay as they
    // were; only the failure is counted, under the id that the state named.
    if (!readState(*component, stream, length, mTime, true, delta ? &baseline : nullptr)) {
        ++counts.failed;
        return;
    }
    // Filled only when control passed to another id. If 12 was controlled and a state for 40
    // arrives, the last place of 12 is noted; going back to 12 later notes 40.
    if (!left.empty()) mEarlier.push_back(left);
    mId = id;
    mFollowing = true;
    noteHealth();
    if (delta) {
        ++counts.deltas;
    } else {
        // Only a full record replaces the slot's baseline. Deltas leave it alone, so several
        // deltas in a row can be read against the same full record.
        baseline.fill = 0;
        component->getBaseLine(baseline);
        ++counts.full;
    }
}

// As a game client reads them: without a baseline, against the section's reference.
void SoldierReader::readRecord(uint16_t id, const unsigned char* state, uint32_t length, const float* reference) {
    QVSoldierNetworkable* component = componentOf(mSoldier);
    // Records count only for the soldier controlled now, and only while its id still belongs to
    // it. Other ids are passed over without being counted.
    if (!mFollowing || id != mId || component == nullptr) return;
    Counts& counts = mCounts[id];
    if (!readUpdateRecord(*component, state, length, reference, mTime)) {
        ++counts.failed;
        return;
    }
    ++counts.records;
    noteHealth();
}

// Needs a soldier, which callers make sure of by testing the component first. The armor's value is
// preferred and rounded to the nearest whole number, so 99.6 gives 100; the newest sample is used
// only when there is no armor.
long SoldierReader::hitPoints() const {
    auto* armor =
        static_cast<zarn::world::IArmor*>(mSoldier->queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor));
    if (armor != nullptr) return std::lround(armor->getHitPoints());
    const QVSoldierNetworkable* component = componentOf(mSoldier);
    return component != nullptr ? static_cast<long>(component->ring()[component->mNewestIndex].hitPoints) : 0;
}

void SoldierReader::noteHealth() {
    const long now = hitPoints();
    // Notes changes, not records: 100, 100, 80, 100 becomes 100, 80, 100. Once the list holds
    // kHealthChanges entries, later changes are dropped.
    if (mHealth.size() < kHealthChanges && (mHealth.empty() || mHealth.back() != now)) mHealth.push_back(now);
}

void SoldierReader::created(uint16_t firstId, int count) {
    // The server has given the id to a new object, so its records no longer describe this soldier.
    // With firstId 10 and a count of 3, ids 10 to 12 match. The id itself is kept, so the last
    // state can still be reported, and the next control-object state that is read resumes the
    // following.
    if (mId >= firstId && mId - firstId < count) mFollowing = false;
}

std::string SoldierReader::placeText() const {
    // The component is used without a test, so this may be called only once a soldier with a
    // component is known to exist.
    const QVSoldierNetworkable::UPDATE& r = componentOf(mSoldier)->ring()[componentOf(mSoldier)->mNewestIndex];
    const auto* soldier = dynamic_cast<const zarn::world::SoldierFace*>(mSoldier);
    char text[128];
    std::snprintf(text, sizeof text, "%u %.1f/%.1f/%.1f hp%ld %s", static_cast<unsigned>(mId), r.position.x,
                  r.position.y, r.position.z, hitPoints(),
                  soldier != nullptr && soldier->getIsDead() ? "dead" : "alive");
    return text;
}

std::string SoldierReader::reportField() const {
    std::string field = " | soldier";
    const QVSoldierNetworkable* component = componentOf(mSoldier);
    // Without any state read, both field names are still written, so the report keeps its shape.
    if (component == nullptr || mId == 0) return field + " | earlier";
    // The lookup cannot throw, because read makes the count entry for an id before it takes that
    // id as the current one.
    const Counts& own = mCounts.at(mId);
    // Adds up everything read under other ids, failures included, as one number.
    int others = 0;
    for (const auto& [id, counts] : mCounts)
        if (id != mId) others += counts.full + counts.deltas + counts.records + counts.failed;
    const QVSoldierNetworkable::UPDATE& r = component->ring()[component->mNewestIndex];
    char text[256];
    std::snprintf(text, sizeof text, " item%d body%d/%d full%d delta%d records%d failed%d others%d", r.activeItem,
                  r.lowerBodyState, r.upperBodyState, own.full, own.deltas, own.records, own.failed, others);
    field += " " + placeText() + text;
    field += " health";
    for (size_t i = 0; i < mHealth.size(); ++i) field += (i == 0 ? " " : ",") + std::to_string(mHealth[i]);
    field += " | earlier";
    // Each entry contains spaces itself, so entries are parted by a comma and a space.
    for (size_t i = 0; i < mEarlier.size(); ++i) field += (i == 0 ? " " : ", ") + mEarlier[i];
    return field;
}

// The factory holds the world by reference, so the world must exist for as long as these ghosts
// can create soldiers.
SoldierGhosts::SoldierGhosts(const SoldierWorld& world, std::map<uint32_t, std::string> soldierTemplates)
    : mGhosts(std::make_unique<GhostCopies<Ghost>>(
          std::move(soldierTemplates), [&world](const std::string& name) { return world.makeSoldier(name); })) {}

// Defined here, where GhostCopies.h is included, because unique_ptr needs the complete type to
// delete it.
SoldierGhosts::~SoldierGhosts() = default;

void SoldierGhosts::created(uint16_t firstId, uint32_t templateId, int count) {
    mGhosts->created(firstId, templateId, count);
}

void SoldierGhosts::read(uint16_t id, const unsigned char* state, uint32_t length, const float* reference, uint16_t own,
                         double seconds) {
    // The id passed as own is left out, as are ids without a copy. A record that fails to read
    // changes none of the ghost's noted values.
    GhostCopies<Ghost>::Copy* copy = id != own ? mGhosts->find(id) : nullptr;
    QVSoldierNetworkable* component = copy != nullptr ? componentOf(copy->object) : nullptr;
    if (component == nullptr || !readUpdateRecord(*component, state, length, reference, 0.0f)) return;
    Ghost& ghost = copy->record;
    const QVSoldierNetworkable::UPDATE& r = component->ring()[component->mNewestIndex];
    const float at[3] = {r.position.x, r.position.y, r.position.z};
    const long hitPoints = static_cast<long>(r.hitPoints);
    // The first record sets both the first and the last place, so a ghost with one record reports
    // the same place twice.
    if (ghost.records++ == 0) {
        std::copy(at, at + 3, ghost.first);
        ghost.firstHitPoints = hitPoints;
    }
    std::copy(at, at + 3, ghost.last);
    ghost.lastHitPoints = hitPoints;
    if (ghost.health.size() < kHealthChanges && (ghost.health.empty() || ghost.health.back() != hitPoints))
        ghost.health.push_back(hitPoints);
    // Keeps a place when at least a second has passed since the last one kept, not since the last
    // record. Arrivals at 0.2, 0.9 and 1.3 keep 0.2 and 1.3.
    if (ghost.track.empty() || seconds >= ghost.track.back().seconds + 1.0)
        ghost.track.push_back({seconds, {at[0], at[1], at[2]}});
}

std::string SoldierGhosts::reportField() const {
    std::string field = " | soldiers";
    for (const auto& [id, copy] : mGhosts->copies()) {
        const Ghost& ghost = copy.record;
        // A ghost that was created but never had a record read has no place to show and is left
        // out.
        if (ghost.records == 0) continue;
        char text[192];
        std::snprintf(text, sizeof text, " %u %.1f/%.1f/%.1f hp%ld > %.1f/%.1f/%.1f hp%ld records%d",
                      static_cast<unsigned>(id), ghost.first[0], ghost.first[1], ghost.first[2], ghost.firstHitPoints,
                      ghost.last[0], ghost.last[1], ghost.last[2], ghost.lastHitPoints, ghost.records);
        field += text;
    }
    return field;
}

std::string SoldierGhosts::healthField() const {
    std::string field = " | soldierhealth";
    for (const auto& [id, copy] : mGhosts->copies()) {
        const Ghost& ghost = copy.record;
        // Ghosts without a noted value are skipped, so no id appears without a list after it.
        if (ghost.health.empty()) continue;
        field += " " + std::to_string(id);
        for (size_t i = 0; i < ghost.health.size(); ++i)
            field += (i == 0 ? " " : ",") + std::to_string(ghost.health[i]);
    }
    return field;
}

std::string SoldierGhosts::trackField() const {
    std::string field = " | soldiertrack";
    for (const auto& [id, copy] : mGhosts->copies()) {
        const Ghost& ghost = copy.record;
        if (ghost.track.empty()) continue;
        field += " " + std::to_string(id);
        // The places follow their id in arrival order, each as seconds, a colon and the position.
        for (const Ghost::Place& place : ghost.track) {
            char text[96];
            std::snprintf(text, sizeof text, " %.1f:%.2f/%.2f/%.2f", place.seconds, place.at[0], place.at[1],
                          place.at[2]);
            field += text;
        }
    }
    return field;
}

}  // namespace korrin_test
