// The AI module's ordering of the strategic areas' bots.
#include "AI/Module/AIStrategicAreaOrders.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <new>
#include <sstream>
#include <string>
#include <utility>

#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AI/Module/SAI.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

// Passed as the file in the assertion reports below, while the line beside it comes from __LINE__
// and so counts in this file.
constexpr const char* kAreaOrdersPath = "AIStrategicEntity/AIStrategicArea";
// A ground waypoint lies this far above the ground, an aircraft's this far above an area's centre.
constexpr float kGroundWaypointHeight = 25.0f;
constexpr float kAirWaypointHeight = 75.0f;
// Upper limit for the radius of an aircraft's waypoints: an area of radius 100 gives 40, one of
// radius 25 keeps 25.
constexpr float kAirMaxRadius = 40.0f;
// Random points are drawn in 80 % of an area's extent, and tried this often for a vehicle.
constexpr float kRandomSpread = 0.8f;
constexpr int kValidPointTries = 20;

// Null while the AI's main object does not exist. bookBots() then books nothing and
// releaseSurplus() lets nothing go.
ISAI* commanderOfSide(int side) { return IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr; }
// A negative id is turned away before the cast, which would make a huge unsigned number of it: -1
// would become 4294967295.
Bot* botOfId(int botId) {
    return IBotManager::instance != nullptr && botId >= 0 ? IBotManager::instance->getBotFromId(unsigned(botId))
                                                          : nullptr;
}
// The bot's current equipment as its side knows it; null without a bot or a record.
Information* equipmentOf(const Bot* bot) {
    return bot != nullptr ? informationOf(bot->getCurrentEquipment()) : nullptr;
}
const IPIUnit* unitPlugInOf(const Information* info) {
    return info != nullptr ? static_cast<const IPIUnit*>(info->getPlugIn(IPTUnit)) : nullptr;
}
// The y of a flat point is the second ground axis, not a height. Without an environment the ground
// counts as 0, so waypoints still get their fixed clearance.
float groundHeightAt(const zarn::Vec2& p) {
    return IAIEnvironment::instance != nullptr ? IAIEnvironment::instance->getHeight(p.x, p.y) : 0.0f;
}
std::string pointText(const zarn::Vec2& p) {
    std::ostringstream out;
    out << p.x << "/" << p.y;
    return out.str();
}
// Type 0 is the sole ground for the static_cast, which checks nothing at run time. Another class
// that reported type 0 would be read as an area here.
const AIStrategicArea* asStrategicArea(const AIStrategicObject* object) {
    return object != nullptr && object->getType() == 0 ? static_cast<const AIStrategicArea*>(object) : nullptr;
}

// A new list handed to the bot; after a failed allocation the bot keeps the list it had.
template <class List, class... Args>
void handWaypoints(Bot& bot, Args&&... args) {
    // The bot is handed a raw pointer and nothing here deletes the list afterwards, so each call
    // must make a fresh one and never share it between bots.
    List* list = new (std::nothrow) List(std::forward<Args>(args)...);
    if (list == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    bot.setWaypoints(list);
}

// What the kinds of order read of the bot. A value of a plug-in the information lacks reads as
// reach 0 (no physical plug-in), vehicle type -1 (no unit plug-in) and search map 0 (no mobile
// plug-in).
struct OrderedUnit {
    // The plug-ins are read once, at construction, and bot and information are held by reference,
    // so this is meant to live no longer than the giving of one order. A physical radius of 3
    // gives a reach of 6.
    OrderedUnit(Bot& b, Information& i) : bot(b), info(i) {
        if (const auto* physical = static_cast<const IPIPhysical*>(info.getPlugIn(IPTPhysical)))
            reach = 2.0f * physical->getRadius();
        if (const auto* mobile = static_cast<const IPIMobile*>(info.getPlugIn(IPTMobile)))
            vehicle = mobile->getVehicleNumber();
        if (const IPIUnit* unit = unitPlugInOf(&info)) vehicleType = unit->getEquipmentType();
    }
    // A landing-zone user of the area, for the unit's type; a unit without a type never is.
    bool landsIn(const AIStrategicObject* object) const {
        const AIStrategicArea* area = asStrategicArea(object);
        return area != nullptr && vehicleType >= 0 && area->isLandingZoneUser(vehicleType);
    }
    Bot& bot;
    Information& info;
    float reach = 0.0f;
    int vehicle = 0;
    int vehicleType = -1;
};

// A random point of the object for the side; outside it (an area only can tell) is reported and
// the point used all the same.
zarn::Vec2 randomPointIn(const AIStrategicObject& object, int side, const char* expression) {
    zarn::Vec2 point;
    object.randomizePos(side, kRandomSpread, point);
    const AIStrategicArea* area = asStrategicArea(&object);
    if (area != nullptr && !area->isInside(point))
        reportAIAssertion(kAreaOrdersPath, __LINE__, expression, pointText(point).c_str());
    return point;
}
constexpr const char* kInsideThis = "this->isInside(randomizedPos)";
constexpr const char* kInsideElement = "static_cast<AIStrategicArea*>(*chainIter)->isInside(randomizedPos)";

// The flat y becomes the third coordinate and the height goes in the middle: point (100, 40) over
// ground at 12 gives (100, 37, 40). The id tags the waypoint with the area it counts for.
AreaPoint groundWaypoint(const zarn::Vec2& p, int areaId) {
    return AreaPoint(zarn::Pos3(p.x, groundHeightAt(p) + kGroundWaypointHeight, p.y), areaId);
}

// The one ordering of the program: it keeps no state.
StrategicAreaOrders theOrders;

}  // namespace

// Sets the interface's shared pointer to a static object, so no one has to free it and it stays
// valid for the rest of the run.
void StrategicAreaOrders::install() { IStrategicAreaOrders::instance = &theOrders; }

// ---- Gathering and letting go ----------------------------------------------------------------

int StrategicAreaOrders::bookBots(AIStrategicArea& area, int side, int count, bool always, bool& met) {
    const size_t s = AIStrategicArea::slot(side);
    met = false;
    ISAI* sai = commanderOfSide(side);
    // Without a commander nothing can be assigned. The result, 0 with `met` false, is the same as
    // when no suitable bot was found.
    if (sai == nullptr) return 0;
    area.validateDistances(side);
    const bool attack = area.m_attack[s];
    int booked = 0;
    for (const AreaDistanceInfo& entry : area.m_distances[s]) {
        AIStrategicObject* object = entry.area;
        if (object == nullptr) continue;
        AIStrategicObject::BotSet& bots = object->getAvailableBots(attack, side);
        // The loop header does not advance. Each path that passes a bot over does ++it itself, and
        // after a booking the walk goes on from wherever `it` was left by the booking. A new
        // `continue` without an advance would loop forever.
        for (auto it = bots.begin(); it != bots.end();) {
            const int botId = *it;
            const Information* info = equipmentOf(botOfId(botId));
            const IPIUnit* unit = UnitPredicate::isUnit(info) ? unitPlugInOf(info) : nullptr;
            // Stays -1 for a bot that is no unit or when there are no settings; the range test
            // below then passes the bot over.
            const int group = unit != nullptr && IAISettings::instance != nullptr
                                  ? IAISettings::instance->getVehicleGroup(unit->getEquipmentType())
                                  : -1;
            // The range tests come first because a shift by 32 or more is undefined and the group
            // also indexes m_routes. Group 3 tests bit value 8, so a mask of 10 (8 + 2) lets
            // groups 1 and 3 through.
            const bool inMask = group >= 0 && group < 32 && size_t(group) < area.m_routes[s].size() &&
                                (entry.groupMask & int(1u << uint32_t(group))) != 0;
            if (unit == nullptr || !inMask) {
                ++it;
                continue;
            }
            const AIStrategicArea::RouteMap& routes = area.m_routes[s][size_t(group)];
            const auto route = routes.find(object);
            // A set bit in the mask promises a route for that group. If none is stored, there is
            // no chain to send the bot along, so this is reported and the bot stays available.
            if (route == routes.end()) {
                reportAIAssertion(kAreaOrdersPath, __LINE__, "routesIter != m_routes[side - 1][group].end()",
                                  ("Ouch, that's not good: " + std::to_string(object->getId())).c_str());
                ++it;
                continue;
            }
            // Booking comes before the order, so a bot whose booking is refused is neither ordered
            // nor counted.
            if (!object->bookBot(attack, side, it)) {
                ++it;
                continue;
            }
            // Spares a bot already on its way here a fresh order, unless the caller insists. The
            // last ordered position is asked before assignBot() tells the commander of the new
            // assignment.
            if (always || sai->getBotLastOrderedPos(botId) != area.getId()) orderBot(area, side, route->second, botId);
            // Strength index 0 is read for an attack, 1 otherwise. The sum is cut to a whole
            // number after each bot: 10 plus 2.7 gives 12, and a second 2.7 gives 14, not 15.
            area.m_assignedStrength[s] =
                int(float(area.m_assignedStrength[s]) + unit->getStrategicStrength(attack ? 0 : 1));
            sai->assignBot(it, area.getId(), botId, attack);
            ++booked;
            // A count of 0 or more selects the test by number, a negative one the test by
            // strength. With 10 wanted and 8 assigned, a bot of strength 3.5 brings the sum to 11
            // and ends the walk.
            if (count >= 0 ? booked >= count : area.m_assignedStrength[s] >= area.m_wantedStrength[s]) {
                met = true;
                return booked;
            }
        }
    }
    return booked;
}

// The answer is whether the wanted strength is reached, not whether a bot was found. Bots booked
// on the way stay booked and ordered even when it is false.
bool StrategicAreaOrders::collectResources(AIStrategicArea& area, int side) {
    const size_t s = AIStrategicArea::slot(side);
    if (area.m_assignedStrength[s] >= area.m_wantedStrength[s]) return true;
    bool met = false;
    bookBots(area, side, -1, false, met);
    return met;
}

// The count is raised to at least 0 because a negative one would switch bookBots() to its strength
// test. Each bot booked is ordered anew, even if it was last sent here.
int StrategicAreaOrders::collectAdditionalResources(AIStrategicArea& area, int count, int side) {
    bool met = false;
    return bookBots(area, side, std::max(count, 0), true, met);
}

// True means that the assigned strength reaches the wanted one, whether or not a bot was let go;
// false means that it falls short.
bool StrategicAreaOrders::releaseSurplus(AIStrategicArea& area, int side) {
    const size_t s = AIStrategicArea::slot(side);
    if (area.m_assignedStrength[s] < area.m_wantedStrength[s]) return false;
    const bool attack = area.m_attack[s];
    AIStrategicObject::BotSet& assigned = area.m_assignedUnits[s];
    // Starting values that let the first unit become the candidate, present or not, so long as its
    // strength is below this bound.
    int lowest = 1000000000;
    bool lowestPresent = true;
    AIStrategicObject::BotIterator candidate = assigned.end();
    for (auto it = assigned.begin(); it != assigned.end();) {
        Bot* bot = botOfId(*it);
        // An id whose bot no longer exists is dropped from the set on the way; erase() gives the
        // next position, so this path must not advance again.
        if (bot == nullptr) {
            it = assigned.erase(it);
            continue;
        }
        const Information* info = equipmentOf(bot);
        if (UnitPredicate::isUnit(info)) {
            const bool present = area.isPresentUnit(*it, side);
            const float strength = unitPlugInOf(info)->getStrategicStrength(attack ? 0 : 1);
            // A bot still on its way is preferred over any that has arrived; among equals in this
            // the weaker wins. Present 2, absent 5, absent 4, present 1 ends with the absent 4:
            // the 5 displaces the 2, the 4 displaces the 5, and the last is not considered.
            if ((!present || lowestPresent) && (strength < float(lowest) || (!present && lowestPresent))) {
                // The fraction is cut off, so after a 4.7 is stored as 4 a later 4.5 of the same
                // presence does not replace it.
                lowest = int(strength);
                lowestPresent = present;
                candidate = it;
            }
        }
        ++it;
    }
    // A side that wants nothing here has no measure of surplus: nothing goes.
    const int wanted = area.m_wantedStrength[s];
    ISAI* sai = commanderOfSide(side);
    // Has to come before the division by `wanted` and before the candidate is dereferenced. The
    // answer is still true, since the strength is sufficient.
    if (candidate == assigned.end() || wanted == 0 || sai == nullptr) return true;
    const int surplus = area.m_assignedStrength[s] - lowest;
    // Both numbers are whole, so the quotient is too, and the test is passed from 2 upwards:
    // without the candidate the side must still have twice what it wants. With 10 wanted and a
    // weakest bot of 4, 23 assigned gives 19 / 10 = 1 and the bot stays; 25 gives 21 / 10 = 2 and
    // it goes.
    const int q = surplus / wanted;
    if (float(q) >= 1.1f) {
        area.m_assignedStrength[s] = surplus;
        // Reads the candidate before the release, because the iterator may no longer be usable
        // once the commander has taken the bot away.
        zarn::streamDebug() << area.getId() << " " << area.m_name << " dropped Bot : " << *candidate << " @ "
                            << (IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f);
        sai->releaseUnitFromObject(area.getId(), candidate, side);
    }
    return true;
}

bool StrategicAreaOrders::retainBot(AIStrategicArea& area, int side, int botId) {
    // The report does not end the call: an absent bot is ordered into the area like a present one,
    // provided it is a mobile unit.
    if (!area.isPresentUnit(botId, side))
        reportAIAssertion(
            kAreaOrdersPath, __LINE__, "presentIter != m_presentUnits[side -1].end()",
            ("Bot " + std::to_string(botId) + " is not present in " + std::to_string(area.getId())).c_str());
    const Information* info = equipmentOf(botOfId(botId));
    if (info == nullptr || !info->isMobile() || !info->isUnit()) return false;
    // An empty route means the area itself as the goal, so the bot gets a new point inside it.
    orderBot(area, side, Route(), botId);
    return true;
}

// ---- Orders ----------------------------------------------------------------------------------

void StrategicAreaOrders::orderBot(AIStrategicArea& area, int side, const Route& route, int botId) {
    // The missing unit plug-in is only reported; a bot with information is still given an order.
    const Information* info = equipmentOf(botOfId(botId));
    if (info == nullptr || !info->isUnit())
        reportAIAssertion(kAreaOrdersPath, __LINE__, "info->isUnit()",
                          (std::to_string(botId) + " bot has no unit plugin.").c_str());
    // A bot whose information is gone gets no list.
    if (info == nullptr) return;
    // Mobility is asked first, so something of the air type that cannot move is treated as fixed.
    if (!info->isMobile())
        orderFixedBot(area, side, route, botId);
    else if (info->isOfType(ITAir))
        orderAirBot(area, side, route, botId);
    else
        orderNormalBot(area, side, route, botId);
}

void StrategicAreaOrders::orderAirBot(AIStrategicArea& area, int side, const Route& route, int botId) {
    Bot* bot = botOfId(botId);
    if (bot == nullptr || equipmentOf(bot) == nullptr) return;
    std::list<zarn::Pos3> waypoints;
    // Aircraft fly over the centre itself and not a random point, with no test for a valid
    // position. Ground at 12 under the centre gives an altitude of 87.
    const auto over = [&](const AIStrategicObject* object) {
        const zarn::Pos2 centre = object->getPosition(side);
        waypoints.emplace_back(centre.x, groundHeightAt(centre) + kAirWaypointHeight, centre.y);
    };
    // With two or more elements the first is left out: a chain A, B, C gives waypoints over B and
    // C. A chain of one has nothing to leave out, so its single element is the goal.
    if (route.empty())
        over(&area);
    else if (route.size() == 1)
        over(route.front());
    else
        for (auto it = std::next(route.begin()); it != route.end(); ++it) over(*it);
    const float radius = std::min(area.m_radius[AIStrategicArea::slot(side)], kAirMaxRadius);
    handWaypoints<WPAltitudeMoveTo>(*bot, radius, 120.0f, 50.0f, 2u, waypoints);
}

void StrategicAreaOrders::orderNormalBot(AIStrategicArea& area, int side, const Route& route, int botId) {
    Bot* bot = botOfId(botId);
    Information* info = equipmentOf(bot);
    if (bot == nullptr || info == nullptr) return;
    // Reported only; the unit goes on with a reach of 0, which makes its arrival radius smaller.
    if (!info->isPhysical()) reportAIAssertion(kAreaOrdersPath, __LINE__, "info->isPhysical()", "");
    const OrderedUnit unit(*bot, *info);
    BotMain* botMain = dynamic_cast<BotMain*>(bot);
    const zarn::Pos3 position = info->getPosition();

    // A point of `target` the unit's vehicle may stand on, else `fallback`'s order position for it.
    const auto validPoint = [&](const AIStrategicObject& target, const AIStrategicObject& fallback,
                                const char* expression) {
        const IAIPathfinding* paths = IAIPathfinding::getInstance();
        // Without pathfinding the first point is taken untested. Otherwise up to twenty points are
        // tested, and the one drawn after the last failure is discarded for the fallback's order
        // position.
        zarn::Vec2 point = randomPointIn(target, side, expression);
        if (paths == nullptr) return point;
        for (int i = 0; i < kValidPointTries; ++i) {
            if (paths->isValidPosition(unit.vehicle, zarn::Pos2(point))) return point;
            point = randomPointIn(target, side, expression);
        }
        const AIStrategicArea* fallbackArea = asStrategicArea(&fallback);
        const zarn::Pos2 order =
            fallbackArea != nullptr ? fallbackArea->getOrderPos(unit.vehicle, side) : fallback.getPosition(side);
        point = zarn::Vec2(order.x, order.y);
        // The order position is used even if the vehicle cannot stand there; the report is all
        // that follows.
        if (!paths->isValidPosition(unit.vehicle, order)) {
            std::ostringstream text;
            text << "Area: " << area.m_name << " v " << unit.vehicle << " e " << unit.vehicleType << " "
                 << info->getObjectTypeName() << " @ " << pointText(point);
            reportAIAssertion(kAreaOrdersPath, __LINE__,
                              "IAIPathfinding::getInstance()->isValidPosition(vehicle, randomizedPos)",
                              text.str().c_str());
        }
        return point;
    };
    const auto landingLine = [&](const AIStrategicObject& where) {
        const AIStrategicArea* named = asStrategicArea(&where);
        zarn::streamDebug() << "Landing in " << where.getId() << "  "
                            << (named != nullptr ? named->getName() : std::string()) << " v " << unit.vehicle << " e "
                            << unit.vehicleType << " " << info->getObjectTypeName();
    };
    // Only a landing-zone user, which is an area, is asked.
    const auto closestZone = [&](const AIStrategicObject& where) {
        return asStrategicArea(&where)->getClosestLandingZone(position);
    };

    std::list<AreaPoint> waypoints;
    // Stands when no waypoint has been added yet, as when the first element of a longer chain is
    // already a landing zone for the unit.
    float radius = 1.0f;
    if (route.empty()) {
        // For a landing craft the beach order replaces the waypoints altogether, hence the return
        // before the common hand-over at the end.
        if (unit.landsIn(&area)) {
            handWaypoints<WPBeachLanding>(*bot, closestZone(area), unit.reach, unit.vehicle, botMain);
            landingLine(area);
            return;
        }
        waypoints.push_back(groundWaypoint(validPoint(area, area, kInsideThis), area.getId()));
        // A quarter of the area's radius plus the unit's reach: an area of 40 and a unit of radius
        // 3 give 10 + 6 = 16.
        radius = area.m_radius[AIStrategicArea::slot(side)] * 0.25f + unit.reach;
    } else if (route.size() == 1) {
        const AIStrategicObject& only = *route.front();
        if (unit.landsIn(&only)) {
            handWaypoints<WPBeachLanding>(*bot, closestZone(only), unit.reach, unit.vehicle, botMain);
            landingLine(area);
            return;
        }
        // The point lies in the chain's single element, but the waypoint bears the id of the area
        // that gave the order.
        waypoints.push_back(groundWaypoint(validPoint(only, only, kInsideElement), area.getId()));
        radius = only.getRadius(side) * 0.25f + unit.reach;
    } else {
        for (auto it = route.begin(); it != route.end(); ++it) {
            const AIStrategicObject& element = **it;
            // Asked before the first element is skipped, so a landing there counts too. The list
            // then holds only what came before: if C of A, B, C is the landing zone, the craft
            // gets B as waypoint with B's radius, and then C's beach.
            if (unit.landsIn(&element)) {
                landingLine(element);
                handWaypoints<WPMoveToBeachLanding>(*bot, closestZone(element), radius, unit.vehicle, 3, waypoints,
                                                    botMain);
                return;
            }
            if (it == route.begin()) continue;
            // The point is sought in this element, yet the fallback is the order position of the
            // ordering area, so twenty failures in a middle element put its waypoint at the final
            // goal.
            waypoints.push_back(groundWaypoint(validPoint(element, area, kInsideElement), element.getId()));
            // Overwritten on each pass, so the one radius handed over with the list is that of the
            // last element.
            radius = element.getRadius(side) * 0.25f + unit.reach;
        }
    }
    handWaypoints<WPMoveTo>(*bot, radius, 2u, waypoints);
}

// Follows the same three cases as orderNormalBot(), but takes random points without asking the
// pathfinding, knows no landings and adds no reach to the radius.
void StrategicAreaOrders::orderFixedBot(AIStrategicArea& area, int side, const Route& route, int botId) {
    Bot* bot = botOfId(botId);
    if (bot == nullptr || equipmentOf(bot) == nullptr) return;
    std::list<AreaPoint> waypoints;
    float radius = 1.0f;
    if (route.empty()) {
        waypoints.push_back(groundWaypoint(randomPointIn(area, side, kInsideThis), area.getId()));
        radius = area.m_radius[AIStrategicArea::slot(side)] * 0.25f;
    } else if (route.size() == 1) {
        waypoints.push_back(groundWaypoint(randomPointIn(*route.front(), side, kInsideElement), area.getId()));
        radius = route.front()->getRadius(side) * 0.25f;
    } else {
        // The first element is skipped as for the other kinds: A, B, C gives points in B and C,
        // each with its own area's id, and a quarter of C's radius for the whole list.
        for (auto it = std::next(route.begin()); it != route.end(); ++it) {
            waypoints.push_back(groundWaypoint(randomPointIn(**it, side, kInsideElement), (*it)->getId()));
            radius = (*it)->getRadius(side) * 0.25f;
        }
    }
    handWaypoints<WPMoveTo>(*bot, radius, 2u, waypoints);
}

}  // namespace vosk::qv::ai
