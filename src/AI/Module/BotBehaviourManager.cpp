/*
 * Turns textual descriptions of behaviours into BotBehaviour objects. create() resolves the
 * behaviour name to an id, the curve name to a curve and the mask to a bit list, then hands all
 * three to the factory registered under the type name. A factory that takes a pattern first picks
 * a plan generator by name from its own table, then builds the behaviour around it. Names and
 * curves are looked up at the moment of the call, so they have to be defined before create()
 * mentions them. The factories live from constructor to destructor, while names and curves go with
 * each reset().
 */
#include "AI/Module/BotBehaviourManager.h"

#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "AI/IAISettings.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviour/UrgeCurve.h"
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIBotBehaviourPattern/BBPMedicAssist.h"
#include "AIBotBehaviourPattern/BBPFire2d.h"
#include "AIBotBehaviourPattern/BBPFire2dDriver.h"
#include "AIBotBehaviourPattern/BBPFire3d.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kAllocationFailed = "AI::Allocation failed";

// Returns null instead of throwing when memory runs out, so callers have to cope with null: the
// registration skips it and addCurve() ignores it. An exception thrown by T's own constructor
// would still pass through.
template <class T, class... Args>
T* make(Args&&... args) {
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    if (made == nullptr) zarn::streamError() << kAllocationFailed;
    return made;
}

using Bits = std::list<unsigned char>;

// One pattern name a kind accepts, with the generator it makes, typed by the kind's family.
template <class F>
struct AcceptedGenerator {
    const char* name;
    F* (*maker)(int);
};

// Hides the concrete generator G behind the family pointer F*, so that makers of different classes
// have one function type and fit in one table. G has to convert to F.
template <class F, class G>
F* makeGenerator(int id) {
    return make<G>(id);
}

// The generator of the first accepted name the pattern equals, or null after the kind's warning.
template <class F>
F* generatorFor(std::span<const AcceptedGenerator<F>> accepted, const char* refusal, int id,
                const std::string& pattern) {
    // The comparison is exact, and the scan stops at the first match. For the Fire kind,
    // "BBPFire3d" equals neither accepted name, so the log gets "BBPFire3d is not a valid Fire
    // pattern." and the caller gets null.
    for (const AcceptedGenerator<F>& candidate : accepted)
        if (pattern == candidate.name) return candidate.maker(id);
    // The refusal text follows the pattern directly, which is why each one begins with a space.
    zarn::streamWarning() << pattern << refusal;
    return nullptr;
}

// Behaviour ids index the behaviour tables and inhibitor rows in one byte: a wider id would alias
// another behaviour, so it makes nothing.
bool behaviourIdFits(int id) {
    // Cut to one byte, 256 would become 0 and 300 would become 44.
    if (id >= 0 && id <= 255) return true;
    zarn::streamWarning() << "Behaviour id " << id << " is outside 0 to 255: no behaviour made";
    return false;
}

// A kind with a pattern: its generator first, then the behaviour (with the bit list when the kind
// takes one).
template <class B, class F>
class BBCreateWithPattern : public BBCreateFunction {
public:
    // Keeps only a view of the table and a pointer to the text, so both must outlive the factory.
    // The macro below meets this with a static array and a string literal.
    BBCreateWithPattern(std::span<const AcceptedGenerator<F>> accepted, const char* refusal)
        : mAccepted(accepted), mRefusal(refusal) {}
    BotBehaviour* operator()(int id, const std::string& pattern, int priority, Bits bits, UrgeCurve* curve,
                             float* inhibitors) override {
        // Tested before anything is allocated, so a refused id leaves nothing to free.
        if (!behaviourIdFits(id)) return nullptr;
        // A refused pattern gives null here and does not end the call: the behaviour is then
        // constructed with a null generator.
        F* generator = generatorFor<F>(mAccepted, mRefusal, id, pattern);
        const auto byteId = static_cast<unsigned char>(id);
        const auto bytePriority = static_cast<unsigned char>(priority);
        BotBehaviour* made = nullptr;
        // The branch is chosen at compile time, because a call to a constructor that B lacks would
        // not compile. BBFireLargeBore is named outright for its extra last argument; the others
        // are asked whether they accept the bit list, and if not the list is dropped.
        if constexpr (std::is_same_v<B, BBFireLargeBore>)
            made = make<B>(byteId, bytePriority, generator, std::move(bits), curve, inhibitors, false);
        else if constexpr (std::is_constructible_v<B, unsigned char, unsigned char, F*, Bits, UrgeCurve*, float*>)
            made = make<B>(byteId, bytePriority, generator, std::move(bits), curve, inhibitors);
        else
            made = make<B>(byteId, bytePriority, generator, curve, inhibitors);
        // Without its behaviour the generator serves nobody.
        if (made == nullptr) delete generator;
        return made;
    }

private:
    std::span<const AcceptedGenerator<F>> mAccepted;
    const char* mRefusal;
};

// The kinds built from id and priority alone: pattern, bits, curve and inhibitors are not read.
template <class B>
class BBCreateFromIdOnly : public BBCreateFunction {
public:
    // As the pattern is not compared with anything, these kinds accept any generator name without
    // a warning.
    BotBehaviour* operator()(int id, const std::string&, int priority, Bits, UrgeCurve*, float*) override {
        if (!behaviourIdFits(id)) return nullptr;
        return make<B>(static_cast<unsigned char>(id), static_cast<unsigned char>(priority));
    }
};

// The accepted name is the class name turned into text, so renaming a generator class also changes
// the string that callers must pass. BBPFire with BBPFire2d becomes the entry {"BBPFire2d",
// &makeGenerator<BBPFire, BBPFire2d>}.
#define KORRIN_GENERATOR(Family, Name) \
    AcceptedGenerator<Family> { #Name, &makeGenerator < Family, Name> }
// Defines one factory class per kind with its own table. The table is static, so it already exists
// when the base constructor takes its view of it, and it lasts as long as the program. The entries
// come last because their number varies.
#define KORRIN_CREATE_FUNCTION(Kind, Behaviour, Family, Refusal, ...)                            \
    class BBCreateFunction##Kind final : public BBCreateWithPattern<Behaviour, Family> {         \
        static constexpr AcceptedGenerator<Family> kAccepted[] = {__VA_ARGS__};                  \
                                                                                                 \
    public:                                                                                      \
        BBCreateFunction##Kind() : BBCreateWithPattern<Behaviour, Family>(kAccepted, Refusal) {} \
    }
#define KORRIN_ID_ONLY_CREATE_FUNCTION(Kind, Behaviour) \
    class BBCreateFunction##Kind final : public BBCreateFromIdOnly<Behaviour> {}

// The first argument only forms the class name. The type name that create() looks up is the string
// given at registration in the constructor.
KORRIN_CREATE_FUNCTION(Avoid, BBAvoid, BBPAvoidCollision, " is not a valid Avoid pattern.",
                       KORRIN_GENERATOR(BBPAvoidCollision, BBPAvoidCollision2d),
                       KORRIN_GENERATOR(BBPAvoidCollision, BBPAvoidCollision3d),
                       KORRIN_GENERATOR(BBPAvoidCollision, BBPAvoidCollisionInfantery));
// The last entry is written out because its name and class differ: "BBPGotoWaypointInfantery"
// makes a BBPGotoWaypointSoldier, and the macro would have used the class name as the text.
KORRIN_CREATE_FUNCTION(MoveTo, BBMoveTo, BBPGotoWaypoint, " is not a valid MoveTo pattern.",
                       KORRIN_GENERATOR(BBPGotoWaypoint, BBPGotoWaypoint2d),
                       KORRIN_GENERATOR(BBPGotoWaypoint, BBPGotoWaypointBoat),
                       KORRIN_GENERATOR(BBPGotoWaypoint, BBPGotoWaypoint3d),
                       AcceptedGenerator<BBPGotoWaypoint>{"BBPGotoWaypointInfantery",
                                                          &makeGenerator<BBPGotoWaypoint, BBPGotoWaypointSoldier>});
KORRIN_ID_ONLY_CREATE_FUNCTION(MoveToFixed, BBMoveToFixed);
KORRIN_CREATE_FUNCTION(MedicAssist, BBMedicAssist, PlanGenerator, " is not a valid MedicAssist pattern.",
                       KORRIN_GENERATOR(PlanGenerator, BBPMedicAssist));
KORRIN_CREATE_FUNCTION(Idle, BBIdle, BBPIdle, " is not a valid Idle pattern.", KORRIN_GENERATOR(BBPIdle, BBPIdle2d),
                       KORRIN_GENERATOR(BBPIdle, BBPIdle3d), KORRIN_GENERATOR(BBPIdle, BBPIdleInfantery));
// BBPScout is both the family and one of the generators made, so it appears twice in its entry.
KORRIN_CREATE_FUNCTION(Scout, BBScout, BBPScout, " is not a valid Scout pattern.", KORRIN_GENERATOR(BBPScout, BBPScout),
                       KORRIN_GENERATOR(BBPScout, BBPScoutInfantery));
KORRIN_CREATE_FUNCTION(Fire, BBFire, BBPFire, " is not a valid Fire pattern.", KORRIN_GENERATOR(BBPFire, BBPFire2d),
                       KORRIN_GENERATOR(BBPFire, BBPFireInfantery));
// Shares the family and the warning text with Fire, but the accepted names do not overlap:
// BBPFire3d is taken only here, and BBPFire2d is refused here.
KORRIN_CREATE_FUNCTION(Fire3d, BBFire3d, BBPFire, " is not a valid Fire pattern.",
                       KORRIN_GENERATOR(BBPFire, BBPFire3d));
KORRIN_CREATE_FUNCTION(FireInfantery, BBFireInfantery, BBPFireInfantery,
                       " is not a valid FireInfantery plan generator.",
                       KORRIN_GENERATOR(BBPFireInfantery, BBPFireInfantery));
KORRIN_ID_ONLY_CREATE_FUNCTION(FireUnarmed, BBFireUnarmed);
KORRIN_CREATE_FUNCTION(FireLargeBore, BBFireLargeBore, BBPFire, " is not a valid Fire pattern.",
                       KORRIN_GENERATOR(BBPFire, BBPFire2d), KORRIN_GENERATOR(BBPFire, BBPFireInfantery));
// Kind and behaviour class differ: what is registered as "BBFireDriver" builds a
// BBFireArtilleryDriver.
KORRIN_CREATE_FUNCTION(FireDriver, BBFireArtilleryDriver, BBPFire, " is not a valid Fire pattern.",
                       KORRIN_GENERATOR(BBPFire, BBPFire2dDriver));
KORRIN_CREATE_FUNCTION(Roam, BBRoam, BBPRoam, " is not a valid Roam pattern.", KORRIN_GENERATOR(BBPRoam, BBPRoam2d),
                       KORRIN_GENERATOR(BBPRoam, BBPRoam3d));
KORRIN_CREATE_FUNCTION(TakeCover, BBTakeCover, BBPTakeCover, " is not a valid TakeCover pattern",
                       KORRIN_GENERATOR(BBPTakeCover, BBPTakeCover));
KORRIN_CREATE_FUNCTION(TakeCoverInfantry, BBTakeCoverInfantry, BBPTakeCoverInfantry,
                       " is not a valid TakeCover pattern",
                       KORRIN_GENERATOR(BBPTakeCoverInfantry, BBPTakeCoverInfantry));
KORRIN_CREATE_FUNCTION(TakeCover3d, BBTakeCover3d, BBPTakeCover3d, " is not a valid TakeCover3d pattern.",
                       KORRIN_GENERATOR(BBPTakeCover3d, BBPTakeCover3d));
KORRIN_CREATE_FUNCTION(BailOut, BBBailOut, BBPBailOut, " is not a valid BailOut pattern.",
                       KORRIN_GENERATOR(BBPBailOut, BBPBailOut));
KORRIN_CREATE_FUNCTION(Change, BBChange, BBPChange, " is not a valid Change pattern.",
                       KORRIN_GENERATOR(BBPChange, BBPChange));
KORRIN_CREATE_FUNCTION(ChangeLandingCraft, BBChangeLandingCraft, BBPChangeLandingCraft,
                       " is not a valid ChangeLandingCraft pattern.",
                       KORRIN_GENERATOR(BBPChangeLandingCraft, BBPChangeLandingCraft));
KORRIN_CREATE_FUNCTION(ChangeTeleport, BBChangeTeleport, BBPChangeTeleport, " is not a valid ChangeTeleport pattern.",
                       KORRIN_GENERATOR(BBPChangeTeleport, BBPChangeTeleport));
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
        // A factory that could not be allocated is left out, and its type then looks unregistered
        // to create(). Each type name must be added once: emplace keeps the first entry, and a
        // second factory under the same name would have no owner.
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
    // Set last, so getInstance() does not hand out this manager before its type table is filled.
    m_instance = this;
}

BotBehaviourManager::~BotBehaviourManager() {
    // The test matters when two managers have existed: destroying the older one must not clear the
    // pointer to the newer.
    if (m_instance == this) m_instance = nullptr;
    // Virtual dispatch in a destructor stops at this class, so an override in a derived class is
    // not run here.
    reset();
    for (auto& [name, function] : m_types) delete function;
    m_types.clear();
}

void BotBehaviourManager::setBehaviourName(int id, std::string name) {
    // Without settings the count is -1, which makes the range test refuse every id.
    const int count = IAISettings::instance != nullptr ? IAISettings::instance->getNBehaviours() : -1;
    if (id < 0 || id >= count) {
        zarn::streamWarning() << "Illegal behaviour id";
        return;
    }
    // The table grows on demand. Naming id 5 first gives six entries, and 0 to 4 hold empty names
    // until they are set.
    if (m_idsToNames.size() < size_t(id) + 1) m_idsToNames.resize(size_t(id) + 1);
    // Copied here because the next statement moves the string away; the two lines cannot change
    // places.
    m_idsToNames[size_t(id)] = name;
    m_namesToIds[std::move(name)] = id;
}

int BotBehaviourManager::getBehaviourId(const std::string& name) const {
    const auto found = m_namesToIds.find(name);
    // -1 cannot be mistaken for an id, since setBehaviourName() refuses negative ones.
    return found == m_namesToIds.end() ? -1 : found->second;
}

std::string BotBehaviourManager::getBehaviourName(int id) const {
    // The limit is the highest id named so far, not the settings' count, so a legal id above it is
    // also warned about.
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
    // A mask of 10, binary 1010, gives the list 1, 3; a mask of 0 gives an empty list. The mask is
    // shifted as unsigned, so a negative one works too: -1 gives all of 0 to 31.
    for (unsigned k = 0; k < 32; ++k)
        if ((static_cast<unsigned>(mask) >> k) & 1u) bits.push_back(static_cast<unsigned char>(k));
    BBCreateFunction* factory = getCreateFunction(typeName);
    if (factory == nullptr) {
        error = "AIConsole::constructBehaviour, internal error";
        return nullptr;
    }
    return (*factory)(id, generatorName, priority, std::move(bits), curve, inhibitors);
}

// Takes ownership of the curve, so the same pointer must not be added twice: reset() would delete
// it twice. A null curve returns before the map is touched, and an earlier definition of the name
// survives.
void BotBehaviourManager::addCurve(const std::string& name, UrgeCurve* curve) {
    if (curve == nullptr) return;
    // The index operator creates a null entry for a new name, so a non-null entry means the name
    // is being defined again.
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

// The manager keeps ownership; the pointer is good until the next reset(), even if the name is
// redefined meanwhile.
UrgeCurve* BotBehaviourManager::getUrgeCurve(const std::string& name) const {
    const auto found = m_curves.find(name);
    return found == m_curves.end() ? nullptr : found->second;
}

BBCreateFunction* BotBehaviourManager::getCreateFunction(const std::string& typeName) const {
    const auto found = m_types.find(typeName);
    return found == m_types.end() ? nullptr : found->second;
}

std::vector<std::string> BotBehaviourManager::getTypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, function] : m_types) names.push_back(name);
    return names;
}

bool BotBehaviourManager::reset() {
    m_namesToIds.clear();
    // A curve is either current or replaced, never in both containers, so the two loops delete
    // each one once. Behaviours built with these curves must not use them after this.
    for (auto& [name, curve] : m_curves) delete curve;
    m_curves.clear();
    for (UrgeCurve* curve : m_replacedCurves) delete curve;
    m_replacedCurves.clear();
    m_idsToNames.clear();
    return true;
}

}  // namespace vosk::qv::ai
