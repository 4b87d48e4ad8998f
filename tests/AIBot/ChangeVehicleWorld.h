/*
 * Puts a bot into a small world where every answer the vehicle-change code asks for is a plain
 * field that a test writes before the call. Building the `Change` fixture points the global
 * information manager and radio at its own members, then places a soldier and makes him the bot's
 * current equipment. A test adds vehicles and seats through `place()`, which ties a world object,
 * an AI template and an AI object together, and reaches their records by handle through the shared
 * table. `rate()` passes such a record to the urgency calculation, while `Behaviour` adds the
 * change behaviour on top. The globals serve one fixture at a time and the information manager is
 * cleared again at the end.
 */
#pragma once
// The world of the change cases: real AI objects and records on stand-in world objects with real
// armour, a bot whose wishes and ground the case sets, and the environment, path maps and radio
// that answer what each case sets; the change behaviour and its plans made for the bot.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "AI/UnitStrengths.h"
#include "AI/Module/AISettings.h"
#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAIRadio.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Wrappers/BAPIWChange.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Interrupts/BAPICChangeVehicle.h"
#include "AIBotActionPlan/Interrupts/BAPICTurnLock.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviour/BBChange.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIBotActionPlan/Flow/BAPFlowCWait.h"
#include "AIBotBehaviour/BBChangeTeleport.h"
#include "AIBotBehaviour/BBChangeLandingCraft.h"
#include "AIBotBehaviour/BBBailOut.h"
#include "AIBotBehaviour/VehicleUrgencyCalculator.h"
#include "AIBotBehaviourPattern/BBPChange.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPathFinding/MapPos.h"
#include "AI/Module/SAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "support/TestPlayerRecord.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace change_vehicle_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

constexpr int kSide = 1;
constexpr int kEnemy = 2;
constexpr float kPi = 3.14159265f;

// Time stands still unless a test writes `now`. Starting at 100 puts the bot's default change and
// leave times of 0 a hundred seconds back, and its default request time of -1000 eleven hundred.
struct Clock final : ai::IAITimer {
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 100.0f;
};

struct Main final : ai::IAIMain {
    // Any side but kSide has no commander, and kSide has none either until the fixture's
    // constructor sets the pointer.
    ai::SAI* getSAI(int side) const override { return side == kSide ? commander : nullptr; }
    void updateAIObject(ai::IAIObject*) override {}
    // Keeps only the handle, in call order, so a test can check what was drawn but not the
    // frustum's shape.
    void addFrustumToDraw(unsigned int handle, const vosk::zarn::Frustum&) override { drawn.push_back(handle); }
    ai::SAI* commander = nullptr;
    std::vector<unsigned int> drawn;
};

// The places near the bot, the enemy figures, the ground's normal and what stands on a runway
// are what the test lists.
struct Environment final : ai::IAIEnvironment {
    // Replaces whatever the caller had in the result, unlike the two list queries below, which
    // append. Position and bot are ignored, so the test must list only what should count as near.
    float getHardware(std::vector<unsigned int>& result, const Pos3&, ai::Bot*) const override {
        result = hardware;
        return 50.0f;
    }
    const float* getEnemyStrengths(ai::Bot*) const override { return strengths; }
    const float* getEnemyTypes(ai::Bot*) const override { return types; }
    void getNormal(float, float, Vec3& n) const override { n = normal; }
    // The frustum is ignored: a handle listed in `onRunway` counts as inside it, and only the
    // caller's predicate can still reject it. The predicate is called without a check, so one must
    // be passed whenever the list has entries.
    void getObjectsWithinFrustum(std::vector<unsigned int>& result, const vosk::zarn::Frustum&, int, bool,
                                 ai::IAIInformationGridPredicate* predicate) const override {
        for (unsigned int h : onRunway)
            if (predicate->includeInformation(ai::informationManager->getInformation(h))) result.push_back(h);
    }
    // The distance limit is ignored, so an object out of range has to be left out of `inRange` by
    // the test.
    void getEnemyObjects(std::vector<unsigned int>& handles, ai::Bot*, float) const override {
        handles.insert(handles.end(), inRange.begin(), inRange.end());
    }
    std::vector<unsigned int> hardware, onRunway, inRange;
    // Both arrays start as zeros, meaning no enemy figures, and `rate()` passes these same arrays
    // on; a test changes a rating by writing an entry before the call.
    float strengths[10] = {};
    float types[10] = {};
    // Straight up, so the ground is level until a test tilts it.
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

// Every cell may be stood on but those the test forbids to a vehicle number; it counts the tests.
struct Maps final : ai::IAIPathfinding {
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int&) override {}
    int getNVehicles() const override { return 2; }
    // A cell is refused only on an exact match of vehicle number, x and z: forbidding {1, 4, 7}
    // still lets vehicle number 0 stand on 4, 7. The count goes up for refused cells too.
    bool isValidPosition(int vehicle, int x, int z, unsigned) const override {
        ++tests;
        return forbidden.count({vehicle, x, z}) == 0;
    }
    std::set<std::tuple<int, int, int>> forbidden;
    mutable int tests = 0;
};

// The bot that drives a vehicle, as the test says.
struct Drivers final : ai::IBotManager {
    unsigned int getBotCount() const override { return 1; }
    // Matches by object pointer, so a test has to set both `vehicle` and `driver`; with `driver`
    // left null the vehicle counts as having no bot.
    ai::Bot* getBot(ai::IAIObject* object) const override { return object == vehicle ? driver : nullptr; }
    ai::Bot* driver = nullptr;
    ai::IAIObject* vehicle = nullptr;
};

struct Radio final : ai::IAIRadio {
    void sendMessage(vosk::qv::menu::RadioMessage, int, int, const Pos3&, float, bool) override {}
    // The side is ignored, so a strength set here is heard by whoever asks; messages other than
    // these three have strength 0.
    float getMessageStrength(vosk::qv::menu::RadioMessage m, int) const override {
        return m == vosk::qv::menu::RMLocalGetIn         ? getIn
               : m == vosk::qv::menu::RMLocalBailOut     ? bailOut
               : m == vosk::qv::menu::RMLocalAbandonShip ? abandon
                                                         : 0.0f;
    }
    float getIn = 0.0f, bailOut = 0.0f, abandon = 0.0f;
};

// A world object that may be a vehicle position somebody sits in, with its armour.
class Thing final : public standin::ObjectStandIn, public korrin_test::PlayerControlStandIn {
public:
    // Reference counts do nothing here because the fixture's list owns each Thing; a release by
    // the code under test cannot destroy one.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    // Each cast names the interface asked for, since a Thing has two separate bases and the caller
    // needs the address of the matching one. No reference is added for the caller.
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::world::IID_IObject)
            return static_cast<vosk::zarn::world::IObject*>(const_cast<Thing*>(this));
        if (iid == vosk::zarn::world::IID_IPlayerControlObject)
            return static_cast<vosk::zarn::world::IPlayerControlObject*>(const_cast<Thing*>(this));
        return nullptr;
    }
    bool isOccupied() const override { return occupied; }
    vosk::zarn::IBase* queryComponent(uint32_t iid, uint32_t wanted) const override {
        return iid == vosk::zarn::world::IID_IArmor ? armour : standin::ObjectStandIn::queryComponent(iid, wanted);
    }
    bool occupied = false;
    // Not owned. `place()` gives every Thing the same full armour, so damaging it through one
    // vehicle damages them all; a case that needs one damaged vehicle must point this at another
    // armour.
    vosk::zarn::world::IArmor* armour = nullptr;
};

// A bot whose wishes, ground, player request and control resets the test sets and sees.
class Changer final : public ai::BotMain {
public:
    explicit Changer(ai::AIPlayer* player, unsigned int id = 0)
        : BotMain(player, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, kSide, nullptr,
                  nullptr) {}
    float getMoveInclination() override { return move; }
    float getFireInclination() override { return fire; }
    HandleList& getObjectsPotentiallyBelowBot() override { return below; }
    std::list<SpottedObject*>& getSpottedEnemyObjects() override { return spotted; }
    unsigned int getPlayerRequestedPlayerControlObject() const override { return requested; }
    float getPlayerRequestedPlayerControlObjectTime() const override { return requestTime; }
    // Puts back the same values the fields start with, so a test recognises a reset by `requested`
    // being kNoInformation again.
    void resetPlayerControlObject() override {
        requested = ai::kNoInformation;
        requestTime = -1000.0f;
    }
    float getLastChangeTime() const override { return lastChange; }
    unsigned int getLastLeftVehicle() const override { return left; }
    float getLastLeftVehicleTime() const override { return leftAt; }
    void resetAllControls(bool, bool, bool) override { ++resets; }
    // Only behaviour number 6 can be ordered; any other number gets false even while `ordered` is
    // set.
    bool isOrderedBehaviour(unsigned char behaviour) override { return ordered && behaviour == 6; }
    bool isTakingOrders() override { return ordered; }
    ai::BotMemory* getMemory() override { return &memory; }
    // `valid` can hide a plan the bot has but cannot pretend one: without a plan the answer stays
    // false.
    bool hasPlan() override { return valid && getPlan() != nullptr; }
    bool ordered = false;
    bool valid = true;
    ai::BotMemory memory;
    float move = 0.0f, fire = 0.0f;
    HandleList below;
    std::list<SpottedObject*> spotted;
    unsigned int requested = ai::kNoInformation;
    float requestTime = -1000.0f;
    float lastChange = 0.0f;
    unsigned int left = ai::kNoInformation;
    float leftAt = 0.0f;
    int resets = 0;
};

// The bot's game player, whose vehicle the test chooses.
struct Rider final : korrin_test::PlayerRecord {
    explicit Rider(int id) : PlayerRecord(id) {}
    // Changes the player's record alone. The bot's current equipment and the Thing's `occupied`
    // flag do not follow and have to be set separately.
    void control(vosk::zarn::world::IObject* object) { m_vehicle = object; }
};

// What a place is made of.
struct Kind {
    // A bit mask with one bit for each information type; `place()` adds the unit bit, so it need
    // not be given here.
    int types = 1 << ai::ITGround;
    float heat = 0.0f;       // the basic temperature its records start with
    float maxSpeed = 10.0f;  // below 0: not mobile
    int vehicleNumber = 1;
    float strength = 0.0f;  // against infantry
    int strengthType = ai::CSTInfantry;
    bool secondary = false;
    bool armed = false;
    bool exposed = false;
    bool noPathfinding = false;
    int selectKey = 14;
    float yawLimit = kPi;  // the camera turns this far either way
};

struct Change : ::testing::Test {
    Change() {
        // Set before anything is placed, since `record()` and `current()` look records up through
        // this pointer.
        ai::informationManager = &table;
        // A map cell is a unit square, whatever an earlier case left.
        ai::MapPos::setSizeInBits(10, 32, 10);
        ai::MapPos::setScale(1.0f, 1.0f, 1.0f);
        settings.setMaxNBots(4);
        ai::IAIRadio::instance = &radio;  // the settings made their own
        // The pool has to exist before the armour below is allocated; the destructor goes the
        // other way, releasing the armour before closing the pool.
        vosk::zarn::world::Armor::initMemory();
        full = new vosk::zarn::world::Armor(levels);
        full->setMaxHitPoints(100.0f);
        full->setHitPoints(100.0f);
        main.commander = &commander;
        capture.clear();  // the commander's report: this world names no bot behaviours
        player.setTeam(kSide);
        player.setIsAlive(true);
        // The soldier uses vehicle number 0 and other places use 1 by default, which covers the
        // two numbers the path maps report, so a test can forbid a cell to the vehicle but not to
        // the man on foot.
        Thing& feet =
            place(Kind{.types = 1 << ai::ITSoldier | 1 << ai::ITMobile, .maxSpeed = 6.0f, .vehicleNumber = 0});
        player.setDefaultVehicle(&feet);
        soldier = handle(feet);
        bot = std::make_unique<Changer>(new ai::AIPlayer(&player));
        // From here on `current()` finds a record, and a new bot starts out on foot.
        bot->setCurrentEquipment(soldier);
    }
    // The bot goes first, while the objects its handles refer to still exist. The objects go next,
    // with their Things and templates still alive as members, and the table pointer is cleared
    // last so that it stays valid during all of this.
    ~Change() override {
        bot.reset();
        for (ai::AIObject* object : objects) object->release();
        full->release();
        vosk::zarn::world::Armor::closeMemory();
        ai::informationManager = nullptr;
    }
    // A copy would share the raw armour and AI object pointers and release them a second time.
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // A place at the position; a seat joins the last vehicle made.
    Thing& place(const Kind& kind, const Pos3& at = Pos3(0.0f, 0.0f, 0.0f), int side = kSide) {
        // A list never moves its elements, so the returned reference and the address given to the
        // AI object stay good however many places follow; a vector could move them when it grows.
        Thing& made = things.emplace_back();
        made.setAbsolutePosition(at);
        made.armour = full;
        auto t = std::make_shared<ai::AITemplate>(kind.secondary ? "Seat" : "Vehicle");
        t->types = kind.types | 1 << ai::ITUnit;
        t->secondary = kind.secondary;
        t->basicTemp = kind.heat;
        auto physical = std::make_shared<ai::AITemplatePhysical>();
        physical->strengthType = kind.strengthType;
        t->addPlugIn(physical);
        // A speed of 0 still makes a mobile object that cannot drive; only a negative one leaves
        // the mobile part out, and the vehicle number with it.
        if (kind.maxSpeed >= 0.0f) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->maxSpeed = kind.maxSpeed;
            mobile->vehicleNumber = kind.vehicleNumber;
            t->addPlugIn(mobile);
        }
        auto unit = std::make_shared<ai::AITemplateUnit>();
        // The fraction is dropped here and again in the unit strengths below, so 2.7 counts as 2
        // in both places.
        unit->setBattleStrength(ai::CSTInfantry, int(kind.strength));
        unit->hasExposedSoldier = kind.exposed;
        unit->useNoPathfindingToGetToObject = kind.noPathfinding;
        unit->selectKey = kind.selectKey;
        t->addPlugIn(unit);
        auto control = std::make_shared<ai::AITemplateControlInfo>();
        // The default of pi gives -pi to pi, a full circle; pi / 4 would allow a quarter circle
        // centred on straight ahead.
        control->cameraRelativeMinRotation.x = -kind.yawLimit;
        control->cameraRelativeMaxRotation.x = kind.yawLimit;
        t->addPlugIn(control);
        if (kind.armed) t->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        auto* object = static_cast<ai::AIObject*>(t->createObject(side, &made));
        // The link back from world object to AI object; `handle()` and `record()` read it, so they
        // work only on a Thing that has come this far.
        made.mAIObjectComp = object;
        korrin_test::giveUnitStrengths(object, {int(kind.strength)});
        // The link is made in both directions. Placing vehicle A, two seats, vehicle B and one
        // seat gives A two seats and B one. The soldier is placed first and is not secondary, so a
        // seat placed before any vehicle would join him.
        if (kind.secondary && lastVehicle != nullptr) {
            object->setPrimaryObject(lastVehicle);
            lastVehicle->registrateSecondaryPosition(object);
        } else if (!kind.secondary) {
            lastVehicle = object;
        }
        objects.push_back(object);
        // Without this the fixture's hold on the template would end with the call; kept here, it
        // outlasts the object made from it.
        templates.push_back(t);
        return made;
    }
    // The handle as kSide knows the object, also for a place made for the enemy side.
    static unsigned int handle(Thing& t) { return t.mAIObjectComp->getInformation(kSide); }
    static ai::Information* record(Thing& t) { return ai::informationManager->getInformation(handle(t)); }
    ai::Information* current() { return ai::informationManager->getInformation(bot->getCurrentEquipment()); }
    // Fire and move come from the arguments, in that order, and not from the bot's own `fire` and
    // `move` fields; setting those does not change the result passed in here. The bot's current
    // equipment is what the place is compared with.
    float rate(Thing& t, bool enter = true, float fire = 0.0f, float move = 1.0f) {
        return ai::calculateVehicleUrgency(bot.get(), record(t), environment.strengths, environment.types, enter,
                                           current(), fire, move, kSide);
    }

    // Declared first so that it is destroyed last, after everything that may use it.
    simple_world::SimpleWorld world;  // the class manager the armours' pool comes from
    vosk::zarn::world::DamageEffectsMap levels;
    vosk::zarn::world::Armor* full = nullptr;
    // Stands before the commander, so that what its construction reports is caught here and can be
    // cleared.
    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    Main main;
    Environment environment;
    Maps maps;
    Radio radio;
    Drivers drivers;
    ai::AIStrategicObjectManager areas;
    ai::SAI commander{kSide, 1, 1, vosk::zarn::Vec2(0.0f, 0.0f), vosk::zarn::Vec2(1.0f, 1.0f)};
    Rider player{3};
    std::list<Thing> things;
    std::vector<ai::AIObject*> objects;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    ai::AIObject* lastVehicle = nullptr;
    unsigned int soldier = ai::kNoInformation;
    std::unique_ptr<Changer> bot;
};

// The base constructor has finished by the time the behaviour is made, so the bot and the globals
// are ready. On the way out the behaviour is destroyed before the base destructor takes the bot,
// the objects and the table pointer away.
struct Behaviour : Change {
    Behaviour() {
        generator = new ai::BBPChange(5);
        change = std::make_unique<ai::BBChange>(5, 0, generator, nullptr, nullptr);
    }
    ai::BBPChange* generator;
    std::unique_ptr<ai::BBChange> change;
};

}  // namespace change_vehicle_test
