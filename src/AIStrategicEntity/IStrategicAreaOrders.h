#pragma once
// The face through which a strategic area books its side's bots, orders them along its chains of
// areas, re-orders a bot inside it and lets its surplus go. The ordering hands the bots waypoint
// lists, which the bots' main part defines above the libraries that read areas, so it is the AI
// module's (`StrategicAreaOrders`, AI/Module/AIStrategicAreaOrders.cpp); every commander the AI
// module makes installs it. While none is installed no area books or orders anything.
#include <list>

namespace vosk::qv::ai {

class AIStrategicArea;
class AIStrategicObject;

class IStrategicAreaOrders {
public:
    virtual ~IStrategicAreaOrders() = default;

    // From the area where the bot stands to the ordering area, both included; the empty route
    // re-orders a bot inside the area.
    using Route = std::list<AIStrategicObject*>;

    // The operations of the same names of AIStrategicArea, for the area.
    virtual bool collectResources(AIStrategicArea& area, int side) = 0;
    virtual int collectAdditionalResources(AIStrategicArea& area, int count, int side) = 0;
    virtual bool releaseSurplus(AIStrategicArea& area, int side) = 0;
    virtual bool retainBot(AIStrategicArea& area, int side, int botId) = 0;
    virtual void orderBot(AIStrategicArea& area, int side, const Route& route, int botId) = 0;
    virtual void orderAirBot(AIStrategicArea& area, int side, const Route& route, int botId) = 0;
    virtual void orderNormalBot(AIStrategicArea& area, int side, const Route& route, int botId) = 0;
    virtual void orderFixedBot(AIStrategicArea& area, int side, const Route& route, int botId) = 0;

    // The ordering in use; it keeps no state and lives as long as the program.
    inline static IStrategicAreaOrders* instance = nullptr;
};

}  // namespace vosk::qv::ai
