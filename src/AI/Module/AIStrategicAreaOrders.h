#pragma once
// How a strategic area gathers the bots its side's commander gives it, sends each along its chain
// of areas (over the ground, through the air, or to a beach for landing craft), re-orders a bot
// that stands inside it and lets its weakest bot go when it has far too many: the AI module's
// side of the area (AIStrategicEntity/IStrategicAreaOrders.h), which a commander installs.
#include "AIStrategicEntity/AIStrategicArea.h"
#include "AIStrategicEntity/IStrategicAreaOrders.h"

namespace vosk::qv::ai {

class StrategicAreaOrders final : public IStrategicAreaOrders {
public:
    // Installs the one ordering of the program as the areas' (again: no change).
    static void install();

    bool collectResources(AIStrategicArea& area, int side) override;
    int collectAdditionalResources(AIStrategicArea& area, int count, int side) override;
    bool releaseSurplus(AIStrategicArea& area, int side) override;
    bool retainBot(AIStrategicArea& area, int side, int botId) override;
    void orderBot(AIStrategicArea& area, int side, const Route& route, int botId) override;
    void orderAirBot(AIStrategicArea& area, int side, const Route& route, int botId) override;
    void orderNormalBot(AIStrategicArea& area, int side, const Route& route, int botId) override;
    void orderFixedBot(AIStrategicArea& area, int side, const Route& route, int botId) override;

private:
    // The walk both collections share: books available bots of the reachable areas, nearest
    // first, and orders each (`always`, or when it was last ordered elsewhere). It stops once
    // `count` bots are booked (count >= 0) or, for a count below 0, once the wanted strength is
    // met, which `met` tells. How many were booked.
    int bookBots(AIStrategicArea& area, int side, int count, bool always, bool& met);
};

}  // namespace vosk::qv::ai
