/*
 * Turns the driver's levers into revolutions, gear and propeller thrust for one engine part.
 * Player input is stored as three levers. The per-frame update moves the part's angles by them,
 * reads throttle and steering off those angles and adjusts the revolutions kept in the physics
 * node. The physics step uses those revolutions to push propeller kinds and records the load
 * through the feedback loop. The next frame update subtracts that load from the throttle and then
 * clears it, so object and node work as one loop through the node's public fields. The template
 * supplies the settings and the two curves both sides read.
 */
#include "Engine/WorldObjTemplVehicle/Engine.h"

#include <cmath>
#include <initializer_list>

#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplVehicle/VehiclePartSupport.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/TransformMath.h"
#include "QVMaterialSystem/IArmor.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace vosk::zarn::world {

static_assert(sizeof(PhysicsEngine) <= PhysicsNodeBlockSize, "an engine node must fit the physics node pool");
static const zarn::world::WorldObjectBlockReservation sEngineBlock(sizeof(Engine));

namespace {

// The constant naming the kind; null for a value that is not one of the kinds, after a warning.
const char* engineTypeName(EngineType type) {
    // A template whose type was not set still holds 0, which matches no case and ends in the
    // warning, as does an unnamed combination such as 3.
    switch (type) {
        case ETPlane: return "c_ETPlane";
        case ETCar: return "c_ETCar";
        case ETTank: return "c_ETTank";
        case ETShip: return "c_ETShip";
        case ETRocket: return "c_ETRocket";
        case ETTorpedo: return "c_ETTorpedo";
    }
    streamWarning() << "Error: Unknown EngineType";
    return nullptr;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, EngineType type) {
    if (const char* name = engineTypeName(type)) out << name;
    return out;
}

// ---- Template ------------------------------------------------------------------------------------

namespace {

// The position is a sample index on the 0 to 100 scale that curveAt reads.
struct CurvePoint {
    int at;
    float value;
};

// A curve of ones through the points, set in their order.
OverTimeDistribution curveThrough(std::initializer_list<CurvePoint> points) {
    OverTimeDistribution curve(1.0f);
    for (const CurvePoint& point : points) curve.setValue(point.at, point.value);
    return curve;
}

}  // namespace

// Every engine template starts with the same two curves; they are made once, not per template.
EngineTemplate::EngineTemplate() {
    // Read at the percentage of maximum revolutions and multiplied by the template's torque, so
    // the pull is strongest at 60 percent. At 30 percent the default torque of 60 gives 0.9 * 60 =
    // 54.
    static const OverTimeDistribution torque =
        curveThrough({{0, 0.7f}, {10, 0.8f}, {30, 0.9f}, {60, 1.0f}, {85, 0.85f}, {100, 0.7f}});
    // Read at gear / number of gears * 100. With five gears the gears fall exactly on the five
    // points; a single gear reads the last one, 0.94.
    static const OverTimeDistribution ratio =
        curveThrough({{20, 3.5f}, {40, 2.2f}, {60, 1.5f}, {80, 1.1f}, {100, 0.94f}});
    mTorqueCurve = torque;
    mGearRatioCurve = ratio;
}

IBase* EngineTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<EngineTemplate>(iid, outer); }

IBase* EngineTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_IEngineTemplate) return static_cast<IEngineTemplate*>(const_cast<EngineTemplate*>(this));
    return RotationalBundleTemplate::queryInterface(iid);
}

// The result is a bare void pointer to an EngineTemplate, so a caller must cast it back to exactly
// that type. Casting it to one of the bases would skip the pointer adjustment that multiple
// inheritance needs.
void* EngineTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_EngineTemplate ? this : RotationalBundleTemplate::queryImplementation(classId);
}

IObject* EngineTemplate::createObject() const {
    auto* engine = new Engine(this);
    if (engine != nullptr) engine->init(this);
    return engine;
}

// The node gets its template before it is attached, so it is never attached without its settings.
void EngineTemplate::setPhysicsNodeComponent(ICompositeObject* object) const {
    if (object == nullptr) return;
    auto* node = new PhysicsEngine(object);
    node->init(this);
    attachPartNode(node, object);
}

void EngineTemplate::removePhysicsNodeComponent(ICompositeObject* object) const { detachPartNode(object); }

// The range is checked, not the kind: 3 is accepted and then behaves by its bits, as push plus
// wheel.
void EngineTemplate::setEngineType(int type) {
    if (type < 0 || type > kMaxEngineType) {
        formatDebug("%s", "Trying to define non existent engine type.");
        return;
    }
    mEngineType = type;
}

// The lower limit also protects getCurrentRatio, which divides by the count.
void EngineTemplate::setNumberOfGears(int gears) { mNumberOfGears = gears < 1 ? 1 : (gears > 5 ? 5 : gears); }

float EngineTemplate::curveAt(const OverTimeDistribution& curve, float t) {
    // A position past the ends (a gear above the count, revolutions beyond the maximum) is read at
    // the end instead of past the samples.
    if (!(t > 0.0f)) return curve.getSample(0);
    // Returning here keeps i + 1 within the last sample, 100, in the interpolation below.
    if (t >= 100.0f) return curve.getSample(100);
    const int i = static_cast<int>(t);
    const float f = t - float(i);
    // At t = 12.25 this takes a quarter of sample 13 and three quarters of sample 12.
    return f * curve.getSample(i + 1) + (1.0f - f) * curve.getSample(i);
}

bool EngineTemplate::makeScript(io::IStream* stream) {
    ScriptLines own;
    const char* type = engineTypeName(static_cast<EngineType>(mEngineType));
    own.line("ObjectTemplate.setEngineType ", type != nullptr ? type : "");
    own.line("ObjectTemplate.setTorque ", mTorque);
    own.line("ObjectTemplate.setDifferential ", mDifferential);
    // From here on a setting is written only when it differs from its member initialiser in the
    // header. Changing a default there means changing the number here too, or scripts would
    // silently drop or gain lines.
    if (mNumberOfGears != 1) own.line("ObjectTemplate.setNumberOfGears ", mNumberOfGears);
    if (mGearUp != 0.7f) own.line("ObjectTemplate.setGearUp ", mGearUp);
    if (mGearDown != 0.3f) own.line("ObjectTemplate.setGearDown ", mGearDown);
    if (mGearChangeTime != 1.0f) own.line("ObjectTemplate.setGearChangeTime ", mGearChangeTime);
    if (mNoPropellerEffectAtSpeed != 100.0f)
        own.line("ObjectTemplate.setNoPropellerEffectAtSpeed ", mNoPropellerEffectAtSpeed);
    return writePartScript(
        stream, [this](io::IStream* buffer) { return RotationalBundleTemplate::makeScript(buffer); }, own);
}

// ---- Node ----------------------------------------------------------------------------------------

PhysicsEngine::PhysicsEngine(ICompositeObject* object) { setCompositeObject(object); }

// The downcast relies on the interface being implemented by EngineTemplate. A null result stays in
// mTemplate and makes updatePhysics return before it needs any template value.
void PhysicsEngine::init(const IObjectTemplate* objectTemplate) {
    auto* part = objectTemplate != nullptr
                     ? static_cast<IEngineTemplate*>(objectTemplate->queryInterface(IID_IEngineTemplate))
                     : nullptr;
    mTemplate = part != nullptr ? static_cast<const EngineTemplate*>(part) : nullptr;
}

// Needs a template. The curve value is a divisor, so the ratio grows with the gear: with
// differential 10 and five gears, first gear gives 10 * 3.5 / 3.5 = 10 and fifth 10 * 3.5 / 0.94,
// about 37.2.
float PhysicsEngine::getCurrentRatio() const {
    const float t = float(currentGear) / float(mTemplate->mNumberOfGears) * 100.0f;
    return mTemplate->mDifferential * 3.5f / EngineTemplate::curveAt(mTemplate->mGearRatioCurve, t);
}

// Needs a template. Reverse revolutions read the same curve as forward ones, and the overspeed up
// to 1.2 that the frame update allows is read as 1.
float PhysicsEngine::getCurrentTorque() const {
    const float t = std::fmin(std::fabs(partOfMaxRPM), 1.0f) * 100.0f;
    return mTemplate->mTorque * EngineTemplate::curveAt(mTemplate->mTorqueCurve, t);
}

// For tracked kinds the sign of side picks the track. With revolutions 0.5 and turn 0.4 the
// negative side runs at 0.5 * 1.6 = 0.8 and the positive side at 0.5 * 0.4 = 0.2. A turn above 2/3
// makes the inner track run backwards. Other kinds get the plain revolutions, without the clamp.
float PhysicsEngine::getCurrentDifferentialRPM(float side) const {
    const float r = partOfMaxRPM;
    if (mTemplate == nullptr || !mTemplate->hasBits(ETBTracked) || side == 0.0f) return r;
    const float turned = side < 0.0f ? r * (1.0f + 1.5f * turn) : r * (1.0f - 1.5f * turn);
    return clampValue(turned, -1.0f, 1.0f);
}

// The load is the force along the direction, times the ratio, as a share of the torque. The return
// value is this one contribution, while the combined load goes into feedbackPartOfMaxRPM for the
// next frame update.
float PhysicsEngine::feedbackLoop(Vec3 force, const Vec3& direction) {
    const float torque = getCurrentTorque();
    float fb = 0.0f;
    if (torque != 0.0f) {
        fb = dot(force, direction) * getCurrentRatio() / torque;
    } else if (!mTemplate->mWarnedZeroTorque) {
        mTemplate->mWarnedZeroTorque = true;
        streamWarning() << "Engine template " << mTemplate->getName() << " has no torque: no feedback";
    }
    if (mTemplate->hasBits(ETBWheel)) fb = clampValue(fb, -1.0f, 1.0f);
    if (!mTemplate->hasBits(ETBTracked)) {
        // Running average with a 0.99 damping at each step: loads 0.5 and then 0.3 give 0.495 and
        // then (0.495 + 0.3) * 0.99 / 2, about 0.394. A zero from missing torque still counts as a
        // contribution.
        const float n = feedbackCount;
        feedbackCount = n + 1.0f;
        feedbackPartOfMaxRPM = (feedbackPartOfMaxRPM * n + fb) * 0.99f / (n + 1.0f);
    } else if (partOfMaxRPM >= 0.0f) {
        // Tracked kinds keep the largest load in the running direction. The value starts from 0
        // after each frame update, so a load of the opposite sign has no effect.
        feedbackPartOfMaxRPM = std::fmax(feedbackPartOfMaxRPM, fb);
    } else {
        feedbackPartOfMaxRPM = std::fmin(feedbackPartOfMaxRPM, fb);
    }
    return fb;
}

void PhysicsEngine::updatePhysics(float) {
    IPhysicsNode* root = getRootNode();
    if (root != nullptr) {
        // Applies to wheeled kinds too, hence its place before the push test. A nearly idle engine
        // takes over the root's sleepiness, while a turning one keeps the root awake, unless the
        // root's sleepiness is negative.
        if (std::fabs(partOfMaxRPM) < 0.05f)
            setSleepiness(root->getSleepiness());
        else if (root->getSleepiness() >= 0)
            root->setIsAwake();
    }
    if (mTemplate == nullptr || !mTemplate->hasBits(ETBPush)) return;

    const Pos3 p = getAbsolutePosition();
    const bool water = mTemplate->hasBits(ETBWater);
    bool push;
    // Under the surface a water propeller pushes and any other is stopped. Above it other
    // propellers push, while a water propeller turning faster than 0.02 gives no thrust and has
    // its revolutions set to full. The value written here is what the next frame update starts
    // from.
    if (waterLevelAt(p.x, p.z) > p.y) {
        push = water;
        if (!push) partOfMaxRPM = 0.0f;
    } else {
        push = !water || std::fabs(partOfMaxRPM) <= 0.02f;
        if (!push) partOfMaxRPM = 1.0f;
    }
    if (push) {
        const Vec3 d = row(getAbsoluteTransformation(), 2);
        IPhysicsNode* top = this;
        while (IPhysicsNode* parent = top->getParent()) top = parent;
        const float zeroAt = basicPhysicsSystem != nullptr ? basicPhysicsSystem->getAirDensityZeroAtHeight() : 1000.0f;
        // Height as a share of the zero-density height: 0 at or below height 0, 1 at that height
        // and above.
        const float a = zeroAt != 0.0f ? clampValue(p.y / zeroAt, 0.0f, 1.0f) : 1.0f;
        const float noEffectAt = mTemplate->mNoPropellerEffectAtSpeed;
        float s = 0.0f;
        if (noEffectAt != 0.0f) {
            // The forward speed the propeller has to outrun, fading out with height. At speed 50,
            // a = 0.25 and the default 100 this is 0.75 * 0.5 = 0.375.
            s = (1.0f - a) * dot(d, top->getPositionalSpeed()) / noEffectAt;
        } else if (!mTemplate->mWarnedZeroPropeller) {
            mTemplate->mWarnedZeroPropeller = true;
            streamWarning() << "Engine template " << mTemplate->getName()
                            << " has noPropellerEffectAtSpeed 0: the propeller ignores the speed";
        }
        const float e = partOfMaxRPM - s;
        // The square keeps its sign, so flying faster than the revolutions support brakes.
        // Revolutions 0.8 with s = 0.375 give 0.08 + 0.425 * 0.425, about 0.26; revolutions 0.5
        // with s = 1 give 0.05 - 0.25 = -0.2.
        const float thrust = std::fabs(partOfMaxRPM) * 0.1f + std::fabs(e) * e;
        // Passes the thrust without the ratio because feedbackLoop multiplies by the ratio itself;
        // the force below has to apply it separately.
        feedbackLoop(scaled(d, thrust), d);
        const Vec3 force = scaled(row(getAbsoluteTransformation(), 2), getCurrentRatio() * thrust);
        if (root != nullptr) root->addAccelerationAtAbsolutePosition(p, force);
    }
    showSpin();
}

void PhysicsEngine::showSpin() {
    ICompositeObject* o = getCompositeObject();
    ICompositeObject* child = o != nullptr ? o->getChild() : nullptr;
    auto* lod = child != nullptr ? static_cast<ILodObject*>(child->queryInterface(IID_ILodObject)) : nullptr;
    if (lod == nullptr) return;
    if (ILodSelector* selector = lod->getLodSelector()) selector->setLodSelectorCompareValue(std::fabs(partOfMaxRPM));
    const std::vector<ICompositeObject*>& children = lod->getLodChilds();
    if (children.empty() || children.front() == nullptr) return;
    ICompositeObject* blade = children.front();

    // Degrees per call, not scaled by time. The factor changes at 0.08, so 0.05 and 1.0 both turn
    // the blade by 20 degrees.
    const float degrees = std::fabs(partOfMaxRPM) < 0.08f ? partOfMaxRPM * 400.0f : partOfMaxRPM * 20.0f;
    if (degrees == 0.0f) return;
    const bool relative = blade->getParent() != nullptr;
    const Mat4 m = relative ? blade->getRelativeTransformation() : blade->getAbsoluteTransformation();
    const float radians = partRadians(degrees);

    // The frame whose third row is the blade's forward axis.
    const Vec3 forward = normalisedByEngineRule(row(m, 2));
    // The helper axis must not be parallel to forward, or the cross product would vanish. When
    // forward lies close to z, y is used instead.
    const Vec3 h = std::fabs(forward.x) < 0.1f && std::fabs(forward.y) < 0.1f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    const Vec3 first = normalisedByEngineRule(crossProduct(forward, h));
    const Vec3 second = crossProduct(first, forward);
    Mat4 frame = Mat4::getIdentity();
    setRow(frame, 0, first);
    setRow(frame, 1, second);
    setRow(frame, 2, forward);
    Mat4 inverse;
    // The frame has unit, mutually perpendicular rows and no translation, which a rigid inverse
    // requires.
    rigidInverse(frame, inverse);
    Mat4 spin = Mat4::getIdentity();
    const float c = std::cos(radians), sn = std::sin(radians);
    setRow(spin, 0, Vec3(c, -sn, 0));
    setRow(spin, 1, Vec3(sn, c, 0));
    Mat4 inverseSpin, about, turned;
    // The spin is about the third axis, so it is wrapped between the inverse frame and the frame
    // to become a turn about forward.
    affineProduct(inverse, spin, inverseSpin);
    affineProduct(inverseSpin, frame, about);
    affineProduct(m, about, turned);
    if (relative)
        blade->setRelativeTransformation(turned);
    else
        blade->setAbsoluteTransformation(turned);
}

// ---- Object --------------------------------------------------------------------------------------

Engine::Engine(const EngineTemplate* t) : RotationalBundle(t) {
    // The base and the two flag initialisers have already run here, so the start message finds the
    // engine enabled and its engineOn is not overwritten afterwards.
    if (t != nullptr && t->hasBits(ETBAlwaysOn)) handleMessage(MessageStartEngine, nullptr);
}

void Engine::init(const EngineTemplate* t) {
    if (t != nullptr) t->queryInterface(IID_IEngineTemplate);
}

const EngineTemplate* Engine::getEngineTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const EngineTemplate*>(t->queryImplementation(CID_EngineTemplate)) : nullptr;
}

PhysicsEngine* Engine::getPhysicsEngine() const {
    // Only the engine template attaches a node to an engine, and it attaches an engine node.
    return getEngineTemplate() != nullptr ? static_cast<PhysicsEngine*>(getPhysicsNode()) : nullptr;
}

void Engine::handlePlayerInput(IPlayer*, const io::PlayerInput& input, float) {
    const EngineTemplate* t = getEngineTemplate();
    if (!engineOn || engineDisabled || t == nullptr) {
        // Zeros are written instead of just returning, because the last levers would otherwise
        // stay in force after the engine stops.
        setInput(Vec3(0.0f, 0.0f, 0.0f));
        return;
    }
    Vec3 levers;
    for (int axis = 0; axis < 3; ++axis) levers[axis] = input.value(t->getInputToAxis(axis));
    setInput(levers);
}

void Engine::handleMessage(TemplateMessage message, IPlayer* player) {
    RotationalBundle::handleMessage(message, player);
    switch (message) {
        case MessageStartEngine:
            if (PhysicsEngine* node = getPhysicsEngine()) node->enterPush();
            if (!engineDisabled) engineOn = true;
            break;
        case MessageStopEngine: engineOn = false; break;
        // Repair lifts the lock under the same armor condition that sets it on damage. It restarts
        // the engine only when someone occupies the control object; otherwise a start message is
        // needed.
        case MessageRepaired: {
            IArmor* armor = findArmor();
            if (armor != nullptr && armor->isSendingMessage()) engineDisabled = false;
            IPlayerControlObject* control = findPlayerControlObject(this);
            if (control != nullptr && control->isOccupied()) engineOn = true;
            break;
        }
        case MessageDamaged:
        case MessageDestroyed: {
            // Damage stops the engine in any case; the lock that makes it ignore later start
            // messages is set only when the armor is sending messages.
            engineOn = false;
            IArmor* armor = findArmor();
            if (armor != nullptr && armor->isSendingMessage()) engineDisabled = true;
            break;
        }
        default: break;
    }
}

void Engine::handleUpdate(float dt, unsigned int) {
    const EngineTemplate* t = getEngineTemplate();
    if (t == nullptr) return;
    // Full throttle is forced on each update, before the angles move, so it overrides whatever the
    // player input stored.
    if (t->hasBits(ETBAlwaysOn)) {
        Vec3 input = getInput();
        input.z = 1.0f;
        setInput(input);
    }
    if (getParent() == nullptr) return;
    for (int axis = 0; axis < 3; ++axis)
        if (t->getMaxSpeed()[axis] != 0.0f) calculateAndClipAngle(t, axis, dt);

    const Vec3& maxRotation = t->getMaxRotation();
    const Vec3& angles = getCurrentRotation();
    float throttle = 0.0f;
    if (maxRotation.z != 0.0f) {
        // The throttle is the share of the roll range reached: 45 of a maximum 90 gives 0.5.
        throttle = angles.z / maxRotation.z;
    } else if (!t->mWarnedZeroRoll) {
        t->mWarnedZeroRoll = true;
        streamWarning() << "Engine template " << t->getName() << " has no roll rotation: the throttle stays 0";
    }
    const float steer = maxRotation.x > 0.0f ? angles.x / maxRotation.x : 0.0f;

    PhysicsEngine* node = getPhysicsEngine();
    if (node == nullptr) {
        streamError() << "No physicsNodeComp!";
        return;
    }
    if (node->clutch > 0.0f) {
        // Runs the clutch from 1 down to 0 over the gear change time: with 1 second and dt 0.05
        // that takes about 20 updates. The clamp ends on an exact 0, which the upshift test below
        // compares against.
        node->clutch = t->mGearChangeTime > 0.0f ? node->clutch - dt / t->mGearChangeTime : 0.0f;
        if (node->clutch < 0.0f) node->clutch = 0.0f;
    }
    const float roll = getInput().z;
    // Braking means the lever points against the current spin; a lever within 0.1 of the centre
    // does not count.
    node->mBreak = (roll < -0.1f && node->partOfMaxRPM > 0.0f) || (roll > 0.1f && node->partOfMaxRPM < 0.0f);

    // Moves by a twentieth per update towards balance at twice (throttle - load). With revolutions
    // 0.4, throttle 1 and load 0.3 the result is 0.4 + (0.7 - 0.2) * 0.05 = 0.425. Without load
    // full throttle aims at 2, so the clamp below sets the limit.
    float rpm = node->partOfMaxRPM + ((throttle - node->feedbackPartOfMaxRPM) - 0.5f * node->partOfMaxRPM) * 0.05f;
    if (!engineOn) {
        rpm = 0.0f;
        node->partOfMaxRPM = 0.0f;
    }
    rpm = clampValue(rpm, -1.0f, 1.2f);
    node->partOfMaxRPM = rpm;
    node->turn = steer;

    // At most one gear up per update, and only with the clutch run out. With the defaults 0.75
    // shifts up, 0.25 shifts down and values between 0.3 and 0.7 hold the gear.
    if (rpm > t->mGearUp && node->clutch == 0.0f && node->currentGear < t->mNumberOfGears) ++node->currentGear;
    // Does not wait for the clutch. Negative revolutions are below a positive threshold too, so
    // reversing works its way down to first gear.
    if (t->mGearDown > node->partOfMaxRPM && node->currentGear > 1) --node->currentGear;

    // Must follow the revolutions formula, which reads the load. The sum and its count are cleared
    // together, or the next average would be weighted by old contributions.
    node->lastFeedbackPartOfMaxRPM = node->feedbackPartOfMaxRPM;
    node->feedbackPartOfMaxRPM = 0.0f;
    node->feedbackCount = 0.0f;
    updateSound();
}

void Engine::updateSound() {
    if (!mSound) return;
    IObject* root = getRootParent(this);
    IPhysicsNode* rootNode = root != nullptr ? root->getPhysicsNode() : nullptr;
    io::INetworkable* networkable = root != nullptr ? root->getNetworkable() : nullptr;
    // Silent only when the root has a networkable that is disabled and its node has no separate
    // physics update.
    const bool audible = (rootNode != nullptr && rootNode->getHasSeparatePhysicsUpdate()) || networkable == nullptr ||
                         networkable->getEnabled();
    if ((!engineOn && !EngineTemplate::m_alwaysPlaySound) || !audible) {
        mSound->stop();
        return;
    }
    PhysicsEngine* node = getPhysicsEngine();
    if (node == nullptr) {
        streamError() << "No physicsNodeComp!";
        return;
    }
    const float x = -row(getAbsoluteTransformation(), 2).y;
    // Maps the nose-down angle to 0..1, with level or climbing at 0. A downward component of 0.5
    // is 30 degrees and gives 1/3. The fmin keeps rounding above 1 out of asin, which would return
    // NaN.
    const float dive = x < 0.0f ? 0.0f : 2.0f * std::asin(std::fmin(x, 1.0f)) / 3.14159265f;
    mSound->start();
    mSound->setParameter(0, std::fabs(node->partOfMaxRPM));
    mSound->setParameter(1, dive);
    mSound->setAttachedToListener(attachToListener());
}

void Engine::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_EngineNetworkable)) formatDebug("%s", "Failed to create Engine networkable");
}

}  // namespace vosk::zarn::world
