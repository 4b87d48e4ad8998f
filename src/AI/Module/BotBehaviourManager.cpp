#include "AI/BotBehaviourManager.h"

#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "AI/IAISettings.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviour/UrgeCurve.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kAllocationFailed = "AI::Allocation failed";

template <class T, class... Args>
T* make(Args&&... args) {
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    if (made == nullptr) zarn::streamError() << kAllocationFailed;
    return made;
}

using GeneratorMaker = PlanGenerator* (*)(int);

template <class G>
PlanGenerator* makeGenerator(int id) {
    return make<G>(id);
}

struct AcceptedGenerator {
    const char* name;
    GeneratorMaker maker;
};
using Accepted = std::span<const AcceptedGenerator>;

// The generator of an accepted name, or null after the type's warning.
PlanGenerator* generatorFor(Accepted accepted, const char* refusal, int id, const std::string& name) {
    for (const AcceptedGenerator& candidate : accepted)
        if (name == candidate.name) return candidate.maker(id);
    zarn::streamWarning() << name << refusal;
    return nullptr;
}

using Bits = std::list<unsigned char>;

// The types whose behaviour takes the bit list.
template <class B>
class BBCreateWithBits : public BBCreateFunction {
public:
    BBCreateWithBits(Accepted accepted, const char* refusal) : mAccepted(accepted), mRefusal(refusal) {}
    BotBehaviour* operator()(int id, const std::string& generatorName, int priority, Bits bits, UrgeCurve* curve,
                             float* inhibitors) override {
        PlanGenerator* generator = generatorFor(mAccepted, mRefusal, id, generatorName);
        const auto byteId = static_cast<unsigned char>(id);
        const auto bytePriority = static_cast<unsigned char>(priority);
        if constexpr (std::is_same_v<B, BBFireLargeBore>)
            return make<B>(byteId, bytePriority, generator, std::move(bits), curve, inhibitors, false);
        else
            return make<B>(byteId, bytePriority, generator, std::move(bits), curve, inhibitors);
    }

private:
    Accepted mAccepted;
    const char* mRefusal;
};

// The types whose behaviour takes no bit list.
template <class B>
class BBCreateWithoutBits : public BBCreateFunction {
public:
    BBCreateWithoutBits(Accepted accepted, const char* refusal) : mAccepted(accepted), mRefusal(refusal) {}
    BotBehaviour* operator()(int id, const std::string& generatorName, int priority, Bits, UrgeCurve* curve,
                             float* inhibitors) override {
        PlanGenerator* generator = generatorFor(mAccepted, mRefusal, id, generatorName);
        return make<B>(static_cast<unsigned char>(id), static_cast<unsigned char>(priority), generator, curve,
                       inhibitors);
    }

private:
    Accepted mAccepted;
    const char* mRefusal;
};

// The types built from id and priority alone: generator, bits, curve and inhibitors are ignored.
template <class B>
class BBCreateFromIdOnly : public BBCreateFunction {
public:
    BotBehaviour* operator()(int id, const std::string&, int priority, Bits, UrgeCurve*, float*) override {
        return make<B>(static_cast<unsigned char>(id), static_cast<unsigned char>(priority));
    }
};

#define KORRIN_GENERATOR(Name) AcceptedGenerator{#Name, &makeGenerator<Name>}
#define KORRIN_CREATE_FUNCTION(Type, Base, Behaviour, Refusal, ...)               \
    class BBCreateFunction##Type final : public Base<Behaviour> {                 \
        static constexpr AcceptedGenerator kAccepted[] = {__VA_ARGS__};           \
                                                                                  \
    public:                                                                       \
        BBCreateFunction##Type() : Base<Behaviour>(kAccepted, Refusal) {}         \
    }
#define KORRIN_ID_ONLY_CREATE_FUNCTION(Type, Behaviour) \
    class BBCreateFunction##Type final : public BBCreateFromIdOnly<Behaviour> {}

KORRIN_CREATE_FUNCTION(Avoid, BBCreateWithBits, BBAvoid, " is not a valid Avoid pattern.",
                       KORRIN_GENERATOR(BBPAvoidCollision2d), KORRIN_GENERATOR(BBPAvoidCollision3d),
                       KORRIN_GENERATOR(BBPAvoidCollisionInfantery));
KORRIN_CREATE_FUNCTION(MoveTo, BBCreateWithBits, BBMoveTo, " is not a valid MoveTo pattern.",
                       KORRIN_GENERATOR(BBPGotoWaypoint2d), KORRIN_GENERATOR(BBPGotoWaypointBoat),
                       KORRIN_GENERATOR(BBPGotoWaypoint3d),
                       AcceptedGenerator{"BBPGotoWaypointInfantery", &makeGenerator<BBPGotoWaypointSoldier>});
KORRIN_ID_ONLY_CREATE_FUNCTION(MoveToFixed, BBMoveToFixed);
KORRIN_CREATE_FUNCTION(MedicAssist, BBCreateWithoutBits, BBMedicAssist, " is not a valid MedicAssist pattern.",
                       KORRIN_GENERATOR(BBPMedicAssist));
KORRIN_CREATE_FUNCTION(Idle, BBCreateWithoutBits, BBIdle, " is not a valid Idle pattern.", KORRIN_GENERATOR(BBPIdle2d),
                       KORRIN_GENERATOR(BBPIdle3d), KORRIN_GENERATOR(BBPIdleInfantery));
KORRIN_CREATE_FUNCTION(Scout, BBCreateWithBits, BBScout, " is not a valid Scout pattern.", KORRIN_GENERATOR(BBPScout),
                       KORRIN_GENERATOR(BBPScoutInfantery));
KORRIN_CREATE_FUNCTION(Fire, BBCreateWithBits, BBFire, " is not a valid Fire pattern.", KORRIN_GENERATOR(BBPFire2d),
                       KORRIN_GENERATOR(BBPFireInfantery));
KORRIN_CREATE_FUNCTION(Fire3d, BBCreateWithBits, BBFire3d, " is not a valid Fire pattern.",
                       KORRIN_GENERATOR(BBPFire3d));
KORRIN_CREATE_FUNCTION(FireInfantery, BBCreateWithBits, BBFireInfantery,
                       " is not a valid FireInfantery plan generator.", KORRIN_GENERATOR(BBPFireInfantery));
KORRIN_ID_ONLY_CREATE_FUNCTION(FireUnarmed, BBFireUnarmed);
KORRIN_CREATE_FUNCTION(FireLargeBore, BBCreateWithBits, BBFireLargeBore, " is not a valid Fire pattern.",
                       KORRIN_GENERATOR(BBPFire2d), KORRIN_GENERATOR(BBPFireInfantery));
KORRIN_CREATE_FUNCTION(FireDriver, BBCreateWithBits, BBFireArtilleryDriver, " is not a valid Fire pattern.",
                       KORRIN_GENERATOR(BBPFire2dDriver));
KORRIN_CREATE_FUNCTION(Roam, BBCreateWithBits, BBRoam, " is not a valid Roam pattern.", KORRIN_GENERATOR(BBPRoam2d),
                       KORRIN_GENERATOR(BBPRoam3d));
KORRIN_CREATE_FUNCTION(TakeCover, BBCreateWithBits, BBTakeCover, " is not a valid TakeCover pattern",
                       KORRIN_GENERATOR(BBPTakeCover));
KORRIN_CREATE_FUNCTION(TakeCoverInfantry, BBCreateWithBits, BBTakeCoverInfantry, " is not a valid TakeCover pattern",
                       KORRIN_GENERATOR(BBPTakeCoverInfantry));
KORRIN_CREATE_FUNCTION(TakeCover3d, BBCreateWithBits, BBTakeCover3d, " is not a valid TakeCover3d pattern.",
                       KORRIN_GENERATOR(BBPTakeCover3d));
KORRIN_CREATE_FUNCTION(BailOut, BBCreateWithoutBits, BBBailOut, " is not a valid BailOut pattern.",
                       KORRIN_GENERATOR(BBPBailOut));
KORRIN_CREATE_FUNCTION(Change, BBCreateWithoutBits, BBChange, " is not a valid Change pattern.",
                       KORRIN_GENERATOR(BBPChange));
KORRIN_CREATE_FUNCTION(ChangeLandingCraft, BBCreateWithoutBits, BBChangeLandingCraft,
                       " is not a valid ChangeLandingCraft pattern.", KORRIN_GENERATOR(BBPChangeLandingCraft));
KORRIN_CREATE_FUNCTION(ChangeTeleport, BBCreateWithoutBits, BBChangeTeleport,
                       " is not a valid ChangeTeleport pattern.", KORRIN_GENERATOR(BBPChangeTeleport));
#undef KORRIN_ID_ONLY_CREATE_FUNCTION
#undef KORRIN_CREATE_FUNCTION
#undef KORRIN_GENERATOR

}  // namespace

BotBehaviourManager::BotBehaviourManager() {
    if (m_instance != nullptr)
        reportAIAssertion("AI/BotBehaviourManager", __LINE__, "m_instance == 0",
                          "Singleton can't be initialied more than one time");
    // The registration order of the types.
    const auto add = [this](const char* type, BBCreateFunction* function) {
        if (function != nullptr) m_types.emplace(type, function);
    };
    add("BBAvoid", make<BBCreateFunctionAvoid>());
    add("BBMoveTo", make<BBCreateFunctionMoveTo>());
    add("BBMoveToFixed", make<BBCreateFunctionMoveToFixed>());
    add("BBMedicAssist", make<BBCreateFunctionMedicAssist>());
    add("BBIdle", make<BBCreateFunctionIdle>());
    add("BBScout", make<BBCreateFunctionScout>());
    add("BBFire", make<BBCreateFunctionFire>());
    add("BBFire3d", make<BBCreateFunctionFire3d>());
    add("BBFireInfantery", make<BBCreateFunctionFireInfantery>());
    add("BBFireUnarmed", make<BBCreateFunctionFireUnarmed>());
    add("BBFireLargeBore", make<BBCreateFunctionFireLargeBore>());
    add("BBFireDriver", make<BBCreateFunctionFireDriver>());
    add("BBRoam", make<BBCreateFunctionRoam>());
    add("BBTakeCover", make<BBCreateFunctionTakeCover>());
    add("BBTakeCoverInfantry", make<BBCreateFunctionTakeCoverInfantry>());
    add("BBTakeCover3d", make<BBCreateFunctionTakeCover3d>());
    add("BBBailOut", make<BBCreateFunctionBailOut>());
    add("BBChange", make<BBCreateFunctionChange>());
    add("BBChangeLandingCraft", make<BBCreateFunctionChangeLandingCraft>());
    add("BBChangeTeleport", make<BBCreateFunctionChangeTeleport>());
    m_instance = this;
}

BotBehaviourManager::~BotBehaviourManager() {
    if (m_instance == this) m_instance = nullptr;
    reset();
    for (auto& [name, function] : m_types) delete function;
    m_types.clear();
}

void BotBehaviourManager::setBehaviourName(int id, std::string name) {
    const int count = IAISettings::instance != nullptr ? IAISettings::instance->getNBehaviours() : -1;
    if (id < 0 || id >= count) {
        zarn::streamWarning() << "Illegal behaviour id";
        return;
    }
    if (m_idsToNames.size() < size_t(id) + 1) m_idsToNames.resize(size_t(id) + 1);
    m_idsToNames[size_t(id)] = name;
    m_namesToIds[std::move(name)] = id;
}

int BotBehaviourManager::getBehaviourId(const std::string& name) const {
    const auto found = m_namesToIds.find(name);
    return found == m_namesToIds.end() ? -1 : found->second;
}

std::string BotBehaviourManager::getBehaviourName(int id) const {
    if (id < 0 || size_t(id) >= m_idsToNames.size()) {
        zarn::streamWarning() << "Illegal behaviour id";
        return "";
    }
    return m_idsToNames[size_t(id)];
}

BotBehaviour* BotBehaviourManager::create(const std::string& behaviourName, const std::string& typeName,
                                          const std::string& generatorName, int priority, int mask,
                                          const std::string& curveName, float* inhibitors, std::string& error) {
    const int id = getBehaviourId(behaviourName);
    if (id == -1) {
        error = "Error: Behaviour '" + behaviourName + "' doesn't exist";
        return nullptr;
    }
    UrgeCurve* curve = getUrgeCurve(curveName);
    if (curve == nullptr) zarn::streamWarning() << curveName << " is an unknown urgency curve.";
    Bits bits;
    for (unsigned k = 0; k < 32; ++k)
        if ((static_cast<unsigned>(mask) >> k) & 1u) bits.push_back(static_cast<unsigned char>(k));
    const auto type = m_types.find(typeName);
    if (type == m_types.end()) {
        error = "AIConsole::constructBehaviour, internal error";
        return nullptr;
    }
    return (*type->second)(id, generatorName, priority, std::move(bits), curve, inhibitors);
}

void BotBehaviourManager::addCurve(const std::string& name, UrgeCurve* curve) {
    if (curve == nullptr) return;
    UrgeCurve*& entry = m_curves[name];
    if (entry != nullptr) m_replacedCurves.push_back(entry);
    entry = curve;
}

std::string BotBehaviourManager::createUCConstant(const std::string& name, float value) {
    addCurve(name, make<UCConstant>(value));
    return "UCConstant created";
}

std::string BotBehaviourManager::createUCLinear(const std::string& name, float a, float b) {
    addCurve(name, make<UCLinear>(a, b));
    return "UCLinear created";
}

std::string BotBehaviourManager::createUCXInverse(const std::string& name, float a, float b, float c, float d) {
    addCurve(name, make<UCXInverse>(a, b, c, d));
    return "UCXInverse created";
}

UrgeCurve* BotBehaviourManager::getUrgeCurve(const std::string& name) const {
    const auto found = m_curves.find(name);
    return found == m_curves.end() ? nullptr : found->second;
}

std::vector<std::string> BotBehaviourManager::getTypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, function] : m_types) names.push_back(name);
    return names;
}

bool BotBehaviourManager::reset() {
    m_namesToIds.clear();
    for (auto& [name, curve] : m_curves) delete curve;
    m_curves.clear();
    for (UrgeCurve* curve : m_replacedCurves) delete curve;
    m_replacedCurves.clear();
    m_idsToNames.clear();
    return true;
}

}  // namespace vosk::qv::ai
