// A side's commander driven by the input: update slices with any budget the console could give
// (0, negative, not a number, huge), game and real time that move by the input's steps, bots of
// any id and side that come, die and go, areas made during a pass (linked to the areas beside
// them) that gather, order, retain and let go bots, strategies (null among them), resets and the
// queries. The commander must stay at a state of its cycle, keep records only for
// ids of its table and only of the bots it commands, and end a cycle within a bounded number of
// calls whatever the budget.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/SAI.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "AI/StrategicKnowledge.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"

namespace ai = vosk::qv::ai;

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    float anyFloat() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

bool knownState(int state) { return state == 18 || (state >= 0 && state <= 14 && state != 4); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream* quiet = new std::ostringstream;
    vosk::zarn::setChannelStream(quiet);
    quiet->str("");
    Input in{data, size};
    korrin_test::strategic::StrategicKnowledge world;
    world.settings.setMaxNBots(8);
    world.settings.setNBehaviours(4);
    world.settings.setNVehiclesTypes(2);
    ai::BotBehaviourManager behaviours;
    const char* names[] = {"Idle", "MoveTo", "Avoid", "Fire"};
    for (int id = 0; id < 4; ++id) behaviours.setBehaviourName(id, names[id]);
    ai::AIStrategicObjectManager areas;
    ai::Strategy first("First"), second("Second");
    ai::Strategy* strategies[] = {nullptr, &first, &second};
    vosk::zarn::ManualClock mapClock;
    std::vector<ai::Bot*> bots;
    {
        ai::SAI commander(1, 4, 4, vosk::zarn::Vec2(0, 0), vosk::zarn::Vec2(400, 400));
        commander.getMutableStrategicMap()->setClock(mapClock);
        world.commanders.sai[0] = &commander;
        for (int steps = 0; in.size > 0 && steps < 256; ++steps) {
            const uint8_t op = in.byte();
            switch (op % 9) {
                case 0:
                case 1: {
                    world.clock.now += float(in.byte()) / 30.0f;
                    world.clock.perRead = (op & 0x10) != 0 ? 1e-6 : 0.0;
                    if ((op & 0x20) != 0) mapClock.advanceMilliseconds(in.byte());
                    commander.update(op % 9 == 0 ? in.anyFloat() : 0.0f);
                    break;
                }
                case 2: {
                    const uint8_t id = in.byte(), side = in.byte();
                    // Bit 6 gives the bot a unit of side 1 somewhere on the world, so that the records place it:
                    // of a known vehicle type or not, moving or not, flying or not, of some strategic strength.
                    unsigned int equipment = ai::kNoInformation;
                    if ((side & 0x40) != 0) {
                        const uint8_t k = in.byte();
                        korrin_test::strategic::UnitKind kind;
                        kind.equipmentType = k % 3;
                        kind.mobile = (k & 4) != 0;
                        kind.types = (k & 8) != 0 ? 1u << ai::ITAir : 0u;
                        kind.strategic = {(k >> 4) & 3, k >> 6};
                        equipment =
                            world.unit(1, kind, vosk::zarn::Pos3(float(in.byte()) * 1.5f, 0, 50))->getInformation(1);
                    }
                    auto& bot = world.bot(unsigned(id % 12), side % 3, equipment);
                    bot.dead = (side & 0x80) != 0;
                    bots.push_back(&bot);
                    commander.addBot(&bot);
                    break;
                }
                case 3:
                    if (!bots.empty()) commander.removeBot(bots[in.byte() % bots.size()]);
                    break;
                case 4:
                    if (!bots.empty()) {
                        auto* bot = static_cast<korrin_test::strategic::StrategicBot*>(bots[in.byte() % bots.size()]);
                        bot->dead = !bot->dead;
                        // The reports of the bot manager and the teleport plan, and the bookings of the areas.
                        const int id = int(bot->getBotId());
                        switch (in.byte() % 7) {
                            case 0: commander.setBotIsDead(id); break;
                            case 1: commander.setBotIsAlive(id); break;
                            case 2: commander.setBotHasChangedEquipment(id); break;
                            case 3: commander.registerTeleporter(id); break;
                            case 4:
                                if (ai::SAI::BotInfo* record = commander.getBotInfo(id))
                                    record->assign(in.byte() % 2 == 0, &commander);
                                break;
                            case 5:
                                if (ai::AIStrategicArea* area = areas.getStrategicArea(in.byte() % 6)) {
                                    const uint8_t how = in.byte();
                                    area->setAttack((how & 0x10) != 0, 1);
                                    switch (how % 4) {
                                        case 0: area->collectResources(1); break;
                                        case 1: area->collectAdditionalResources(how >> 5, 1); break;
                                        case 2: area->releaseSurplus(1); break;
                                        default: area->retainBot(1, id); break;
                                    }
                                }
                                break;
                            default:
                                if (ai::AIStrategicObject* at =
                                        areas.getStrategicObject(commander.getBotCurrentPos(id))) {
                                    const bool attack = in.byte() % 2 == 0;
                                    auto it = at->getAvailableBots(attack, 1).begin();
                                    if (it != at->getAvailableBots(attack, 1).end())
                                        commander.assignBot(it, in.byte() % 6, *it, attack);
                                }
                                if (ai::AIStrategicObject* target = areas.getStrategicObject(in.byte() % 6)) {
                                    auto it = target->getAssignedUnits(1).begin();
                                    commander.releaseUnitFromObject(target->getId(), it, 1);
                                }
                                break;
                        }
                    }
                    break;
                case 5: {
                    const uint8_t id = in.byte();
                    if (ai::AIStrategicArea* area = areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>(
                            "A" + std::to_string(id % 6), id % 6, vosk::zarn::Pos3(float(id), 0, 50), 30.0f, 1.0f))) {
                        area->setStatus(1, ai::StatusMap::Status(in.byte() % 4));
                        for (int beside : {id % 6 - 1, id % 6 + 1})
                            if (ai::AIStrategicArea* other = areas.getStrategicArea(beside)) {
                                area->addNeighbour(other), other->addNeighbouringObject(area);
                                other->addNeighbour(area), area->addNeighbouringObject(other);
                            }
                    }
                    break;
                }
                case 6: commander.addStrategy(strategies[in.byte() % 3]); break;
                case 7: commander.reset(); break;
                default:
                    commander.getStrategyHeat(in.byte());
                    commander.listStrategies();
                    commander.renderStats();
                    break;
            }
            if (!knownState(commander.getUpdateState())) abort();
            for (int id = -1; id <= 12; ++id) {
                const ai::SAI::BotInfo* record = commander.getBotInfo(id);
                if (record == nullptr) continue;
                if (size_t(id) >= commander.getBotTableSize()) abort();
                const std::vector<ai::Bot*>& commanded = commander.getBots();
                if (std::find(commanded.begin(), commanded.end(), record->m_bot) == commanded.end()) abort();
                // Free and assigned exclude each other; a bot in neither stands nowhere.
                if (commander.isBotFree(id) && commander.isBotAssigned(id)) abort();
                if (!commander.isBotFree(id) && !commander.isBotAssigned(id) && record->m_currentlyOrderedSquare != -1)
                    abort();
            }
        }
        // Whatever came before, a budget of 0 with real time passing ends the cycle in bounded calls.
        world.clock.perRead = 1e-6;
        world.clock.now += 100.0f;
        commander.update(0.0f);
        int calls = 0;
        while (commander.getUpdateState() != 18) {
            commander.update(0.0f);
            if (++calls > 2000) abort();
        }
        world.commanders.sai[0] = nullptr;
    }
    return 0;
}
