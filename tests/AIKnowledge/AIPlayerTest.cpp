// A bot's seat at the controls on a real game player record: the input it encodes into the player's
// action buffer, what it reads of the record, and the players it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "../AI/BotWorld.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/Player.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "../AI/Armoury.h"

namespace ai = vosk::qv::ai;
using vosk::zarn::io::PlayerInput;

namespace {

// The players' one encoder's line.
const std::string kClipLine = "\nSTREAM_DEBUG: float value out of range, value clipped(-16, 16) ";

// One tick of input as the plan interpreter gives it: (input, value) pairs whose mask bit is set,
// and values written without their bit.
PlayerInput inputOf(const std::vector<std::pair<int, float>>& set,
                    const std::vector<std::pair<int, float>>& unset = {}) {
    PlayerInput input;
    for (const auto& [id, value] : set) input.set(id, value);
    for (const auto& [id, value] : unset) input.mValues[id] = value;
    return input;
}

TEST(AIPlayerInput, EachTickBecomesOneActionAsAClientsInputDoes) {
    const std::vector<uint16_t> centred(6, 2047);
    struct Case {
        const char* what;
        PlayerInput input;
        std::vector<uint16_t> axes;
        uint32_t buttons, second;
        std::string lines;
    } cases[] = {
        {"no mask bits", PlayerInput(), centred, 0, 0, ""},
        {"axes -16, 0, 8, 16",
         inputOf({{0, -16}, {1, 0}, {2, 8}, {3, 16}}),
         {0, 2047, 3071, 4095, 2047, 2047},
         0,
         0,
         ""},
        {"40 is clipped with a line", inputOf({{5, 40}}), {2047, 2047, 2047, 2047, 2047, 4095}, 0, 0, kClipLine + "40"},
        {"0.5 presses nothing, 0.51 presses", inputOf({{8, 0.5f}, {9, 0.51f}}), centred, 1u << 1, 0, ""},
        {"inputs 8, 23, 33", inputOf({{8, 1}, {23, 1}, {33, 1}}), centred, 1u | 1u << 15 | 1u << 25, 0, ""},
        {"values without their bit", inputOf({}, {{0, 12}, {8, 1}, {33, 1}}), centred, 0, 0, ""},
        {"inputs not carried", inputOf({{6, 1}, {7, 1}, {34, 1}, {47, 1}, {49, 1}, {51, 1}}), centred, 0, 0, ""},
        {"input 48: bit 8 of the second word", inputOf({{48, 1}}), centred, 0, 1u << 8,
         "\nSTREAM_ERROR: playeraction, input out of range, only supports 32:buttons at the momemnt. bit:40"},
    };
    korrin_test::BotPlayer player(4);
    ai::AIPlayer seat(static_cast<vosk::qv::QVPlayer*>(&player));
    vosk::qv::ActionBuffer& buffer = *player.getActionBuffer();
    for (const Case& c : cases) {
        korrin_test::AssertCapture capture;
        const size_t before = buffer.getActions().size();
        seat.addInput(&c.input);
        ASSERT_EQ(buffer.getActions().size(), before + 1) << c.what;
        const vosk::qv::PlayerAction& action = buffer.getActions().back().action;
        EXPECT_EQ(std::vector<uint16_t>(action.axes, action.axes + 6), c.axes) << c.what;
        EXPECT_EQ(action.buttons, c.buttons) << c.what;
        EXPECT_EQ(action.buttonsHigh, c.second) << c.what;
        EXPECT_EQ(action.tick, 0) << c.what << ": the index is the buffer's";
        EXPECT_EQ(capture.output(), c.lines) << c.what;
    }
}

TEST(AIPlayerRecord, ItReadsTheRecordAndRefusesWhatIsNoGameRecord) {
    korrin_test::AssertCapture capture;
    korrin_test::SoldierWorld world;
    korrin_test::BotPlayer player(7);
    ai::AIPlayer seat(static_cast<vosk::zarn::world::IPlayer*>(&player));
    EXPECT_EQ(seat.getQVPlayer(), &player);
    EXPECT_EQ(seat.getPlayer(), static_cast<vosk::zarn::world::IPlayer*>(&player));
    EXPECT_EQ(seat.getId(), 7);

    // Nothing yet: no soldier, vehicle or position, no camera (the shared identity).
    EXPECT_EQ(seat.getSoldier(), nullptr);
    EXPECT_EQ(seat.getCurrentVehicle(), nullptr);
    EXPECT_EQ(seat.getPlayerControlObjectId(), 0);
    EXPECT_EQ(&seat.getCameraTransformation(), ai::AIPlayer::identityMatrix);
    EXPECT_EQ(seat.getCameraTransformation(), vosk::zarn::Mat4::getIdentity());
    // On foot in a soldier: the soldier's AI component both ways.
    world.standIn(player, 1, vosk::zarn::Pos3(1, 0, 2));
    ASSERT_NE(player.getDefaultVehicle()->getAIObject(), nullptr);
    EXPECT_EQ(seat.getSoldier(), player.getDefaultVehicle()->getAIObject());
    EXPECT_EQ(seat.getCurrentVehicle(), seat.getSoldier());
    EXPECT_EQ(seat.getSide(), 1);

    // A team change clears the chosen spawn group.
    seat.setSpawnGroup(3);
    EXPECT_EQ(seat.getSpawnGroup(), 3);
    seat.setSide(1);
    EXPECT_EQ(seat.getSpawnGroup(), 3) << "the same team";
    seat.setSide(2);
    EXPECT_EQ(seat.getSide(), 2);
    EXPECT_EQ(seat.getSpawnGroup(), 0);

    // Shots by the weapon's object template: 0 until fired.
    korrin_test::Armoury armoury;
    ai::Weapon* rifle = armoury.weapon(korrin_test::Arm{});
    EXPECT_EQ(seat.getNumShotsFired(rifle), 0);
    const uint32_t id = rifle->getObject()->getTemplate()->getId();
    player.addBulletsFired(id);
    player.addBulletsFired(id);
    EXPECT_EQ(seat.getNumShotsFired(rifle), 2);
    EXPECT_EQ(seat.getNumShotsFired(nullptr), 0);

    // Without a game server, leaving the game does nothing.
    seat.removePlayerFromGame();
    EXPECT_EQ(seat.getQVPlayer(), &player);
    EXPECT_EQ(capture.expressions(), "");

    // Refusals: null by either constructor, an engine player that is no game record.
    vosk::zarn::world::Player plain;
    ai::AIPlayer none(static_cast<vosk::qv::QVPlayer*>(nullptr));
    ai::AIPlayer noneEither(static_cast<vosk::zarn::world::IPlayer*>(nullptr));
    ai::AIPlayer foreign(&plain);
    EXPECT_EQ(foreign.getPlayer(), nullptr);
    seat.setPlayer(&plain);
    EXPECT_EQ(seat.getQVPlayer(), &player) << "a refused player leaves the one bound";
    seat.setPlayer(nullptr);
    EXPECT_EQ(seat.getPlayer(), nullptr);
    EXPECT_EQ(
        capture.expressions(),
        "m_player|NULL Player not accepted!;"
        "m_player|NULL Player not accepted!;"
        "player->getClassID() == world::CID_QVPlayer|Tried to lod agains a player that does not support QVPlayer.;"
        "player == __null || player->getClassID() == world::CID_QVPlayer|Tried to lod agains a player that does "
        "not support QVPlayer.;");
    for (const korrin_test::Report& r : capture.get()) EXPECT_EQ(r.path, "AIKnowledge/AIPlayer");
}

}  // namespace
