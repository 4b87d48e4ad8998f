/*
 * Turns the records a side knows into a grid of squares with heat, control, certainty, forces and
 * status. The update runs numbered phases that gather the records, add each to its square's
 * temperature tree and to the totals of friend or foe, read the trees out into maps, smooth those
 * and derive the status. It fills the back buffer and swaps at the end, so the front buffer shows
 * whole cycles only. Phase and progress are kept in mCycleState, which lets one cycle stretch over
 * many calls under a time budget. The new status is derived from the front buffer's, so each cycle
 * builds on the last.
 */
#include "AIStrategicMap/Map/SAIMap.h"

#include <bit>
#include <climits>
#include <cmath>
#include <new>

#include "AI/IAISettings.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/EnemyStatistics.h"
#include "AIStrategic/ISAI.h"
#include "AIStrategic/StrategyCondition.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

// The state arrays are indexed by StrategyCondition's conditionals, so both sizes have to agree.
static_assert(SAIMap::kStateEntries == StrategyCondition::kConditionals);
// addInformation reaches a mobile node by adding 1 to the fixed one; another order of the nodes
// would put heat in the wrong place, so it must not compile.
static_assert(TTNFriendGroundMobile == TTNFriendGroundFixed + 1 && TTNFriendNavalMobile == TTNFriendNavalFixed + 1 &&
              TTNFriendAirMobile == TTNFriendAirFixed + 1 && TTNHostileGroundMobile == TTNHostileGroundFixed + 1 &&
              TTNHostileNavalMobile == TTNHostileNavalFixed + 1 && TTNHostileAirMobile == TTNHostileAirFixed + 1);

namespace {

constexpr const char* kSAIMapPath = "AIStrategicMap/SAIMap";
using C = StrategyCondition::Conditional;

// Keeps the constructor from dividing the map's extent by zero or a negative number when it works
// out the size of a square.
int positiveDimension(int dimension) {
    if (dimension >= 1) return dimension;
    zarn::streamWarning() << "SAI map dimension " << dimension << " is taken as 1";
    return 1;
}

// The cell of a coordinate already scaled to cells, truncated toward zero; true on the map. A
// value that is no number, or too large for an int, is off the map.
bool cellOf(float scaled, int dimension, int& cell) {
    // The order matters: NaN fails every comparison and would reach the cast, which is undefined
    // for it. float(INT_MAX) rounds up to 2^31, so the test with >= catches each value the cast
    // could not hold. Since truncation goes toward zero, -0.4 gives cell 0 and counts as on the
    // map, while -1.0 gives -1 and does not.
    if (std::isnan(scaled))
        cell = -1;
    else if (scaled <= float(INT_MIN))
        cell = INT_MIN;
    else if (scaled >= float(INT_MAX))
        cell = INT_MAX;
    else
        cell = int(scaled);
    return cell >= 0 && cell < dimension;
}

// The entry's reading and the deadline: with no whole millisecond of budget the deadline is the
// entry's own millisecond, which every later reading of the clock (it never goes back) has
// reached, so the entry's reading answers every test of the call.
struct Deadline {
    Deadline(const zarn::Clock& clock, std::uint64_t budget)
        : clock(clock), at(std::uint64_t(clock.milliseconds()) + budget), now(budget == 0) {}
    bool reached() const { return now || std::uint64_t(clock.milliseconds()) >= at; }
    const zarn::Clock& clock;
    const std::uint64_t at;
    const bool now;
};

// The budget in whole milliseconds; nothing for a budget that is no positive number.
std::uint64_t budgetMilliseconds(float budget) {
    // A budget of 0.0165 gives 16 ms and one of 0.0005 gives 0. The negated test also sends NaN to
    // 0, and the cap keeps an infinite budget from an undefined cast and the deadline's sum from
    // overflowing.
    const double ms = double(budget) * 1000.0;
    if (!(ms > 0.0)) return 0;
    return ms < 1.0e15 ? std::uint64_t(ms) : std::uint64_t(1.0e15);
}

// The trailing parentheses zero the counts. After a failed allocation the caller gets null, which
// addPresence and the status phase take as no units on any square, so the cycle still runs to its
// end.
std::unique_ptr<unsigned char[]> presenceArray(int squares) {
    std::unique_ptr<unsigned char[]> presence(new (std::nothrow) unsigned char[std::size_t(squares)]());
    if (presence == nullptr) zarn::streamError() << "AI::Allocation failed";
    return presence;
}

// One more unit on a square; a count that fills its byte stays there rather than wrapping to 0.
void addPresence(unsigned char* presence, int id) {
    if (presence != nullptr && presence[id] != 0xFF) ++presence[id];
}

}  // namespace

// The limit itself does not match: a certainty of 0.05 does, one of exactly 0.1f does not.
bool SecurityPredicate::includeInformation(Information* information) const {
    return information != nullptr && information->getSecurity() < 0.1f;
}

// The product is formed in size_t so that large dimensions do not overflow an int. A failed
// allocation leaves squares null, which allocated() reports to the constructor.
SAIMap::Buffer::Buffer(int xDim, int yDim)
    : control(xDim, yDim), temperature(xDim, yDim), staticTemperature(xDim, yDim), friendlyForces(xDim, yDim),
      hostileForces(xDim, yDim), security(xDim, yDim), status(xDim, yDim),
      squares(new (std::nothrow) SAIMapSquare[std::size_t(xDim) * std::size_t(yDim)]) {
    if (squares == nullptr) zarn::streamError() << "AI::Allocation failed";
    clearStates(friendlyStates, hostileStates);
}

// A map that reports other dimensions than those asked for counts as not allocated.
bool SAIMap::Buffer::allocated(int xDim, int yDim) const {
    for (const ScalarMap* map :
         {&control, &temperature, &staticTemperature, &friendlyForces, &hostileForces, &security})
        if (map->getXDim() != xDim || map->getYDim() != yDim) return false;
    return status.getXDim() == xDim && status.getYDim() == yDim && squares != nullptr;
}

// The circle's radius is half the diagonal of a square: sides of 30 and 40 give sqrt(15 * 15 + 20
// * 20) = 25. The modifiers are kept as a pointer, so the caller's object has to outlive its use
// here.
SAIMap::SAIMap(int side, int xDim, int yDim, zarn::Vec2 mapMin, zarn::Vec2 mapMax,
               const TemperatureTreeModifiers* modifiers)
    : mSide(side), mXDim(positiveDimension(xDim)), mYDim(positiveDimension(yDim)), mMapMin(mapMin), mMapMax(mapMax),
      mSquareXSize((mapMax.x - mapMin.x) / float(mXDim)), mSquareYSize((mapMax.y - mapMin.y) / float(mYDim)),
      mSquareBoundingCircleRadius(
          std::sqrt((mSquareXSize / 2) * (mSquareXSize / 2) + (mSquareYSize / 2) * (mSquareYSize / 2))),
      mBuffers{{mXDim, mYDim}, {mXDim, mYDim}}, mSmoothingMap(mXDim, mYDim),
      mModifiers(modifiers != nullptr ? modifiers : &defaultModifiers()), mClock(&zarn::monotonicClock()) {
    if (!mBuffers[0].allocated(mXDim, mYDim) || !mBuffers[1].allocated(mXDim, mYDim) ||
        mSmoothingMap.getXDim() != mXDim || mSmoothingMap.getYDim() != mYDim) {
        // What could be allocated was reported; the map goes on without squares.
        mXDim = mYDim = 0;
        // With both dimensions 0 the row phases have no rows and getSquareId rejects every
        // position, so the absent squares are never indexed.
        return;
    }
    // The front buffer's first values; the back buffer starts the same, so that nothing is ever
    // read unset, though a cycle writes all of it before it shows.
    for (Buffer& buffer : mBuffers)
        for (int y = 0; y < mYDim; ++y)
            for (int x = 0; x < mXDim; ++x) {
                buffer.control(x, y) = buffer.temperature(x, y) = buffer.staticTemperature(x, y) = 0.0f;
                buffer.friendlyForces(x, y) = buffer.hostileForces(x, y) = 0.0f;
                // The first cycle already depends on this value, as nextStatus starts from the
                // front buffer's status.
                buffer.status(x, y) = StatusMap::Neutral;
                buffer.security(x, y) = 1.0f;
            }
}

SAIMap::~SAIMap() = default;

const TemperatureTreeModifiers& SAIMap::defaultModifiers() {
    static const TemperatureTreeModifiers modifiers;
    return modifiers;
}

// Null brings back the defaults. A change in the middle of a cycle applies to the records visited
// after it, while heat already in the trees stays.
void SAIMap::setTemperatureTreeModifiers(const TemperatureTreeModifiers* modifiers) {
    mModifiers = modifiers != nullptr ? modifiers : &defaultModifiers();
}

void SAIMap::setMapDimensionX(int) {
    zarn::streamWarning() << "Changing size of SAI map while SAI is running isn't supported yet.";
}

void SAIMap::setMapDimensionY(int) {
    zarn::streamWarning() << "Changing size of SAI map while SAI is running isn't supported yet.";
}

// The map's second axis is the world's z. On a map from 0 to 1000 with 10 columns, x = 250 scales
// to 2.5 and falls in column 2. Both cells are worked out before the results are combined, so x
// and y are set even when the position is off the map.
bool SAIMap::getSquareId(int& x, int& y, const zarn::BaseVec3f& position) const {
    const bool column = cellOf(float(mXDim) * float((position.x - mMapMin.x) / (mMapMax.x - mMapMin.x)), mXDim, x);
    const bool row = cellOf(float(mYDim) * float((position.z - mMapMin.y) / (mMapMax.y - mMapMin.y)), mYDim, y);
    return column && row;
}

// Undoes id = x + y * mXDim and gives the centre of the square: with 10 columns, id 23 is column
// 3, row 2, and with squares of 100 from the origin its centre is (350, 250). A map without
// squares answers with its middle, which also avoids a remainder by zero.
zarn::Vec2 SAIMap::getCoordFromSquareId(int id) const {
    if (mXDim <= 0) return zarn::Vec2((mMapMin.x + mMapMax.x) / 2, (mMapMin.y + mMapMax.y) / 2);
    return zarn::Vec2(mMapMin.x + mSquareXSize * float(id % mXDim) + mSquareXSize / 2,
                      mMapMin.y + mSquareYSize * float(id / mXDim) + mSquareYSize / 2);
}

// Security is a running product over the records and so has to start at 1; the entries that are
// summed start at 0.
void SAIMap::clearStates(float* a, float* b) {
    for (int i = 0; i < kStateEntries; ++i) a[i] = b[i] = 0.0f;
    a[C::Security] = b[C::Security] = 1.0f;
    a[C::UnitConstant] = b[C::UnitConstant] = 1.0f;
}

// A holder keeps its square while it has a unit there, whatever the control says. An Owned square
// with control -0.5 and only hostile units turns Hostile at once; with no units at all it becomes
// Neutral in this cycle and Hostile in the next. A Neutral square goes to the side the control's
// sign favours, unless the other side has a unit on it.
StatusMap::Status SAIMap::nextStatus(StatusMap::Status old, float c, bool friendly, bool hostile) {
    const bool present = friendly || hostile;
    switch (old) {
        case StatusMap::Owned:
            if (present) return c < 0.0f && !friendly ? StatusMap::Hostile : StatusMap::Owned;
            return c < 0.001f ? StatusMap::Neutral : StatusMap::Owned;
        case StatusMap::Hostile:
            if (present) return c > 0.0f && !hostile ? StatusMap::Owned : StatusMap::Hostile;
            return c > -0.001f ? StatusMap::Neutral : StatusMap::Hostile;
        default:
            if (c > 0.0f && !hostile) return StatusMap::Owned;
            if (c < 0.0f && !friendly) return StatusMap::Hostile;
            return StatusMap::Neutral;
    }
}

// Both grids of the side, units first, go into the one list of the cycle. Without an environment
// the list stays as it is and the cycle simply has fewer records to visit.
void SAIMap::collectInformations(int side, IAIInformationGridPredicate* remove) {
    IAIEnvironment* environment = IAIEnvironment::instance;
    if (environment == nullptr) return;
    for (bool unit : {true, false})
        if (IAIInformationGrid* grid = environment->getInformationGrid(side, unit))
            grid->getAllInformation(mCycleState.informations, nullptr, remove);
}

// The list holds handles, not pointers, because calls of update can lie between gathering and
// visiting; a handle that no longer leads to a record is skipped. A main record that fails the
// test takes its secondary records with it, and those of a passing one are tested one by one.
void SAIMap::visitInformation(unsigned int handle, ISAI& sai, int back) {
    Information* information = informationOf(handle);
    // A record adds itself when it has heat and some certainty; the certainty read for the test
    // is the one it adds with (it only changes with the game time).
    float security = 0.0f;
    const auto counts = [&security](const Information& record) {
        if (record.isOfType(ITNoTemperature)) return false;
        security = record.getSecurity();
        return security > 0.0f;
    };
    if (information == nullptr || !counts(*information)) return;
    addInformation(*information, security, sai, back);
    forEachSecondaryRecord(*information, mSide, [&](Information& part) {
        if (counts(part)) addInformation(part, security, sai, back);
        return true;
    });
}

// Returns true only in the call that completes a cycle and swaps the buffers; after false the next
// call goes on from the stored phase and progress. Each call does at least one unit of work, so
// even a budget of 0 gets on, for example by one row or one record per call. The back buffer's
// index is the same in all calls of a cycle, since only the last phase changes mCurrentBuffer.
bool SAIMap::update(ISAI& sai, float budget) {
    const Deadline deadline(*mClock, budgetMilliseconds(budget));
    const int back = 1 - mCurrentBuffer;
    Buffer& into = mBuffers[back];
    const Buffer& from = mBuffers[mCurrentBuffer];
    UpdateState& state = mCycleState;
    // Set once a unit of work is done in this call: only then does the clock end it.
    bool worked = false;
    // Set by the reading after a phase while no work has followed it: the test before the next
    // phase's first unit then has that reading's answer and does not read the clock again.
    bool fresh = false;
    const auto expired = [&] {
        if (!worked) return false;
        if (fresh) {
            fresh = false;
            return false;
        }
        return deadline.reached();
    };
    // A phase of rows from its progress on; false when the deadline came first.
    const auto rows = [&](auto&& row) {
        // Time is checked between rows, not squares. If it runs out after rows 0 to 4, progress is
        // stored as 5 and the next call starts there.
        for (int y = state.progress; y < mYDim; ++y) {
            if (expired()) {
                state.progress = y;
                return false;
            }
            for (int x = 0; x < mXDim; ++x) row(x, y, x + y * mXDim);
            worked = true;
        }
        return true;
    };
    // The smoothing phases come in pairs, from an odd phase on: the map into the scratch map, then
    // the scratch map back into it.
    const auto smoothPass = [&](ScalarMap& map) {
        // The direction hangs on the parity of the phase number, so a phase added or removed ahead
        // of the smoothing pairs must leave each pair starting on an odd number.
        return state.phase % 2 == 1 ? map.smooth(mSmoothingMap, deadline.at, state.progress, *mClock)
                                    : mSmoothingMap.smooth(map, deadline.at, state.progress, *mClock);
    };
    const auto tree = [&](int id) -> TemperatureTree& { return into.squares[id].getTemperatureTree(); };

    for (;;) {
        bool done = true;
        switch (state.phase) {
            case 0: break;
            case 1:
                // The back buffer still holds the cycle before last. Trees, control and, in the
                // next phase, forces are added to by the records, so they have to be emptied
                // before any record is visited.
                done = rows([&](int x, int y, int id) {
                    tree(id).reset();
                    into.control(x, y) = 0.0f;
                });
                if (done) clearStates(into.friendlyStates, into.hostileStates);
                break;
            case 2:
                done = rows([&](int x, int y, int) { into.friendlyForces(x, y) = into.hostileForces(x, y) = 0.0f; });
                break;
            case 3: collectInformations(0, nullptr); break;
            case 4: {
                SecurityPredicate uncertain;
                collectInformations(mSide, &uncertain);
                break;
            }
            case 5: state.friendlyPresence = presenceArray(mXDim * mYDim); break;
            case 6: state.hostilePresence = presenceArray(mXDim * mYDim); break;
            case 7:
                // Progress is an index into the list here, so the list must stay unchanged until
                // the last record is visited; clearing it afterwards lets the next cycle gather
                // from empty.
                for (std::size_t i = std::size_t(state.progress); i < state.informations.size(); ++i) {
                    if (expired()) {
                        state.progress = int(i);
                        return false;
                    }
                    visitInformation(state.informations[i], sai, back);
                    worked = true;
                }
                state.informations.clear();
                break;
            case 8:
                // The trees are read out only now, when all records are in them, and before the
                // smoothing that works on these maps.
                done = rows([&](int x, int y, int id) {
                    into.temperature(x, y) = tree(id).getTemperature(TTNTop);
                    into.staticTemperature(x, y) = tree(id).getTemperature(TTNStatic);
                });
                break;
            case 9:
            case 10: done = smoothPass(into.temperature); break;
            case 11:
            case 12: done = smoothPass(into.staticTemperature); break;
            case 13:
            case 14: done = smoothPass(into.control); break;
            case 15:
                // Takes the control as smoothed by the two phases before, and the status shown by
                // the last cycle. Presence is not smoothed: it tells of units on this very square.
                done = rows([&](int x, int y, int id) {
                    const bool friendly = state.friendlyPresence != nullptr && state.friendlyPresence[id] != 0;
                    const bool hostile = state.hostilePresence != nullptr && state.hostilePresence[id] != 0;
                    into.status(x, y) = nextStatus(from.status(x, y), into.control(x, y), friendly, hostile);
                });
                break;
            case 16:
                done = rows([&](int x, int y, int id) { into.security(x, y) = tree(id).getFactor(TTNTop); });
                break;
            case 17:
            case 18: done = smoothPass(into.security); break;
            case 19:
            case 20: done = smoothPass(into.friendlyForces); break;
            case 21:
            case 22: done = smoothPass(into.hostileForces); break;
            case 23: sai.updateStates(into.friendlyStates, into.hostileStates); break;
            default:
                // Reached once the phases are through: the presence counts are freed, the phase
                // goes back to 0 and the filled buffer becomes the front one.
                state.friendlyPresence.reset();
                state.hostilePresence.reset();
                state.phase = 0;
                state.progress = 0;
                mCurrentBuffer = back;
                return true;
        }
        if (!done) return false;
        worked = true;
        ++state.phase;
        state.progress = 0;
        // The swap is a step like the others: if time runs out right after the states are updated,
        // this call returns false and the next one swaps.
        if (deadline.reached()) return false;
        fresh = true;
    }
}

// Adds the one record without the tests of visitInformation, so a record with no certainty is
// added as well.
void SAIMap::updateInformation(Information& information, ISAI& sai, int backBuffer) {
    addInformation(information, information.getSecurity(), sai, backBuffer);
}

void SAIMap::addInformation(Information& information, float sec, ISAI& sai, int backBuffer) {
    int x = 0, y = 0;
    // A record off the map adds nothing, and its own temperature stays as it was.
    if (!getSquareId(x, y, information.getPosition())) return;
    const int id = x + y * mXDim;
    Buffer& into = mBuffers[backBuffer];
    TemperatureTree& tree = into.squares[id].getTemperatureTree();

    // Whose it is: a record of no side of its own counts as the square's holder's, for heat only.
    const int side = information.getSide();
    const bool friendSide = sai.isFriend(side);
    const bool ownSide = friendSide || sai.isEnemy(side);
    // A record that is neither friend nor enemy counts as friendly on an Owned square and as
    // hostile on a Neutral or Hostile one.
    const bool friendly = ownSide ? friendSide : mBuffers[1 - backBuffer].status(x, y) == StatusMap::Owned;
    float* states = friendly ? into.friendlyStates : into.hostileStates;

    const auto* unit = static_cast<const IPIUnit*>(information.getPlugIn(IPTUnit));
    const auto* physical = static_cast<const IPIPhysical*>(information.getPlugIn(IPTPhysical));
    const auto* mobile = static_cast<const IPIMobile*>(information.getPlugIn(IPTMobile));
    const auto occupied = [&] {
        const AIObjectUnit* objectUnit = unitPartOf(information.getAIObject());
        return objectUnit != nullptr && objectUnit->isOccupied();
    };
    // Only an occupied unit with a side of its own has full weight. A basic temperature of 40
    // counts as 30 for the others.
    const float w = ownSide && unit != nullptr && occupied() ? 1.0f : 0.75f;

    IAISettings* settings = IAISettings::instance;
    float cs[TemperatureTreeModifiers::kCombatTypes] = {};
    float total = 0.0f;
    if (unit != nullptr) {
        // Strengths beyond the settings' count or the unit's own list, and those not above 0, stay
        // 0 in cs, so the fixed-size array can be read in full below.
        const std::vector<float>& battle = unit->getBattleStrengths();
        const int counted =
            settings != nullptr ? settings->getNBattleStrengths() : TemperatureTreeModifiers::kCombatTypes;
        for (int k = 0; k < TemperatureTreeModifiers::kCombatTypes; ++k)
            if (k < counted && std::size_t(k) < battle.size() && battle[std::size_t(k)] > 0.0f)
                cs[k] = battle[std::size_t(k)];
        // Without a unit every strength is 0 and so is their sum.
        for (float strength : cs) total += strength;
    }
    // Noted before any heat is added, so that the end of the method can tell what this record
    // brought to the square.
    const float before = tree.getTemperature(TTNTop);

    if (ownSide) {
        if (unit != nullptr)
            addPresence(friendly ? mCycleState.friendlyPresence.get() : mCycleState.hostilePresence.get(), id);
        (friendly ? into.friendlyForces : into.hostileForces)(x, y) += total;
        // Certainties multiply: records of 0.9 and 0.5 leave 0.45. Records that are no units take
        // part as well.
        states[C::Security] *= sec;
        if (unit != nullptr) {
            const int strategic = settings != nullptr ? settings->getNStrategicStrengths() : 2;
            float sum = 0.0f;
            for (int i = 0; i < strategic; ++i) sum += unit->getStrategicStrength(i);
            // Adds the unit's mean, so strengths of 4 and 6 add 5; the test keeps a count of 0
            // from dividing.
            if (strategic > 0) states[C::AverageStrategicStrength] += sum / float(strategic);
            states[C::AttackStrategicStrength] += unit->getStrategicStrength(0);
            states[C::DefenceStrategicStrength] += unit->getStrategicStrength(1);
        }
    }

    const TemperatureTreeModifiers& modifiers = *mModifiers;
    // There are two ways to add heat: combat spreads the strengths by type over the node, while
    // plain uses the record's weighted basic temperature and so works without a unit.
    const auto combat = [&](int node) { tree.addTemperature(modifiers, node, cs, w, sec); };
    const auto plain = [&](int node) {
        tree.addTemperature(modifiers, node, w * information.getBasicTemperature(), sec);
    };
    // Friendly control is positive and hostile control negative, the signs nextStatus reads. The
    // kinds weigh differently, 1 for air, 2 for ground and 4 for naval: two friendly ground units
    // and one hostile ship cancel out to 0.
    const float sign = friendly ? 1.0f : -1.0f;
    // A unit of the air, the ground or the sea: its heat at the side's node for mobile or fixed
    // ones (each mobile node follows its fixed one), and its control; true when it has a side of
    // its own, whose entries it then adds.
    const auto force = [&](const char* needsUnit, int friendFixed, int hostileFixed, float control) {
        if (unit == nullptr) reportAIAssertion(kSAIMapPath, __LINE__, "unit", needsUnit);
        combat((friendly ? friendFixed : hostileFixed) + (mobile != nullptr ? 1 : 0));
        if (ownSide) into.control(x, y) += sign * control;
        return ownSide;
    };
    const bool naval = information.isOfType(ITNaval);
    // The physical strength type, asked only by the kinds that read it.
    const auto strengthType = [physical] { return physical != nullptr ? physical->getStrengthType() : -1; };

    // The record's kinds in increasing order, one set bit at a time.
    constexpr std::uint32_t kKinds = (std::uint32_t(1) << ITNumberOfTypes) - 1;
    // For kinds 10100 in binary the lowest set bit gives 2, clearing it leaves 10000, and the next
    // round gives 4. A record of several kinds thus runs several cases and can heat several nodes;
    // the mask keeps out bits that stand for no kind.
    for (std::uint32_t kinds = information.getTypes() & kKinds; kinds != 0; kinds &= kinds - 1) {
        switch (std::countr_zero(kinds)) {
            case ITProduction:
                if (unit == nullptr)
                    reportAIAssertion(kSAIMapPath, __LINE__, "unit", "ITProduction must have IPIUnit plugin");
                combat(TTNProduction);
                break;
            case ITAmmunition: plain(TTNSuppliesAmmunition); break;
            case ITRepair: plain(TTNSuppliesRepair); break;
            case ITAir:
                // The strength against heavy armour goes into two entries here, Bomber and
                // AntiTank, whereas a ground unit adds it to AntiTank and, only if it is heavy
                // armour itself, to HeavyAttack.
                if (force("ITAir must have IPIUnit plugin", TTNFriendAirFixed, TTNHostileAirFixed, 1.0f)) {
                    states[C::Bomber] += cs[CSTHeavyArmour];
                    states[C::Air] += total;
                    states[C::AntiAir] += cs[CSTAir];
                    states[C::AntiTank] += cs[CSTHeavyArmour];
                }
                break;
            case ITGround:
                if (force("ITGround must have IPIUnit plugin", TTNFriendGroundFixed, TTNHostileGroundFixed, 2.0f)) {
                    states[C::AntiAir] += cs[CSTAir];
                    states[C::AntiTank] += cs[CSTHeavyArmour];
                    if (strengthType() == CSTHeavyArmour) states[C::HeavyAttack] += cs[CSTHeavyArmour];
                    // A fixed unit has no mobile part and never counts as fast; a speed equal to
                    // the threshold does.
                    if (mobile != nullptr && mobile->getMaxSpeed() >= mFastThreshold) states[C::FastAttack] += total;
                }
                break;
            case ITNaval:
                if (force("ITNaval must have IPIUnit plugin", TTNFriendNavalFixed, TTNHostileNavalFixed, 4.0f)) {
                    if (strengthType() == CSTNavalArmour) states[C::BattleShip] += cs[CSTNavalArmour];
                    states[C::Naval] += total;
                    states[C::AntiAir] += cs[CSTAir];
                }
                break;
            case ITControlpoint: combat(TTNControlPoint); break;
            case ITRadar: plain(TTNRadar); break;
            case ITAirfield:
                plain(TTNAirfield);
                // Only a naval airfield that can move is a carrier, and it counts as one whole
                // unit, whatever its strength.
                if (ownSide && naval && mobile != nullptr) states[C::Carrier] += 1.0f;
                break;
            case ITTransportation:
                if (ownSide && naval && mobile != nullptr) states[C::LCVP] += 1.0f;
                break;
            case ITArtillery:
                // The heat goes to the holder's node even for a record of no side, but the state
                // entry is left to those with a side.
                combat(friendly ? TTNFriendArtillery : TTNHostileArtillery);
                if (ownSide) states[C::Artillery] += total;
                break;
            case ITEditors: plain(TTNEditors); break;
            // Adds no heat of its own, only the strength to the side's entry; a soldier's heat
            // comes from the other kinds the record has.
            case ITSoldier:
                if (ownSide) states[C::Infantery] += total;
                break;
            default: break;
        }
    }
    // The record keeps the rise it caused at the top of the tree: from 12 to 15 gives 3. The value
    // depends on what was in the square before it, so the order of visits can matter.
    information.setTemperature(tree.getTemperature(TTNTop) - before);
}

SAIMapRenderInfo* SAIMapRenderUtil::createRenderInfo(const SAIMap& /*map*/, int /*renderType*/) {
    zarn::printStub("render stuff", "AIStrategicMap/SAIMapRenderUtil", __LINE__);
    return nullptr;
}

}  // namespace vosk::qv::ai
