// Vehicle states of any kind (standing, huge speeds, axes of no length, any heading and spin), goals,
// AI time steps (0 among them) and control values (sensitivities, top speed, turn radius, fall-off,
// water clearance, input numbers -1 to 52 and beyond) through the common driving decision, the car,
// tank and boat controls and the car, tank and boat entries (a move in a direction of the input's
// own among them, the boat's medium-detail moves on water of any level), the moves that carry a
// vehicle or a soldier (in any pose) at medium and light detail along path points and strategic
// paths of any length and position, and the turn on the spot at medium detail, on walled and open
// maps and bumpy ground; and aircraft states, targets and content values (climb and roll limits,
// regulator tuning, input numbers) through the plane control and the plane entries. Every value
// written must be a finite number, every value held to a range must stay in it, every manoeuvre
// status must be one of those the decision knows, every terrain query must ask at finite
// coordinates, and a vehicle or soldier carried keeps a finite place.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIPlanInterpreter/Main/BoatControl.h"
#include "AIPlanInterpreter/Main/CarControl.h"
#include "AIPlanInterpreter/Main/CommonControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLight.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLightSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumBoat.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumBoat.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryTurnToMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankTurnTo.h"
#include "AIPlanInterpreter/Main/TankControl.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneAimAt.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneRoll.h"
#include "AIPlanInterpreter/Main/PlaneControl.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject3d.h"
#include "AIBotActionPlan/Actions/BAPAAimAtPoint3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dDirection.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIBotActionPlan/Actions/BAPARoll3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirection.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsDirection.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "AIPlanInterpreter/DirectionMoveStandIn.h"

namespace {

// A weapon of which the aim reads only its template's ballistics.
class BallisticsOnlyWeapon final : public vosk::qv::ai::Weapon {
public:
    // The null second argument means there is nothing behind this weapon but its template, so it
    // suits calls that take their numbers from the template and no others.
    explicit BallisticsOnlyWeapon(std::shared_ptr<vosk::qv::ai::WeaponTemplate> kind)
        : Weapon(std::move(kind), nullptr) {}

private:
    // The private destructor keeps the weapon off the stack and away from a plain delete.
    // flyAircraft makes it with new and lets go of it through release().
    ~BallisticsOnlyWeapon() override = default;
};

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;
using vosk::zarn::Vec3;

// Traps instead of using assert, so the checks also hold in a build with NDEBUG, and the process
// stops at the failed condition with the input still at hand.
void require(bool holds) {
    if (!holds) __builtin_trap();
}

// Both absolute times stay at 0, so code that measures by their difference sees no time pass. Only
// the step changes, and fuzzedWorld picks it anew for an input.
struct Clock final : ai::IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return step; }
    double getUpdateTime() const override { return 0.0; }
    float step = 0.1f;
};

struct Map final : ai::IAIPathfinding {
    bool reset() override { return true; }
    bool requireAStar(int& handle) override {
        handle = 0;
        return true;
    }
    void releaseAStar(int& handle) override { handle = -1; }
    // Cells run from 0 to 1023 on both axes, and walls are diagonals where x + z divides by
    // wallEvery. With wallEvery 3, cell (1, 2) is blocked and (1, 1) is free; with 1 the whole map
    // is blocked. The test for 0 must stand before the modulo, which would otherwise divide by
    // zero on the open map.
    bool isValidPosition(int, int x, int z, unsigned) const override {
        return x >= 0 && z >= 0 && x < 1024 && z < 1024 && (wallEvery == 0 || (x + z) % wallEvery != 0);
    }
    int wallEvery = 0;
};

struct Ground final : standin::Terrain {
    // The coordinates are checked before the sine and cosine, so a bad position stops at the query
    // that made it. The normal has unit length, since its parts are the sine and cosine of one
    // angle. With bumps near 3 the angle can pass a right angle, and the normal then points
    // downwards.
    void getNormal(float x, float z, Vec3& normal) const override {
        require(std::isfinite(x) && std::isfinite(z));
        const float tilt = bumps * std::sin(x * 0.7f) * std::cos(z * 1.3f);
        normal = Vec3(std::sin(tilt), std::cos(tilt), 0.0f);
    }
    float bumps = 0.0f;
};

// Water over ground of the input's levels, the ground tilted as the terrain above.
struct Lake final : ai::IAIEnvironment {
    // Ground, water and normal are the same at all places, so a result depends on the coordinates
    // only through the finite check. The normal comes straight from the input and may have any
    // length, zero included, unlike the one Ground gives.
    float getHeightAndNormal(float x, float z, Vec3& normal) const override {
        require(std::isfinite(x) && std::isfinite(z));
        normal = tilt;
        return ground;
    }
    float getWaterLevel(float x, float z) const override {
        require(std::isfinite(x) && std::isfinite(z));
        return water;
    }
    float ground = 0.0f, water = 0.0f;
    Vec3 tilt{0.0f, 1.0f, 0.0f};
};

// The counts are constant because the bodies are members of World and Aircraft: a release here
// must never bring about a deletion. The interface query answers null, so a caller asking for
// another face of the body has to manage without it.
struct Body final : standin::ObjectStandIn {
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

// A soldier of a soldier template, standing, crouching or lying as its lower body's state 0, 1 or 2
// says.
struct Soldier final : standin::Object, vosk::zarn::world::SoldierFace {
    explicit Soldier(standin::Template* t) : standin::Object(nullptr, t, 0) {}
    int getKitId() const override { return -1; }
    void setFirstPerson(bool) override {}
};

struct Driver final : ai::BotMain {
    // The path methods below replace the search with values that fuzzedWorld sets, so the entries
    // meet path answers in combinations a real search might not give, such as no next point before
    // the end of the path.
    Driver()
        : BotMain(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr,
                  1, nullptr, nullptr) {}
    bool initPathfinding(const Pos3&, ai::PathCache, float) override { return true; }
    bool updatePath() override { return true; }
    // Both outputs are written even when the answer is false, so a caller that ignores the answer
    // still reads defined values. The end flag is the same one reachedEndOfPath gives, so the two
    // cannot disagree.
    bool getNewIntermediatePathPos(bool& end, ai::MapPos& position) override {
        end = atEnd;
        position = next;
        return hasNext;
    }
    float getMaxPathPosRemovalDistance() const override { return removal; }
    bool reachedEndOfPath() const override { return atEnd; }
    // A strategic path of the input's length, the bot's position on it anywhere (beyond it too).
    int getStrategicPathLength() const override { return strategicLength; }
    int getStrategicPathPosition() const override { return strategicPosition; }
    // The bound is the input's length and not the size of the array. With a length of 1, index 1
    // traps although the array has two places, and with a length of 0 no index is allowed. A
    // caller therefore has to test its position against the length first.
    const ai::MapPos& getStrategicPathCoord(int index) const override {
        require(index >= 0 && index < strategicLength);
        return strategic[index];
    }
    // Two places are enough because fuzzedWorld draws a length of at most 2. Raising that limit
    // needs a larger array here, or getStrategicPathCoord would read past its end.
    ai::MapPos strategic[2];
    int strategicLength = 0, strategicPosition = 0;
    ai::MapPos next;
    bool hasNext = true, atEnd = false;
    float removal = 3.0f;
};

// The world the inputs act in, made once.
struct World {
    // All members, the bot included, are already constructed when this body runs. It then joins
    // them to the globals and to one another. The globals keep pointers into this object, so it
    // must outlive the last input.
    World() {
        vosk::zarn::setChannelStream(&sink);
        // The handles stored below are looked up in this same table for as long as the process
        // runs, so it is put in place before the first object is created.
        ai::informationManager = &table;
        // Ten bits hold 0 to 1023, which matches the bounds Map::isValidPosition uses for x and z.
        // A change to one needs the same change to the other.
        ai::MapPos::setSizeInBits(10, 32, 10);
        ai::MapPos::setScale(1.0f, 1.0f, 1.0f);
        // The speeds fuzzedWorld writes to motion become the jeep's through this pointer. The
        // soldier gets a separate node, legs, to which fuzzedWorld gives no speed.
        jeep.mPhysicsNodeComp = &motion;
        auto aiTemplate = std::make_shared<ai::AITemplate>("Jeep");
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        aiTemplate->addPlugIn(mobile);
        aiTemplate->addPlugIn(control);
        // The link is made in both directions: the AI object is given the body, and the body then
        // gets the AI object. What is kept is the handle, so the record is looked up again when a
        // round needs it.
        auto* object = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &jeep));
        jeep.mAIObjectComp = object;
        vehicle = object->getInformation(1);
        auto targetTemplate = std::make_shared<ai::AITemplate>("Crate");
        targetTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        auto* other = static_cast<ai::AIObject*>(targetTemplate->createObject(1, &crate));
        crate.mAIObjectComp = other;
        target = other->getInformation(1);
        templates[0] = aiTemplate;
        templates[1] = targetTemplate;
        soldierTemplate.mImplementation = &soldierTemplate;
        vosk::anim::AnimationStateMachine* machine = vosk::anim::AnimationStateMachine::init();
        // The order of creation gives the state numbers that fuzzedWorld later selects, so a new
        // pose belongs after these three.
        machine->createState("Stand");
        machine->createState("Crouch")->setFlag(0x20);
        machine->createState("Lie")->setFlag(0x40);
        soldier.mPhysicsNodeComp = &legs;
        auto walkerTemplate = std::make_shared<ai::AITemplate>("Soldier");
        // The types are a mask with one bit for a type, hence the shift. The Aircraft constructor
        // marks its template the same way.
        walkerTemplate->types = 1 << ai::ITSoldier;
        walkerTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        // This is the same plug-in the jeep's template holds, so one top speed and one turn radius
        // drawn from the input serve both. The soldier's template gets no control plug-in, which
        // the jeep's has.
        walkerTemplate->addPlugIn(mobile);
        auto* walker = static_cast<ai::AIObject*>(walkerTemplate->createObject(1, &soldier));
        soldier.mAIObjectComp = walker;
        soldierRecord = walker->getInformation(1);
        templates[2] = walkerTemplate;
        vosk::zarn::geom::terrainBase = &ground;
    }
    std::ostringstream sink;
    Clock clock;
    Map map;
    Ground ground;
    Lake lake;
    ai::InformationManager table;
    Body jeep, crate;
    vosk::zarn::world::PhysicsNode motion, legs;
    standin::Template soldierTemplate{"Soldier", vosk::zarn::world::CID_QVSoldierTemplate};
    Soldier soldier{&soldierTemplate};
    std::shared_ptr<ai::AITemplateMobile> mobile = std::make_shared<ai::AITemplateMobile>();
    std::shared_ptr<ai::AITemplateControlInfo> control = std::make_shared<ai::AITemplateControlInfo>();
    std::shared_ptr<ai::AITemplate> templates[3];
    unsigned vehicle = 0, target = 0, soldierRecord = 0;
    Driver bot;
};

// A quarter of the draws are exactly 0, to reach divisions and axes of no length; the others cover
// small, ordinary and huge sizes. The square of 1e30 is beyond a float's largest value of about
// 3.4e38, so code that squares a length meets infinity. NaN and infinity are never drawn, so one
// found in a result arose in the code under test. Once the data has run out the answer is 0.
float anyValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return 0.0f;
        case 1: return in.ConsumeFloatingPointInRange<float>(-2.0f, 2.0f);
        case 2: return in.ConsumeFloatingPointInRange<float>(-100.0f, 100.0f);
        default: return in.ConsumeFloatingPointInRange<float>(-1e30f, 1e30f);
    }
}

// Throttle and steering draw from the same list, so they can be exchanged or share one input. That
// is why checkInputs holds a value to its range only while the control has its usual number.
int anyInput(FuzzedDataProvider& in) {
    const int choices[] = {io::PIThrottle, io::PIYaw, io::PINone, -1, 60};
    return choices[in.ConsumeIntegralInRange<int>(0, 4)];
}

void checkInputs(World& w) {
    const io::PlayerInput& input = *w.bot.getPlayerInput();
    // This covers all inputs and not just the two drive controls, because an unusual control
    // number can direct a write elsewhere.
    for (float v : input.mValues) require(std::isfinite(v));
    if (w.control->driveThrottleControl == io::PIThrottle) require(std::fabs(input.mValues[io::PIThrottle]) <= 1.0f);
    // The car's drive steering is unclamped, but a step's steering stays within the damping's 10
    // beyond an angle of at most 30 degrees, and turning on the spot writes a sign.
    if (w.control->driveTurnControl == io::PIYaw) require(std::fabs(input.mValues[io::PIYaw]) <= 11.0f);
}

// The boat steers within one; its reset brakes harder the faster it goes, so its throttle is only
// finite (and held to one afterwards for the other controls' checks). A boat moved at medium
// detail has a finite place.
void checkBoat(World& w) {
    // The record is taken by a reference that can be changed, since this check also alters the
    // throttle.
    io::PlayerInput& input = *w.bot.getPlayerInput();
    for (float v : input.mValues) require(std::isfinite(v));
    // This applies whatever number the steering control has, and without the wider allowance
    // checkInputs gives the car.
    require(std::fabs(input.mValues[io::PIYaw]) <= 1.0f);
    // The clamp has to follow the finite check, or it would turn an infinite throttle into 1 and
    // hide it. A braking throttle of 3.5 becomes 1 here, so that checkInputs at the end of the
    // round accepts it.
    input.mValues[io::PIThrottle] = std::clamp(input.mValues[io::PIThrottle], -1.0f, 1.0f);
    const Mat4& m = w.jeep.getAbsoluteTransformation();
    for (int i = 0; i < 16; ++i) require(std::isfinite(m[i]));
}

// A vehicle or soldier carried at reduced detail has a finite place.
void checkCarried(World& w) {
    // The casts give the list one element type, as the two bodies are of different classes. Both
    // are examined after a move, because the equipment drawn for the input decides which of them
    // was carried.
    for (const vosk::zarn::world::IObject* body : {static_cast<const vosk::zarn::world::IObject*>(&w.jeep),
                                                   static_cast<const vosk::zarn::world::IObject*>(&w.soldier)}) {
        const Mat4& m = body->getAbsoluteTransformation();
        for (int i = 0; i < 16; ++i) require(std::isfinite(m[i]));
    }
}

// ---- Aircraft ------------------------------------------------------------------------------------

// An aircraft of the input's making beside the world's vehicle, with its own pilot.
struct Aircraft {
    // The aircraft has a motion node, mobility values, control values and a pilot of its own, so a
    // flight does not disturb the jeep's settings. It shares the world's crate as its target,
    // which is why it needs a finished World.
    explicit Aircraft(World& w) {
        plane.mPhysicsNodeComp = &motion;
        auto aiTemplate = std::make_shared<ai::AITemplate>("Aircraft");
        aiTemplate->types = 1 << ai::ITAir;
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        aiTemplate->addPlugIn(mobile);
        aiTemplate->addPlugIn(control);
        auto* object = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &plane));
        plane.mAIObjectComp = object;
        handle = object->getInformation(1);
        // The local pointer ends with the constructor; this member keeps the template alive as
        // long as the aircraft made from it.
        templates = aiTemplate;
        target = w.target;
    }
    Body plane;
    vosk::zarn::world::PhysicsNode motion;
    std::shared_ptr<ai::AITemplateMobile> mobile = std::make_shared<ai::AITemplateMobile>();
    std::shared_ptr<ai::AITemplateControlInfo3d> control = std::make_shared<ai::AITemplateControlInfo3d>();
    std::shared_ptr<ai::AITemplate> templates;
    unsigned handle = 0, target = 0;
    Driver pilot;
};

// The usual input has two of the six places, so working controls stay frequent beside the odd
// ones. For the yaw control it has three, as yaw is also the last choice. Exhausted data gives the
// first place, the usual input.
int anyDriveInput(FuzzedDataProvider& in, int usual) {
    const int choices[] = {usual, usual, io::PINone, -1, 60, io::PIYaw};
    return choices[in.ConsumeIntegralInRange<int>(0, 5)];
}

// Every value finite; the drive inputs, when they are the usual ones, within one.
void checkFlight(Aircraft& a) {
    const io::PlayerInput& input = *a.pilot.getPlayerInput();
    for (float v : input.mValues) require(std::isfinite(v));
    // The bound applies to these four inputs whatever control numbers were drawn. An input no
    // control writes keeps the 0 that flyAircraft gave it, and a control directed to another of
    // the four must still stay within one.
    for (int control : {io::PIThrottle, io::PIYaw, io::PIPitch, io::PIRoll})
        require(std::fabs(input.mValues[control]) <= 1.0f);
}

// Flies the part of the input the ground rounds left over. The setup comes first, then up to six
// rounds with the same actions, so the state an action keeps in one round meets the next.
void flyAircraft(World& w, FuzzedDataProvider& in) {
    // Made on the first call, because it needs the world, and never deleted, so no destructor runs
    // at exit while globals may still point at its parts.
    static Aircraft* aircraft = new Aircraft(w);
    Aircraft& a = *aircraft;
    a.mobile->maxSpeed = anyValue(in);
    a.control->driveThrottleControl = anyDriveInput(in, io::PIThrottle);
    a.control->driveTurnControl = anyDriveInput(in, io::PIYaw);
    a.control->drivePitchControl = anyDriveInput(in, io::PIPitch);
    a.control->driveRollControl = anyDriveInput(in, io::PIRoll);
    a.control->maxClimbAngle = anyValue(in);
    a.control->maxRollAngle = anyValue(in);
    // One draw serves three axes here and in the next two lines, which leaves more of a short
    // input for the rounds.
    a.control->pitchSensitivity = a.control->rollSensitivity = a.control->yawSensitivity = anyValue(in);
    a.control->pitchLookAhead = a.control->rollLookAhead = a.control->yawLookAhead = anyValue(in);
    a.control->pitchScale = a.control->rollScale = a.control->yawScale = anyValue(in);
    // Any frame: rows of any direction and length, none included.
    Mat4 m = Mat4::getIdentity();
    // Otherwise the frame stays the identity, an upright aircraft with proper axes. The loop ends
    // before index 12 because the place is drawn separately below, and index 15 keeps its 1.
    if (in.ConsumeBool())
        for (int i = 0; i < 12; ++i) m[i] = anyValue(in);
    m[12] = anyValue(in), m[13] = anyValue(in), m[14] = anyValue(in);
    a.plane.setAbsoluteTransformation(m);
    a.motion.setPositionalSpeed(Vec3(anyValue(in), anyValue(in), anyValue(in)));
    a.motion.setRotationalSpeed(Vec3(anyValue(in), anyValue(in), anyValue(in)));
    // Without equipment the entries have no aircraft to steer, and the direct aim in the last case
    // below is passed over.
    a.pilot.setCurrentEquipment(in.ConsumeBool() ? a.handle : ai::kNoInformation);
    if (in.ConsumeBool()) a.pilot.event_airborn();
    io::PlayerInput& input = *a.pilot.getPlayerInput();
    // The pilot lives on between inputs, so values left by the previous flight would otherwise
    // reach the checks of this one.
    for (float& v : input.mValues) v = 0.0f;
    const Pos3 goal(anyValue(in), anyValue(in), anyValue(in));
    const float clearance = anyValue(in);
    ai::BAPAMoveTo3d toPoint(&a.pilot, goal, goal, 50, 50, new ai::BAPConFalse, 0, clearance, 1);
    ai::BAPAMoveTo3dDirection ahead(anyValue(in), 50, 50, new ai::BAPConFalse, 0, clearance, 1);
    // The target can be the aircraft itself, which makes the distance to the goal zero and leaves
    // no direction to it.
    ai::BAPAMoveTo3dObject toObject(in.ConsumeBool() ? a.target : a.handle, anyValue(in), 50, 50, clearance,
                                    new ai::BAPConFalse, 0, 1);
    ai::BAPARoll3d roll(&a.pilot, in.ConsumeIntegralInRange<int>(-1, 2), anyValue(in), 50,
                        in.ConsumeBool() ? static_cast<ai::BAPCondition*>(new ai::BAPConTrue) : new ai::BAPConFalse, 0,
                        clearance, 1);
    ai::BAPAAimAtPoint3d atPoint(goal, Pos3(0, 0, 0), new ai::BAPConFalse, 0, 1, clearance, 150);
    ai::BAPAAimAtObject3d atObject(&a.pilot, a.target, Vec3(0, 0, 0), new ai::BAPConFalse, 0, 1, clearance, 150);
    auto kind = std::make_shared<ai::WeaponTemplate>(0);
    // Speed, gravity and drag can be zero, negative or huge, so the aim has to cope with a shot
    // that never reaches its target.
    kind->exitVelocity = anyValue(in);
    kind->gravityModifier = anyValue(in);
    kind->drag = anyValue(in);
    kind->indirect = in.ConsumeBool();
    ai::Weapon* weapon = new BallisticsOnlyWeapon(kind);
    ai::EntryPlaneMoveTo moveTo;
    ai::EntryPlaneMoveToDirection direction;
    ai::EntryPlaneMoveToObject moveToObject;
    ai::EntryPlaneAimAt aim;
    ai::EntryPlaneResetControls reset;
    ai::EntryPlaneRoll rolling;
    const int rounds = in.ConsumeIntegralInRange<int>(1, 6);
    // The test for remaining bytes matters because exhausted data would draw 0 again and again,
    // and the rounds would repeat the plain move without adding anything.
    for (int round = 0; round < rounds && in.remaining_bytes() > 0; ++round) {
        bool success = true, finished = false;
        switch (in.ConsumeIntegralInRange<int>(0, 6)) {
            case 0: moveTo.execute(&toPoint, &a.pilot, success, finished); break;
            case 1:
                direction.execute(&ahead, &a.pilot, success, finished);
                require(ahead.getStatus() >= 0 && ahead.getStatus() <= 2);
                break;
            case 2: moveToObject.execute(&toObject, &a.pilot, success, finished); break;
            case 3:
                rolling.execute(&roll, &a.pilot, success, finished);
                require(std::isfinite(roll.getRollAngle()));
                break;
            case 4:
                // The cast gives both arms of the choice a common type, since the two actions are
                // different classes.
                aim.execute(in.ConsumeBool() ? static_cast<ai::BotScript*>(&atPoint) : &atObject, &a.pilot, success,
                            finished);
                break;
            case 5: {
                ai::BAPAResetControls single(io::PlayerInputMap(in.ConsumeIntegralInRange<int>(0, 63)), 1);
                ai::BAPAResetControls groups(in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool(), 1);
                // Both actions are built before the choice, so the bytes drawn up to here do not
                // depend on which of them runs.
                reset.execute(in.ConsumeBool() ? &single : &groups, &a.pilot, success, finished);
                // A reset has to be complete after one call, unlike the moves, whose two answers
                // are left unchecked.
                require(success && finished);
                break;
            }
            default:
                // Runs the aim in its two steps without the entry, so that the ballistics drawn
                // above take part. The steering follows only if a firing direction was found, as
                // the direction, distance and throttle come from that answer.
                if (ai::Information* info = w.table.getInformation(a.pilot.getCurrentEquipment())) {
                    auto* mobile = static_cast<ai::IPIMobile*>(info->getPlugIn(ai::IPTMobile));
                    ai::BAPAAimAt3d& at = in.ConsumeBool() ? static_cast<ai::BAPAAimAt3d&>(atPoint) : atObject;
                    const auto chosen = ai::EntryPlaneAimAt::firingDirection(at, &a.pilot, *info, *weapon, *mobile);
                    if (chosen.found)
                        ai::PlaneControl::aimAtDirection(&a.pilot, info, chosen.direction, chosen.distance,
                                                         chosen.throttle, clearance, at.getLastDof(), at.getLastRight(),
                                                         at.getLastUp(), &input);
                }
        }
        // Checked after each round, so a bad value is caught before a later round can overwrite
        // it.
        checkFlight(a);
    }
    // Balances the new above; the loop has no early return, so this line is always reached.
    weapon->release();
}

// The world the input sets up: the step, the walls, the ground, the vehicle's content values, where
// it stands and how it is turned and moves, the bot's equipment and routes, and cleared inputs.
// Answers the vehicle's transformation.
Mat4 fuzzedWorld(World& w, FuzzedDataProvider& in) {
    // The step: none, a usual one or any.
    const float steps[] = {0.0f, 1.0f / 30.0f, 0.1f, -0.5f, 1e-30f};
    // A step of 0 reaches divisions by time, and -0.5 lets time run backwards. With 1e-30 a speed
    // change of 1e9 becomes a rate of 1e39, which a float cannot hold.
    w.clock.step = steps[in.ConsumeIntegralInRange<int>(0, 4)];
    w.map.wallEvery = in.ConsumeIntegralInRange<int>(0, 9);
    w.ground.bumps = in.ConsumeFloatingPointInRange<float>(0.0f, 3.0f);
    // Half the choices leave no terrain at all, which the code asking for it must bear. The
    // pointer is global, so both branches set it; otherwise the choice of the previous input would
    // last.
    if (in.ConsumeBool())
        vosk::zarn::geom::terrainBase = nullptr;
    else
        vosk::zarn::geom::terrainBase = &w.ground;
    // The vehicle's content values.
    w.mobile->maxSpeed = anyValue(in);
    w.mobile->turnRadius = anyValue(in);
    w.control->maxSpeedBumpinessFallOff = anyValue(in);
    w.control->throttleSensitivity = anyValue(in);
    w.control->driveThrottleControl = anyInput(in);
    w.control->driveTurnControl = anyInput(in);
    // Only the sign is removed, so a radius of zero or of a huge size remains possible.
    w.jeep.mRadius = std::fabs(anyValue(in));
    w.mobile->lodHeight = anyValue(in);
    w.lake.ground = anyValue(in);
    w.lake.water = anyValue(in);
    w.lake.tilt = in.ConsumeBool() ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(anyValue(in), anyValue(in), anyValue(in));
    // Where it stands, how it is turned (axes of any length, none included) and how it moves.
    Mat4 m = Mat4::getIdentity();
    // The length scales the two horizontal axes and leaves the upright one alone. Yaw 0 with
    // length 2 gives m[0] and m[10] the value 2; length 0 leaves the vehicle without a heading.
    const float yaw = anyValue(in), length = in.ConsumeBool() ? 1.0f : anyValue(in);
    m[0] = std::cos(yaw) * length, m[2] = -std::sin(yaw) * length;
    m[8] = std::sin(yaw) * length, m[10] = std::cos(yaw) * length;
    // The range passes both edges of the map, which ends at 1024, so the vehicle can stand where
    // no cell exists. The height has no such limit.
    m[12] = in.ConsumeFloatingPointInRange<float>(-10.0f, 1100.0f), m[13] = anyValue(in);
    m[14] = in.ConsumeFloatingPointInRange<float>(-10.0f, 1100.0f);
    w.jeep.setAbsoluteTransformation(m);
    // The soldier stands in the same place and frame as the jeep, so a move can be run with either
    // as the equipment.
    w.soldier.setAbsoluteTransformation(m);
    // The range goes one beyond the three poses World creates.
    w.soldier.getLowerBody().setCurrentState(in.ConsumeIntegralInRange<int>(0, 3));
    w.motion.setPositionalSpeed(Vec3(anyValue(in), anyValue(in), anyValue(in)));
    w.motion.setRotationalSpeed(Vec3(anyValue(in), anyValue(in), anyValue(in)));
    // Placed relative to the vehicle so that the two are often close. With both offsets 0 the
    // crate stands right on it, apart from the height.
    w.crate.setAbsolutePosition(Pos3(m[12] + anyValue(in), 0.0f, m[14] + anyValue(in)));
    const unsigned equipment[] = {w.vehicle, w.soldierRecord, ai::kNoInformation};
    // With no equipment the direct control calls in the rounds are skipped, while the entries
    // still run and must deal with the missing record.
    w.bot.setCurrentEquipment(equipment[in.ConsumeIntegralInRange<int>(0, 2)]);
    w.bot.strategicLength = in.ConsumeIntegralInRange<int>(0, 2);
    // Drawn without regard to the length, so a position of -1 lies before the path and 2 lies
    // beyond even the longest one. Entries that use it unchecked trap in getStrategicPathCoord.
    w.bot.strategicPosition = in.ConsumeIntegralInRange<int>(-1, 2);
    for (ai::MapPos& p : w.bot.strategic)
        p = ai::MapPos(in.ConsumeIntegralInRange<int>(-5, 1030), 0, in.ConsumeIntegralInRange<int>(-5, 1030));
    if (in.ConsumeBool()) w.bot.addPotentialObstacle(w.target);
    // The range leaves the map by a few cells on either side, so a path can lead to a cell Map
    // calls invalid.
    w.bot.next = ai::MapPos(in.ConsumeIntegralInRange<int>(-5, 1030), 0, in.ConsumeIntegralInRange<int>(-5, 1030));
    w.bot.hasNext = in.ConsumeBool();
    w.bot.atEnd = in.ConsumeBool();
    w.bot.removal = anyValue(in);
    // The bot is kept between inputs, and the entries may leave an input unwritten, so old values
    // must not reach the checks.
    for (float& v : w.bot.getPlayerInput()->mValues) v = 0.0f;
    return m;
}

// The interpreter entries the fuzzed moves run.
struct Entries {
    ai::EntryCarMoveTo moveTo;
    ai::EntryCarMoveToObject moveToObject;
    ai::EntryCarMoveToDirection direction;
    ai::EntryCarResetControls reset;
    ai::EntryTankMoveTo tankMoveTo;
    ai::EntryTankMoveToObject tankToObject;
    ai::EntryTankMoveToDirection tankDirection;
    ai::EntryTankResetControls tankReset;
    ai::EntryTankTurnTo tankTurn;
    ai::EntryBoatMoveTo boatMoveTo;
    ai::EntryBoatMoveToObject boatToObject;
    ai::EntryBoatMoveToDirection boatDirection;
    ai::EntryBoatResetControls boatReset;
    ai::EntryMoveToMediumBoat mediumBoat;
    ai::EntryMoveToObjectMediumBoat mediumBoatToObject;
    ai::EntryMoveToMedium medium;
    ai::EntryMoveToObjectMedium mediumToObject;
    ai::EntryMoveToLight light;
    ai::EntryMoveToMediumSoldier mediumSoldier;
    ai::EntryMoveToObjectMediumSoldier mediumSoldierToObject;
    ai::EntryMoveToLightSoldier lightSoldier;
    ai::EntryTurnToMedium mediumTurn;
};

}  // namespace

// The ground part comes first and the flight takes the rest of the bytes. The order of the draws
// is the format of the input: a draw added or moved changes what saved inputs do.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept in a pointer and never deleted, for its parts are registered in globals and hold on to
    // one another.
    static World* world = new World();
    World& w = *world;
    FuzzedDataProvider in(data, size);
    const Mat4 m = fuzzedWorld(w, in);
    io::PlayerInput& input = *w.bot.getPlayerInput();

    // The actions are built after fuzzedWorld has set up the bot they are given, and they last
    // through all rounds, so their progress carries over.
    ai::BAPAMoveToFinding move(&w.bot, Pos3(0, 0, 0), 12, 2, new ai::BAPConFalse, 0, 1, true, 1);
    ai::BAPAMoveToObjectFinding toObject(&w.bot, w.target, 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true, nullptr,
                                         5.0f);
    Entries e;
    vehicle_test::DirectionMoveStandIn direct;
    direct.turnInPlace = in.ConsumeBool();
    direct.hasSecond = in.ConsumeBool();
    direct.direction = Vec3(anyValue(in), anyValue(in), anyValue(in));
    // Both points are offsets from the vehicle, so a drawn 0 puts a point on the vehicle's own
    // coordinate and the direction to it can vanish.
    direct.first = vosk::zarn::Pos2(m[12] + anyValue(in), m[14] + anyValue(in));
    direct.second = vosk::zarn::Pos2(m[12] + anyValue(in), m[14] + anyValue(in));
    direct.maxSpeed = anyValue(in);
    direct.setIsBehind(in.ConsumeBool());
    ai::BAPATurnTowardsDirection turning(Vec3(anyValue(in), anyValue(in), anyValue(in)), std::fabs(anyValue(in)),
                                         new ai::BAPConFalse, 0, 1);
    const int rounds = in.ConsumeIntegralInRange<int>(1, 6);
    // As long as bytes remain, a round first tries the shared decision with the car, tank and boat
    // controls directly, then runs one entry. The second condition stops rounds that would draw
    // nothing but lowest values.
    for (int round = 0; round < rounds && in.remaining_bytes() > 0; ++round) {
        // The range goes beyond the statuses the decision sets, at both ends, so it is also tried
        // from a status it would not have set.
        const int status = in.ConsumeIntegralInRange<int>(-1, 13);
        move.setStatus(status);
        // Looked up anew by handle. The result is null when the bot has no equipment, which the
        // condition below tests before the decision is called.
        ai::Information* info = w.table.getInformation(w.bot.getCurrentEquipment());
        // The direction is not brought to unit length and can be as long as about 2.8. The line
        // after these makes it zero half the time, the case without any direction.
        Vec2 wanted(in.ConsumeFloatingPointInRange<float>(-2.0f, 2.0f),
                    in.ConsumeFloatingPointInRange<float>(-2.0f, 2.0f));
        if (in.ConsumeBool()) wanted = Vec2(0.0f, 0.0f);
        // Seven is no permitted throttle or sign, so a decision that answers true without writing
        // them fails the checks below.
        float throttle = 7, angle = 7, sign = 7;
        if (info != nullptr &&
            ai::CommonControls::actionStatusDecision(&w.bot, info, wanted, &move, throttle, angle, sign)) {
            require(throttle == 0.0f || throttle == 1.0f || throttle == -1.0f);
            require(sign == 0.0f || sign == 1.0f || sign == -1.0f);
            require(std::isfinite(angle));
            const int now = move.getStatus();
            // An unknown status may stay as it was, but a new one must be 0 or 2 to 9. Starting
            // from 12, a result of 12 or 3 passes and a result of 1 traps.
            require(now == status || now == 0 || (now >= 2 && now <= 9));
            ai::CarControl::controlTowardsDirection(
                info, static_cast<ai::IPIControlInfo*>(info->getPlugIn(ai::IPTControlInfo)),
                static_cast<ai::IPIMobile*>(info->getPlugIn(ai::IPTMobile)),
                static_cast<ai::IPIPhysical*>(info->getPlugIn(ai::IPTPhysical)), &input, wanted, anyValue(in), throttle,
                angle, sign);
            // The tank controls write to the same record next, so the car's result has to be
            // checked before they run.
            checkInputs(w);
            ai::TankControl::controlTowardsDirection(
                info, static_cast<ai::IPIControlInfo*>(info->getPlugIn(ai::IPTControlInfo)),
                static_cast<ai::IPIMobile*>(info->getPlugIn(ai::IPTMobile)),
                static_cast<ai::IPIPhysical*>(info->getPlugIn(ai::IPTPhysical)), &input, wanted, anyValue(in), throttle,
                angle, sign, anyValue(in));
            // The tank's steering is held to one.
            if (w.control->driveTurnControl == io::PIYaw) require(std::fabs(input.mValues[io::PIYaw]) <= 1.0f);
            ai::TankControl::turnTowardsDirection(
                anyValue(in), 0.0f, in.ConsumeBool(), info, static_cast<ai::IPIMobile*>(info->getPlugIn(ai::IPTMobile)),
                static_cast<ai::IPIControlInfo*>(info->getPlugIn(ai::IPTControlInfo)), &input, nullptr);
            // The turn on the spot gets the wider check again, and not the tighter steering bound
            // used for the tank's drive just above.
            checkInputs(w);
            ai::BoatControl::speedControl(info, wanted, throttle, angle, &move, anyValue(in), &input, sign);
            checkBoat(w);
        }
        bool success = true, finished = false;
        // The cases stand out of numerical order; 3 is the one number without a label, so it alone
        // reaches the car's reset in the default branch. A new entry needs a higher upper limit
        // here as well.
        switch (in.ConsumeIntegralInRange<int>(0, 21)) {
            case 15:
                e.medium.execute(&move, &w.bot, success, finished);
                // The entries that carry a body change its transformation, which checkInputs does
                // not look at, so they need this check besides the one at the end of the round.
                checkCarried(w);
                break;
            case 16:
                e.mediumToObject.execute(&toObject, &w.bot, success, finished);
                checkCarried(w);
                break;
            case 17:
                e.light.execute(&move, &w.bot, success, finished);
                checkCarried(w);
                break;
            case 18:
                e.mediumSoldier.execute(&move, &w.bot, success, finished);
                checkCarried(w);
                break;
            case 19:
                e.mediumSoldierToObject.execute(&toObject, &w.bot, success, finished);
                checkCarried(w);
                break;
            case 20:
                e.lightSoldier.execute(&move, &w.bot, success, finished);
                checkCarried(w);
                break;
            case 21:
                e.mediumTurn.execute(&turning, &w.bot, success, finished);
                checkCarried(w);
                break;
            case 9:
                e.boatMoveTo.execute(&move, &w.bot, success, finished);
                checkBoat(w);
                break;
            case 10:
                e.boatToObject.execute(&toObject, &w.bot, success, finished);
                checkBoat(w);
                break;
            case 11:
                e.boatDirection.execute(&direct, &w.bot, success, finished);
                checkBoat(w);
                break;
            case 12: {
                ai::BAPAResetControls groups(in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool(), 1);
                e.boatReset.execute(&groups, &w.bot, success, finished);
                // Finishing is not demanded, unlike in the car and tank resets, since a boat still
                // under way has to brake first.
                require(success);
                checkBoat(w);
                break;
            }
            case 13:
                e.mediumBoat.execute(&move, &w.bot, success, finished);
                checkBoat(w);
                break;
            case 14:
                e.mediumBoatToObject.execute(&toObject, &w.bot, success, finished);
                checkBoat(w);
                break;
            // The tank cases need no check of their own: they act through the inputs, which are
            // examined after the switch.
            case 4: e.tankMoveTo.execute(&move, &w.bot, success, finished); break;
            case 5: e.tankToObject.execute(&toObject, &w.bot, success, finished); break;
            case 6: e.tankDirection.execute(&direct, &w.bot, success, finished); break;
            case 7: e.tankTurn.execute(&turning, &w.bot, success, finished); break;
            case 8: {
                ai::BAPAResetControls single(io::PlayerInputMap(in.ConsumeIntegralInRange<int>(0, 63)), 1);
                e.tankReset.execute(&single, &w.bot, success, finished);
                // The tank reset gets a single input number here, while the car's below can also
                // get the three groups; both must be done in one call.
                require(success && finished);
                break;
            }
            case 0: e.moveTo.execute(&move, &w.bot, success, finished); break;
            case 1: e.moveToObject.execute(&toObject, &w.bot, success, finished); break;
            case 2: e.direction.execute(&move, &w.bot, success, finished); break;
            default: {
                ai::BAPAResetControls single(io::PlayerInputMap(in.ConsumeIntegralInRange<int>(0, 63)), 1);
                ai::BAPAResetControls groups(in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool(), 1);
                e.reset.execute(in.ConsumeBool() ? &single : &groups, &w.bot, success, finished);
                require(success && finished);
            }
        }
        // Runs after all cases, the boat ones too, which works because checkBoat has already held
        // their throttle to one.
        checkInputs(w);
    }
    // If the ground rounds used up the data, the aircraft is still set up with the lowest draws,
    // but no flight round runs.
    flyAircraft(w, in);
    // The stream belongs to the lasting world, so text written to it would pile up from input to
    // input if it were not emptied.
    w.sink.str(std::string());
    return 0;
}
