// Choosing where to sit and getting there: the rating of a place (a vehicle, a seat, the bot's own
// soldier), the change behaviour that weighs every place near the bot, and the plans that take
// the bot to the chosen one. Real AI objects and records on stand-in world objects with real
// armour; the environment, the path maps and the radio answer what each case sets.
#include <gtest/gtest.h>

#include "AIBot/ChangeVehicleWorld.h"

namespace change_vehicle_test {

// ---- rating a place ------------------------------------------------------------------------------

TEST_F(Change, AnOccupiedPlaceToGetIntoScoresNothingAndOnlyDrivenVehiclesMoveASeat) {
    Thing& jeep = place(Kind{});
    Thing& seat = place(Kind{.maxSpeed = -1.0f, .secondary = true});
    Thing& fixed = place(Kind{.maxSpeed = -1.0f});
    // Nothing to fire at and no fire strength: what counts is the top speed, times the move share.
    EXPECT_FLOAT_EQ(rate(jeep), 40.0f);
    EXPECT_FLOAT_EQ(rate(seat), 0.0f) << "a seat of a vehicle nobody drives does not move";
    EXPECT_FLOAT_EQ(rate(fixed), 0.0f) << "no mobile capability";
    jeep.occupied = true;
    EXPECT_FLOAT_EQ(rate(seat), 40.0f) << "the driven vehicle moves its seat";
    EXPECT_FLOAT_EQ(rate(jeep), 0.0f) << "occupied";
    EXPECT_FLOAT_EQ(rate(jeep, false), 40.0f) << "the bot's own place";
    // A bot drives the jeep: the seat moves less while the commander sends it elsewhere.
    Changer driver(new ai::AIPlayer(), 1);
    drivers.driver = &driver;
    drivers.vehicle = jeep.mAIObjectComp;
    EXPECT_FLOAT_EQ(rate(seat), 40.0f) << "no commander's orders for either";
    commander.setBotPositions(0, 1, 1);
    EXPECT_FLOAT_EQ(rate(seat), 25.0f) << "ordered elsewhere than the driver";
    commander.setBotPositions(int(driver.getBotId()), 1, 2);
    EXPECT_FLOAT_EQ(rate(seat), 40.0f) << "both to the same place";
    drivers.driver = nullptr;
    EXPECT_EQ(capture.expressions(), "");
}

// The strategic map rewrites the temperature of an occupied vehicle (its share of its square's
// heat). A place to get into counts the temperature its record has; the vehicle or seat the bot
// sits in counts its basic temperature, the one it had empty when the bot chose it; the bot's own
// soldier counts the temperature it has.
TEST_F(Change, TheBotsOwnVehicleCountsTheHeatItHadEmptyAndEveryOtherPlaceTheHeatItHas) {
    Thing& jeep = place(Kind{.heat = 20.0f});
    Thing& seat = place(Kind{.heat = 5.0f, .maxSpeed = -1.0f, .secondary = true});
    record(jeep)->setTemperature(0.5f);
    record(seat)->setTemperature(0.25f);
    record(things.front())->setTemperature(3.0f);
    const struct {
        Thing* place;
        bool enter;
        float rating;  // the move worth (top speed x 4; none for a seat of a vehicle nobody drives) + heat
        const char* what;
    } cases[] = {
        {&jeep, true, 40.5f, "a vehicle to get into"},        {&jeep, false, 60.0f, "the vehicle the bot drives"},
        {&seat, true, 0.25f, "a seat to get into"},           {&seat, false, 5.0f, "the seat the bot sits in"},
        {&things.front(), false, 27.0f, "the bot's soldier"},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(rate(*c.place, c.enter), c.rating) << c.what;
}

// Damage weighs a place to get into heat and all: its worth and its temperature are scaled by the
// S curve of its health (1 - S of its damage, the bail-out's measure). A vehicle whose health is
// down to its armour's critical level (it burns) is a wreck, worth nothing to get into, and so are
// its seats; without a critical level, one whose damage weighs more than its health on that curve
// (below half its health) is. The vehicle the bot sits in scales its worth only and keeps its
// empty heat whole (what it has lost since the bot got in is the bail-out's to weigh), and so does
// the bot's soldier its temperature.
TEST_F(Change, ADamagedPlaceToGetIntoWeighsItsHeatByItsHealthAsItsWorthAndAWreckIsNoPlace) {
    Thing& jeep = place(Kind{.heat = 20.0f});
    Thing& seat = place(Kind{.heat = 5.0f, .maxSpeed = -1.0f, .secondary = true});
    auto* hurt = new vosk::zarn::world::Armor(levels);
    hurt->setMaxHitPoints(100.0f);
    jeep.armour = hurt;
    things.front().armour = hurt;
    record(things.front())->setTemperature(3.0f);
    for (const float critical : {0.0f, 30.0f}) {
        for (const float health : {1.0f, 0.55f, 0.5f, 0.45f, 0.31f, 0.3f, 0.1f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << "critical at " << critical << ", health " << health);
            hurt->setCriticalDamage(critical);
            hurt->setHitPoints(100.0f * health);
            const float s = ai::SCurve::calculate(health);
            const bool wreck = critical > 0.0f ? health <= 0.3f : health < 0.5f;
            EXPECT_EQ(ai::isWreckToABot(record(jeep), kSide), wreck);
            EXPECT_EQ(ai::isWreckToABot(record(seat), kSide), wreck) << "a seat of the jeep";
            EXPECT_FALSE(ai::isWreckToABot(record(things.front()), kSide)) << "the bot's soldier is no vehicle";
            // The jeep's move worth is its top speed x 4, 40; the soldier's 24. The seat has no move
            // worth (nobody drives the jeep): its heat, weighed by the jeep's health.
            EXPECT_FLOAT_EQ(rate(jeep), wreck ? 0.0f : s * (40.0f + 20.0f)) << "a vehicle to get into";
            EXPECT_FLOAT_EQ(rate(seat), wreck ? 0.0f : s * 5.0f) << "a seat to get into";
            EXPECT_FLOAT_EQ(rate(jeep, false), s * 40.0f + 20.0f) << "the vehicle the bot drives";
            EXPECT_FLOAT_EQ(rate(things.front(), false), s * 24.0f + 3.0f) << "the bot's soldier";
        }
    }
    jeep.armour = full;
    things.front().armour = full;
    hurt->release();
}

TEST_F(Change, APlaceAHumanJustLeftOrAskedForRegainsItsWorthOverFifteenSeconds) {
    Thing& jeep = place(Kind{});
    auto* unit =
        dynamic_cast<ai::AIObjectUnit*>(static_cast<ai::AIObject*>(jeep.mAIObjectComp)->getPlugIn(ai::AOKUnit));
    ASSERT_NE(unit, nullptr);
    const struct {
        float leftAgo, share;
    } cases[] = {{3.0f, 0.20001f}, {0.0f, 0.0f}, {14.9f, 14.9f * 0.06667f}, {15.0f, 1.0f}, {1000.0f, 1.0f}};
    for (const auto& c : cases) {
        unit->setLastPlayerPossesionTime(clock.now - c.leftAgo);
        EXPECT_FLOAT_EQ(rate(jeep), 40.0f * c.share) << c.leftAgo;
    }
    // Another side's vehicle is not held back.
    Thing& theirs = place(Kind{}, Pos3(0.0f, 0.0f, 0.0f), kEnemy);
    dynamic_cast<ai::AIObjectUnit*>(static_cast<ai::AIObject*>(theirs.mAIObjectComp)->getPlugIn(ai::AOKUnit))
        ->setLastPlayerPossesionTime(clock.now);
    EXPECT_FLOAT_EQ(rate(theirs), 40.0f);

    // A player's request: the place asked for is held back; once 15 s old the request is gone,
    // whatever place is rated.
    unit->setLastPlayerPossesionTime(-1000.0f);
    bot->requested = handle(jeep);
    bot->requestTime = clock.now - 6.0f;
    EXPECT_FLOAT_EQ(rate(jeep), 40.0f * 6.0f * 0.06667f);
    EXPECT_EQ(bot->requested, handle(jeep));
    bot->requestTime = clock.now - 15.0f;
    EXPECT_FLOAT_EQ(rate(theirs), 40.0f);
    EXPECT_EQ(bot->requested, ai::kNoInformation);
    EXPECT_FLOAT_EQ(bot->requestTime, -1000.0f);
}

TEST_F(Change, FirePowerCountsTheOccupiedPositionsOfTheGroupAgainstTheEnemyThatIsThere) {
    // A jeep of strength 3 with a gunner's seat of strength 2; fire share 1, no move share.
    Thing& jeep = place(Kind{.strength = 3.0f, .armed = true});
    Thing& gunner = place(Kind{.maxSpeed = -1.0f, .strength = 2.0f, .secondary = true});
    auto fire = [&](Thing& t, bool enter) { return rate(t, enter, 0.85f, 0.0f); };  // fire x (0.85 + 0.15)
    EXPECT_FLOAT_EQ(fire(jeep, true), 0.5f * 9.0f) << "no enemy type present: half the largest square";
    gunner.occupied = true;
    EXPECT_FLOAT_EQ(fire(jeep, true), 0.5f * 3.8f * 3.8f) << "an occupied seat adds 0.4 of its strength";
    jeep.occupied = true;
    EXPECT_FLOAT_EQ(fire(gunner, true), 0.0f) << "occupied";
    gunner.occupied = false;
    EXPECT_FLOAT_EQ(fire(gunner, true), 0.5f * 3.2f * 3.2f) << "the seat's own and 0.4 of the driven jeep's";
    // The enemy fields infantry with a strength of 4 against it.
    environment.types[ai::CSTInfantry] = 1.0f;
    environment.strengths[ai::CSTInfantry] = 4.0f;
    EXPECT_FLOAT_EQ(fire(gunner, true), 3.2f * 3.2f - 4.0f);
    // The bot's own place counts itself; the same place as one to get into counts none of its own.
    jeep.occupied = false;
    bot->setCurrentEquipment(handle(jeep));
    EXPECT_FLOAT_EQ(fire(jeep, false), 9.0f - 4.0f);
    EXPECT_FLOAT_EQ(fire(jeep, true), 0.0f) << "nothing of its own against a type that is there";
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Change, AFixedGunIsWorthWhatItCanTurnTowards) {
    // A gun that turns 45 degrees either way, strength 3, with a spotted enemy behind it to one side
    // (straight behind counts as the yaw of straight ahead).
    Thing& gun = place(Kind{.maxSpeed = -1.0f, .strength = 3.0f, .armed = true, .yawLimit = kPi / 4.0f});
    Thing& enemy = place(Kind{}, Pos3(5.0f, 0.0f, -20.0f), kEnemy);
    ai::Bot::SpottedObject seen(handle(enemy));
    bot->spotted.push_back(&seen);
    auto fire = [&] { return rate(gun, true, 0.85f, 0.0f); };
    EXPECT_FLOAT_EQ(fire(), 0.0f) << "cannot turn to any spotted enemy";
    enemy.setAbsolutePosition(Pos3(5.0f, 0.0f, 20.0f));
    ai::informationOf(handle(enemy))->setTime(clock.now + 1.0f);  // seen where it went
    EXPECT_FLOAT_EQ(fire(), 4.5f) << "can turn to it";
    bot->spotted.clear();
    EXPECT_FLOAT_EQ(fire(), 4.5f) << "nothing spotted, nothing in range, no order";
    // Ordered to an area whose unowned neighbour lies ahead of the gun.
    auto* ordered = areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>(7, Pos3(0.0f, 0.0f, 0.0f), 10.0f));
    auto* ahead = areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>(8, Pos3(0.0f, 0.0f, 100.0f), 10.0f));
    ordered->addNeighbour(ahead);
    commander.setBotPositions(0, 7, 7);
    EXPECT_FLOAT_EQ(fire(), 5.0f);
    ahead->setStatus(kSide, ai::StatusMap::Owned);
    EXPECT_FLOAT_EQ(fire(), 4.5f) << "its side owns it";
    ahead->setStatus(kSide, ai::StatusMap::Hostile);
    environment.inRange.push_back(handle(enemy));
    EXPECT_FLOAT_EQ(fire(), 4.5f) << "an enemy within range decides for the ordinary scoring";
}

// ---- the behaviour ------------------------------------------------------------------------------

TEST_F(Behaviour, SharesRadioDriversAndDistances) {
    const struct {
        float move, fire, fireShare, moveShare;
    } shares[] = {{0, 0, 0.5f, 0.5f}, {2, 6, 0.75f, 0.25f}, {2, 0, 0, 1}, {-1, 3, 1, 0}};
    for (const auto& c : shares) {
        bot->move = c.move;
        bot->fire = c.fire;
        float f = -1, m = -1;
        ai::BBChange::shares(bot.get(), f, m);
        EXPECT_FLOAT_EQ(f, c.fireShare);
        EXPECT_FLOAT_EQ(m, c.moveShare);
    }
    radio.getIn = 0.5f;
    radio.bailOut = 0.2f;
    Thing& jeep = place(Kind{});
    EXPECT_FLOAT_EQ(ai::BBChange::getRadioStrength(record(jeep), bot.get()), 1.2f);
    EXPECT_FLOAT_EQ(ai::BBChange::getRadioStrength(current(), bot.get()), 1.0f) << "a soldier";

    Thing& plane = place(Kind{.types = 1 << ai::ITAir});
    Thing& boat = place(Kind{.types = 1 << ai::ITNaval});
    Thing& crate = place(Kind{.maxSpeed = -1.0f});
    EXPECT_FLOAT_EQ(ai::BBChange::modifyForDriver(record(jeep), false), 0.77f);
    EXPECT_FLOAT_EQ(ai::BBChange::modifyForDriver(record(plane), false), 0.5f);
    EXPECT_FLOAT_EQ(ai::BBChange::modifyForDriver(record(boat), false), 1.0f);
    EXPECT_FLOAT_EQ(ai::BBChange::modifyForDriver(record(crate), false), 1.0f);
    jeep.occupied = true;
    EXPECT_FLOAT_EQ(ai::BBChange::modifyForDriver(record(jeep), false), 1.0f);
    EXPECT_FLOAT_EQ(ai::BBChange::modifyForDriver(record(jeep), true), 0.77f);

    const struct { float distance, factor; } distances[] = {{0, 1}, {35, 1}, {50, 0.5f}, {60, 0.06f}};
    for (const auto& c : distances)
        EXPECT_NEAR(ai::BBChange::distanceFactor(c.distance * c.distance, 50.0f), c.factor, 1e-5f) << c.distance;
}

TEST_F(Behaviour, ABotOnFootChoosesTheJeepNearItAndKeepsItWhileItIsFreeWholeAndPrepared) {
    Thing& jeep = place(Kind{}, Pos3(0.0f, 0.0f, 10.0f));
    environment.hardware = {handle(jeep)};
    bot->lastChange = clock.now - 20.0f;
    bot->move = 1.0f;
    const float urgency = change->calculateUrgency(bot.get(), true, 1.0f);
    // The soldier scores 24 (1.25 x: 30), the jeep 40.
    EXPECT_FLOAT_EQ(urgency, ai::DecleiningSlopeCurve::calculate(0.5f * 40.0f / 30.0f) * 4.0f);
    EXPECT_EQ(change->getObject(0), handle(jeep));
    EXPECT_TRUE(change->hasChangedTarget(bot.get()));
    EXPECT_TRUE(generator->isInitiated(bot.get()));
    EXPECT_EQ(generator->getTarget(bot.get()), handle(jeep));
    EXPECT_FALSE(generator->getSameVehicle(bot.get()));
    // Changed vehicle 2 s ago: a fifth of that.
    bot->lastChange = clock.now - 2.0f;
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), true, 1.0f), 0.2f * urgency);
    EXPECT_FALSE(change->hasChangedTarget(bot.get()));
    // A player asks for the bot's place: 6.
    bot->requested = soldier;
    bot->requestTime = clock.now - 1.0f;
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), true, 1.0f), 6.0f);

    // The cheap update keeps the target while it is free and prepared.
    capture.get();
    const float kept = change->getUrgency(bot.get());
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), false, 1.0f), kept);
    EXPECT_NE(capture.output().find("No calculation is done - Keep old target: "), std::string::npos);
    jeep.occupied = true;
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), false, 1.0f), 0.0f);
    EXPECT_NE(capture.output().find("No Old Target Found"), std::string::npos);
    EXPECT_FALSE(generator->isInitiated(bot.get()));
    // Nor once the jeep, chosen whole, has become a wreck (below half its health).
    jeep.occupied = false;
    EXPECT_GT(change->calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    ASSERT_TRUE(generator->isInitiated(bot.get()));
    auto* damaged = new vosk::zarn::world::Armor(levels);
    damaged->setMaxHitPoints(100.0f);
    damaged->setHitPoints(40.0f);
    jeep.armour = damaged;
    const size_t told = capture.output().size();
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), false, 1.0f), 0.0f);
    EXPECT_NE(capture.output().find("No Old Target Found", told), std::string::npos);
    EXPECT_FALSE(generator->isInitiated(bot.get()));
    jeep.armour = full;
    damaged->release();

    // With nothing better than the soldier the target stays, the urgency is 0.
    environment.hardware.clear();
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_EQ(change->getObject(0), handle(jeep));
}

// A hurt soldier (at half health it rates its feet 12, 1.25 x: 15) takes a whole jeep beside it (60)
// and one at half its health (30), but no wreck of one: not one at 45 % of its health, though it
// would rate some 23, nor one at 30 % that its side's map has made hot (its temperature 200: it
// would rate some 32), nor one at a tenth (60 x S(0.1): about 1).
TEST_F(Behaviour, AHurtBotOnFootTakesAWholeJeepAndLeavesAWreckAlone) {
    Thing& jeep = place(Kind{.heat = 20.0f}, Pos3(0.0f, 0.0f, 10.0f));
    auto* wreck = new vosk::zarn::world::Armor(levels);
    wreck->setMaxHitPoints(100.0f);
    auto* hurt = new vosk::zarn::world::Armor(levels);
    hurt->setMaxHitPoints(100.0f);
    hurt->setHitPoints(50.0f);
    things.front().armour = hurt;
    environment.hardware = {handle(jeep)};
    bot->lastChange = clock.now - 20.0f;
    bot->move = 1.0f;
    const struct {
        float health, heat;
        bool taken;
    } cases[] = {{1.0f, 20.0f, true},   {0.5f, 20.0f, true},  {0.45f, 20.0f, false},
                 {0.3f, 200.0f, false}, {0.1f, 20.0f, false}, {0.0f, 20.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        wreck->setHitPoints(100.0f * c.health);
        jeep.armour = wreck;
        record(jeep)->setTemperature(c.heat);
        change->reset(bot.get());
        const float urgency = change->calculateUrgency(bot.get(), true, 1.0f);
        EXPECT_EQ(change->getObject(0) == handle(jeep), c.taken);
        EXPECT_EQ(urgency > 0.0f, c.taken);
    }
    jeep.armour = full;
    things.front().armour = full;
    wreck->release();
    hurt->release();
}

TEST_F(Behaviour, ReachNeedsAPathTestOnlyBeyondTwelveUnits) {
    for (const float z : {12.0f, 12.5f}) {
        SCOPED_TRACE(z);
        Thing& jeep = place(Kind{}, Pos3(0.0f, 0.0f, z));
        maps.forbidden = {{0, 0, int(z)}};  // the soldier's map holds no path to it
        environment.hardware = {handle(jeep)};
        maps.tests = 0;
        change->calculateUrgency(bot.get(), true, 1.0f);
        EXPECT_EQ(change->getObject(0) == handle(jeep), z == 12.0f);
        EXPECT_EQ(maps.tests, z == 12.0f ? 2 : 3) << "the soldier's place, the jeep's own, and beyond 12 the way";
        change->reset(bot.get());
    }
}

TEST_F(Behaviour, ABotInAVehicleBailsOutOnATieAndNeverOffAScaledDeck) {
    // Move share 1: the jeep is worth 16 to its driver, 1.25 x 16 = 20, the soldier as much.
    static_cast<ai::AITemplateMobile*>(templates.front()->getPlugIn(ai::AOKMobile))->maxSpeed = 5.0f;
    Thing& jeep = place(Kind{.maxSpeed = 4.0f});
    bot->setCurrentEquipment(handle(jeep));
    bot->move = 1.0f;
    capture.get();
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), false, 1.0f), ai::DecleiningSlopeCurve::calculate(0.5f) * 4.0f);
    EXPECT_EQ(change->getObject(0), soldier);
    EXPECT_EQ(generator->getTarget(bot.get()), soldier);
    EXPECT_TRUE(change->hasChangedTarget(bot.get()));
    EXPECT_NE(capture.output().find("No calculation is done - Bail out: "), std::string::npos);
    // A faster jeep is kept: the old target (the soldier) is occupied by the bot itself.
    static_cast<ai::AITemplateMobile*>(templates.back()->getPlugIn(ai::AOKMobile))->maxSpeed = 4.5f;
    things.front().occupied = true;
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), false, 1.0f), 0.0f);
    EXPECT_NE(capture.output().find("No Old Target Found"), std::string::npos);
    things.front().occupied = false;

    // Standing on something scaled with the render: no bail-out, no change at all.
    Thing& deck = place(Kind{.types = 1 << ai::ITScaleRender, .maxSpeed = -1.0f});
    bot->below = {handle(deck)};
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(bot.get()));
    generator->forceInitiated(bot.get());
    EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), false, 1.0f), 0.0f);
    EXPECT_NE(capture.output().find("No Old Target Found"), std::string::npos);
    EXPECT_FALSE(generator->isInitiated(bot.get()));
}

TEST_F(Behaviour, BailingOutInTheFullEvaluationDoublesTheUrgency) {
    // A fixed gun worth nothing beside a soldier worth 30 (top speed 6, times 4, times 1.25 is not
    // given to the soldier: it is not the current place).
    Thing& gun = place(Kind{.maxSpeed = -1.0f, .armed = true});
    bot->setCurrentEquipment(handle(gun));
    bot->lastChange = clock.now - 20.0f;
    const float urgency = change->calculateUrgency(bot.get(), true, 1.0f);
    EXPECT_EQ(change->getObject(0), soldier);
    EXPECT_FLOAT_EQ(urgency, 2.0f * ai::DecleiningSlopeCurve::calculate(0.5f * 24.0f) * 4.0f);
}

// A bot keeps a vehicle it has just taken for 3 s whatever the vehicle is worth: neither the change
// (the soldier is worth more than the jeep at half health) nor the bail-out weighs leaving it, and
// the bail-out's urgency of an earlier stay does not count; after 3 s both do again. And for 30 s
// after it got out of a vehicle, that vehicle is no place for it to get into, while another still is.
TEST_F(Behaviour, ABotKeepsThePlaceItHasJustTakenAndLeavesTheVehicleItHasJustLeftAlone) {
    Thing& jeep = place(Kind{.maxSpeed = 4.0f});  // worth 16 whole, 8 at half health; the soldier 24
    auto* hurt = new vosk::zarn::world::Armor(levels);
    hurt->setMaxHitPoints(100.0f);
    hurt->setHitPoints(50.0f);
    jeep.armour = hurt;
    auto* plans = new ai::BBPBailOut(6);
    ai::BBBailOut bail(6, 0, plans, nullptr, nullptr);
    bot->setCurrentEquipment(handle(jeep));
    bot->move = 1.0f;
    // An earlier stay, long in: both would take it out.
    bot->lastChange = clock.now - 20.0f;
    EXPECT_FLOAT_EQ(bail.calculateUrgency(bot.get(), true, 1.0f), 1.5f);
    EXPECT_GT(change->calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_EQ(change->getObject(0), soldier);
    for (const float inFor : {0.5f, 2.9f}) {
        SCOPED_TRACE(inFor);
        bot->lastChange = clock.now - inFor;
        for (const bool full : {false, true}) {
            generator->forceInitiated(bot.get());
            EXPECT_FLOAT_EQ(change->calculateUrgency(bot.get(), full, 1.0f), 0.0f) << full;
            EXPECT_FALSE(generator->isInitiated(bot.get())) << full;
            EXPECT_FLOAT_EQ(bail.calculateUrgency(bot.get(), full, 1.0f), 0.0f) << full;
        }
    }
    bot->lastChange = clock.now - 3.1f;
    EXPECT_FLOAT_EQ(bail.calculateUrgency(bot.get(), true, 1.0f), 1.5f);
    EXPECT_GT(change->calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_EQ(change->getObject(0), soldier);
    jeep.armour = full;
    hurt->release();

    // On foot (worth 30), beside the jeep it got out of (worth 160) and another 30 m off (80).
    bot->setCurrentEquipment(soldier);
    bot->lastChange = clock.now - 20.0f;
    Thing& other = place(Kind{.maxSpeed = 20.0f}, Pos3(0.0f, 0.0f, 30.0f));
    static_cast<ai::AITemplateMobile*>(templates[1]->getPlugIn(ai::AOKMobile))->maxSpeed = 40.0f;
    environment.hardware = {handle(jeep), handle(other)};
    bot->left = handle(jeep);
    for (const float outFor : {10.0f, 29.9f, 30.1f}) {
        SCOPED_TRACE(outFor);
        bot->leftAt = clock.now - outFor;
        EXPECT_GT(change->calculateUrgency(bot.get(), true, 1.0f), 0.0f);
        EXPECT_EQ(change->getObject(0), outFor < 30.0f ? handle(other) : handle(jeep));
    }
}

TEST_F(Behaviour, AnAircraftWithSomethingOnItsRunwayIsPassedOverButNotItsSeat) {
    // Shares 0.5 each: the soldier is worth 12 (15 as the current place), the plane 100 and its
    // gunner's seat of strength 20 a fire value of 0.65 x 200, halved as the plane has no pilot.
    Thing& plane = place(Kind{.types = 1 << ai::ITAir, .maxSpeed = 50.0f}, Pos3(0.0f, 0.0f, 20.0f));
    Thing& seat =
        place(Kind{.maxSpeed = -1.0f, .strength = 20.0f, .secondary = true, .armed = true}, Pos3(0.0f, 0.0f, 20.0f));
    Thing& truck = place(Kind{.types = 1 << ai::ITGround | 1 << ai::ITMobile}, Pos3(0.0f, 0.0f, 40.0f));
    Thing& boat = place(Kind{.types = 1 << ai::ITNaval | 1 << ai::ITMobile}, Pos3(0.0f, 0.0f, 40.0f));
    environment.hardware = {handle(plane)};
    environment.onRunway = {handle(boat)};
    change->calculateUrgency(bot.get(), true, 1.0f);
    EXPECT_EQ(change->getObject(0), handle(plane)) << "a boat does not block it";
    EXPECT_EQ(main.drawn, std::vector<unsigned int>{handle(plane)});
    EXPECT_NE(capture.output().find("AircraftLength:"), std::string::npos);
    environment.onRunway = {handle(boat), handle(truck)};
    change->calculateUrgency(bot.get(), true, 1.0f);
    EXPECT_EQ(change->getObject(0), handle(seat)) << "the truck blocks the plane, not its seat";
}

// ---- the plans ----------------------------------------------------------------------------------

// The plan as a line: each statement by its kind, with its children.
std::string describe(ai::BAPStatement* s) {
    std::ostringstream out;
    if (auto* wrapper = dynamic_cast<ai::BAPIWChange*>(s)) {
        out << "Change(" << wrapper->getTarget() << ")[" << describe(wrapper->getStatement()) << "]";
    } else if (auto* combiner = dynamic_cast<ai::BAPCombiner*>(s)) {
        out << (dynamic_cast<ai::BAPCombinerSerial*>(s) != nullptr ? "Serial" : "Parallel")
            << (combiner->getWaitForAll() ? "" : "-") << "[";
        const char* comma = "";
        for (ai::BAPStatement* child : combiner->getStatements()) {
            out << comma << describe(child);
            comma = ",";
        }
        out << "]";
    } else if (auto* trigger = dynamic_cast<ai::BAPATrigger*>(s)) {
        out << "Trigger(" << int(trigger->getButton()) << ",0x" << std::hex << trigger->getControls() << ")";
    } else if (auto* move = dynamic_cast<ai::BAPAMoveToObjectFinding*>(s)) {
        out << "FollowObject(" << move->getMinDistance() << ")";
    } else if (dynamic_cast<ai::BAPAMoveToFinding*>(s) != nullptr) {
        out << "MoveTo";
    } else if (dynamic_cast<ai::BAPICChangeVehicle*>(s) != nullptr) {
        out << "Target";
    } else if (auto* lock = dynamic_cast<ai::BAPICTurnLock*>(s)) {
        (void)lock;
        out << "Lock";
    } else if (dynamic_cast<ai::BAPAUpdateVehicle*>(s) != nullptr) {
        out << "Update";
    } else if (dynamic_cast<ai::BAPFlowCWait*>(s) != nullptr) {
        out << "Wait";
    } else {
        out << "?" << s->getId();
    }
    return out.str();
}

TEST_F(Behaviour, ThePlanTakesTheBotFromWhereItIsToItsTarget) {
    Thing& near = place(Kind{}, Pos3(0.0f, 0.0f, 12.0f));
    Thing& far = place(Kind{}, Pos3(0.0f, 0.0f, 13.0f));
    Thing& tank = place(Kind{}, Pos3(30.0f, 0.0f, 0.0f));
    Thing& gun = place(Kind{.maxSpeed = -1.0f});
    Thing& seat = place(Kind{.maxSpeed = -1.0f, .secondary = true, .selectKey = 15});
    Thing& badSeat = place(Kind{.maxSpeed = -1.0f, .secondary = true, .selectKey = 60});
    Thing& seatOfOther = place(Kind{.maxSpeed = -1.0f, .secondary = true}, Pos3(30.0f, 0.0f, 0.0f));
    const std::string n = std::to_string(handle(near)), f = std::to_string(handle(far));
    const struct {
        Thing* in;
        Thing* target;
        bool same;
        std::string plan;
    } cases[] = {
        {nullptr, &near, false, "Change(" + n + ")[Parallel[Target,Serial[Parallel-[Trigger(10,0x400)],Update]]]"},
        {nullptr, &far, false,
         "Change(" + f + ")[Parallel[Target,Serial[Parallel-[FollowObject(6.25),Trigger(10,0x400)],Update]]]"},
        {&gun, &near, false, "Change(" + n + ")[Parallel[Target,Trigger(10,0x400)]]"},
        {&gun, &seat, true, "Change(" + std::to_string(handle(seat)) + ")[Parallel[Target,Trigger(15,0x8000)]]"},
        {&far, &seatOfOther, false,
         "Change(" + std::to_string(handle(seatOfOther)) +
             ")[Parallel[Target,Serial[FollowObject(0.5),Lock,Trigger(10,0x400),Update,Lock]]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        bot->setCurrentEquipment(c.in != nullptr ? handle(*c.in) : soldier);
        generator->init(handle(*c.target), c.same, bot.get());
        ai::BotScript* plan = generator->createPlan(bot.get());
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(describe(static_cast<ai::BAPStatement*>(plan)), c.plan);
        EXPECT_EQ(plan->getOwner(), generator);
        plan->destroyByOwner(generator);
    }
    EXPECT_EQ(capture.expressions(), "");

    // From the tank 30 units from the seat, the move ends 25 units from it.
    bot->setCurrentEquipment(handle(tank));
    tank.setAbsolutePosition(Pos3(0.0f, 0.0f, 0.0f));
    generator->init(handle(seatOfOther), false, bot.get());
    ai::BotScript* drive = generator->createPlan(bot.get());
    ASSERT_NE(drive, nullptr);
    auto* parallel = static_cast<ai::BAPCombiner*>(static_cast<ai::BAPIWChange*>(drive)->getStatement());
    auto* serial = static_cast<ai::BAPCombiner*>(parallel->getStatements().back());
    auto* move = static_cast<ai::BAPAMoveToObjectFinding*>(serial->getStatements().front());
    auto* reached = dynamic_cast<ai::BAPConPosition*>(move->getBreakCondition());
    ASSERT_NE(reached, nullptr);
    EXPECT_FLOAT_EQ(reached->getRadiusSquared(), 625.0f);
    drive->destroyByOwner(generator);

    // A select key that names no input: no plan, one warning.
    bot->setCurrentEquipment(handle(gun));
    generator->init(handle(badSeat), true, bot.get());
    EXPECT_EQ(generator->createPlan(bot.get()), nullptr);
    EXPECT_NE(capture.output().find("Select key 60 of "), std::string::npos);
}

TEST_F(Behaviour, TheSameTargetKeepsThePlanAndANewOneReplacesItAfterTheControlsAreReleased) {
    Thing& near = place(Kind{}, Pos3(0.0f, 0.0f, 5.0f));
    Thing& other = place(Kind{}, Pos3(0.0f, 0.0f, 6.0f));
    generator->init(handle(near), false, bot.get());
    ai::BotScript* plan = generator->createPlan(bot.get());
    ASSERT_NE(plan, nullptr);
    bot->setPlan(plan);
    bot->invalidatePlan();  // a held plan counts, valid or not
    EXPECT_EQ(generator->createPlan(bot.get()), plan);
    EXPECT_EQ(bot->resets, 1);
    const int destroyed = ai::BAPStatement::destroys;
    generator->init(handle(other), false, bot.get());
    ai::BotScript* next = generator->createPlan(bot.get());
    ASSERT_NE(next, nullptr);
    EXPECT_GT(ai::BAPStatement::destroys, destroyed) << "the old plan is gone";
    EXPECT_EQ(bot->getPlan(), nullptr);
    EXPECT_EQ(bot->resets, 2);
    // The entry trigger presses within 12.375 units, not beyond.
    auto* serial = static_cast<ai::BAPCombiner*>(
        static_cast<ai::BAPCombiner*>(static_cast<ai::BAPIWChange*>(next)->getStatement())->getStatements().back());
    auto* walk = static_cast<ai::BAPCombiner*>(serial->getStatements().front());
    auto* enter = static_cast<ai::BAPATrigger*>(walk->getStatements().back());
    other.setAbsolutePosition(Pos3(0.0f, 0.0f, 12.375f));
    EXPECT_TRUE(enter->getStartCondition()->evaluate(bot.get()));
    other.setAbsolutePosition(Pos3(0.0f, 0.0f, 12.4f));
    EXPECT_FALSE(enter->getStartCondition()->evaluate(bot.get()));
    EXPECT_FALSE(enter->getAbortCondition()->evaluate(bot.get()));
    other.occupied = true;
    EXPECT_TRUE(enter->getAbortCondition()->evaluate(bot.get())) << "taken meanwhile: no press";
    next->destroyByOwner(generator);

    // Not prepared any more: no plan and the held one goes.
    generator->init(handle(near), false, bot.get());
    bot->setPlan(generator->createPlan(bot.get()));
    generator->unInit(bot.get());
    EXPECT_EQ(generator->createPlan(bot.get()), nullptr);
    EXPECT_EQ(bot->getPlan(), nullptr);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Behaviour, APlanForATargetOrABotThatIsNotKnownIsNone) {
    Thing& near = place(Kind{}, Pos3(0.0f, 0.0f, 5.0f));
    generator->init(near.mAIObjectComp->getInformation(kSide) + 1, false, bot.get());  // no record
    EXPECT_EQ(generator->createPlan(bot.get()), nullptr);
    EXPECT_EQ(capture.expressions(), "vehicleInfo|Vehicle information missing;");
    EXPECT_EQ(bot->resets, 1) << "the controls are released first";
    bot->setCurrentEquipment(ai::kNoInformation);
    generator->init(handle(near), false, bot.get());
    EXPECT_EQ(generator->createPlan(bot.get()), nullptr);
    EXPECT_EQ(capture.expressions(), "vehicleInfo|Vehicle information missing;botInfo|Bot information missing;");
}

// ---- leaving vehicles ----------------------------------------------------------------------------

TEST_F(Behaviour, ABotBailsOutAsItsVehicleIsDamaged) {
    auto* plans = new ai::BBPBailOut(6);
    ai::BBBailOut bail(6, 0, plans, nullptr, nullptr);
    Thing& jeep = place(Kind{});
    bot->setCurrentEquipment(handle(jeep));
    auto* hurt = new vosk::zarn::world::Armor(levels);
    hurt->setMaxHitPoints(100.0f);
    jeep.armour = hurt;
    const struct {
        float health;
        bool ordered;
        float urgency;
    } cases[] = {
        {1.0f, false, 0.0f},
        {0.0f, false, 2.0f},
        {0.5f, false, 1.5f},  // S(0.5) = 0.5, J(50) = 1.5
        {0.5f, true, 1.25f},  // the order factor 0.5 scales the J curve's input
        {0.9f, false, 1.0f + ai::SCurve::calculate(0.1f)},
    };
    bot->memory.setUrgencyFactor(0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        hurt->setHitPoints(100.0f * c.health);
        bot->ordered = c.ordered;
        plans->unInit(bot.get());
        EXPECT_FLOAT_EQ(bail.calculateUrgency(bot.get(), true, 0.8f), 0.8f * c.urgency);
        EXPECT_TRUE(plans->isInitiated(bot.get())) << "prepared whatever the urgency";
        hurt->setHitPoints(100.0f);
        EXPECT_FLOAT_EQ(bail.calculateUrgency(bot.get(), false, 0.8f), 0.8f * c.urgency) << "a cheap call keeps it";
    }
    EXPECT_TRUE(bail.hasChangedTarget(bot.get())) << "never written";
    EXPECT_EQ(bail.getObject(0), ai::kNoInformation);
    bot->setCurrentEquipment(ai::kNoInformation);
    EXPECT_FLOAT_EQ(bail.calculateUrgency(bot.get(), true, 0.8f), 0.0f);
    jeep.armour = full;
    hurt->release();
}

// The bail-out weighs the damage the bot's vehicle has taken since the bot got in (the health its
// record gave when the bot took it, which the bot main object keeps): a jeep taken at half health is
// kept as it is, or repaired, and left once hit again; one taken whole is weighed by all its damage.
TEST_F(Behaviour, ABotWeighsOnlyTheDamageItsVehicleHasTakenSinceItGotIn) {
    auto* plans = new ai::BBPBailOut(6);
    ai::BBBailOut bail(6, 0, plans, nullptr, nullptr);
    Thing& feet = things.front();
    Thing& jeep = place(Kind{});
    auto* hurt = new vosk::zarn::world::Armor(levels);
    hurt->setMaxHitPoints(100.0f);
    jeep.armour = hurt;
    const struct {
        float taken, now, urgency;
    } cases[] = {
        {1.0f, 0.5f, 1.5f},  // S(0.5) = 0.5, J(50) = 1.5
        {0.5f, 0.5f, 0.0f}, {0.5f, 0.6f, 0.0f}, {0.5f, 0.0f, 1.5f}, {0.8f, 0.7f, 1.0f + ai::SCurve::calculate(0.1f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taken << " to " << c.now);
        player.control(&feet);
        bot->updateBotVehicle(nullptr);
        hurt->setHitPoints(100.0f * c.taken);
        player.control(&jeep);
        ASSERT_TRUE(bot->updateBotVehicle(nullptr));
        ASSERT_EQ(bot->getCurrentEquipment(), handle(jeep));
        EXPECT_FLOAT_EQ(bot->getHealthWhenTaken(), c.taken);
        hurt->setHitPoints(100.0f * c.now);
        EXPECT_FLOAT_EQ(bail.calculateUrgency(bot.get(), true, 1.0f), c.urgency);
    }
    player.control(nullptr);
    jeep.armour = full;
    hurt->release();
}

TEST_F(Behaviour, TheBailOutPlanPressesUseOnceAndLeavesAnInvalidatedPlanToTheDecision) {
    ai::BBPBailOut plans(6);
    Thing& jeep = place(Kind{});
    bot->setCurrentEquipment(handle(jeep));
    // Not initiated: nothing, and the held plan goes.
    generator->init(handle(jeep), false, bot.get());
    bot->setPlan(generator->createPlan(bot.get()));
    bot->getPlan()->switchOwner(generator, &plans);  // the plan is the generator's during the call
    EXPECT_EQ(plans.createPlan(bot.get()), nullptr);
    EXPECT_EQ(bot->getPlan(), nullptr);
    // A foreign valid plan goes, the controls are released and the two steps are built.
    plans.init(bot.get());
    ai::BotScript* foreign = generator->createPlan(bot.get());
    foreign->switchOwner(generator, &plans);
    bot->setPlan(foreign);
    const int resets = bot->resets;
    ai::BotScript* plan = plans.createPlan(bot.get());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(describe(static_cast<ai::BAPStatement*>(plan)), "Serial[Trigger(10,0x400),Update]");
    EXPECT_EQ(bot->getPlan(), nullptr) << "the foreign plan was destroyed";
    EXPECT_EQ(bot->resets, resets + 1);
    // Its own valid plan comes back unchanged, the controls untouched.
    bot->setPlan(plan);
    EXPECT_EQ(plans.createPlan(bot.get()), plan);
    EXPECT_EQ(bot->resets, resets + 1);
    // An invalidated plan stays with the bot: a new plan is built beside it.
    bot->valid = false;
    ai::BotScript* next = plans.createPlan(bot.get());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, plan);
    EXPECT_EQ(bot->getPlan(), plan);
    next->destroyByOwner(&plans);
    plan->destroyByOwner(&plans);
    bot->setPlan(nullptr);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Behaviour, InVehiclePlansChangeSeatGetOutOrWaitToBeTeleported) {
    ai::BBPChangeLandingCraft craft(5);
    ai::BBPChangeTeleport teleport(5);
    Thing& boat = place(Kind{.types = 1 << ai::ITNaval});
    Thing& seat = place(Kind{.maxSpeed = -1.0f, .secondary = true, .selectKey = 15});
    bot->setCurrentEquipment(handle(boat));
    const std::string b = std::to_string(handle(boat)), s = std::to_string(handle(seat));
    const struct {
        ai::BBPChangeInVehicle* generator;
        Thing* target;
        bool same;
        std::string plan;
    } cases[] = {
        {&craft, &boat, false, "Change(" + b + ")[Parallel[Target,Trigger(10,0x400)]]"},
        {&craft, &seat, true, "Change(" + s + ")[Parallel[Target,Trigger(15,0x8000)]]"},
        {&teleport, &boat, false, "Change(" + b + ")[Parallel[Target,Wait]]"},
        {&teleport, &seat, true, "Change(" + s + ")[Parallel[Target,Trigger(15,0x8000)]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        c.generator->init(handle(*c.target), c.same, bot.get());
        ai::BotScript* plan = c.generator->createPlan(bot.get());
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(describe(static_cast<ai::BAPStatement*>(plan)), c.plan);
        bot->setPlan(plan);
        bot->valid = false;
        EXPECT_EQ(c.generator->createPlan(bot.get()), plan) << "the same target, even invalidated";
        bot->valid = true;
        plan->destroyByOwner(c.generator);
        bot->setPlan(nullptr);
    }
    // The teleport registers the bot at every build and names the bot's change target.
    EXPECT_EQ(commander.getTeleporters(), std::vector<int>{0});
    teleport.init(handle(boat), false, bot.get());
    ai::BotScript* again = teleport.createPlan(bot.get());
    EXPECT_EQ(commander.getTeleporters(), (std::vector<int>{0, 0}));
    EXPECT_EQ(bot->getChangeTarget(), handle(boat));
    // A new target rebuilds; without current equipment the old plan goes and there is none.
    bot->setPlan(again);
    teleport.init(handle(seat), true, bot.get());
    ai::BotScript* rebuilt = teleport.createPlan(bot.get());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(describe(static_cast<ai::BAPStatement*>(rebuilt)),
              "Change(" + s + ")[Parallel[Target,Trigger(15,0x8000)]]");
    bot->setPlan(rebuilt);
    bot->setCurrentEquipment(ai::kNoInformation);
    teleport.init(handle(boat), false, bot.get());
    EXPECT_EQ(teleport.createPlan(bot.get()), nullptr);
    EXPECT_EQ(bot->getPlan(), nullptr);
    EXPECT_EQ(capture.expressions(), "");
}

struct LandingCraft : Behaviour {
    LandingCraft() {
        craftPlans = new ai::BBPChangeLandingCraft(5);
        craft = std::make_unique<ai::BBChangeLandingCraft>(5, 0, craftPlans, nullptr, nullptr);
        teleportPlans = new ai::BBPChangeTeleport(5);
        teleport = std::make_unique<ai::BBChangeTeleport>(5, 0, teleportPlans, nullptr, nullptr);
        zones = ai::AILandingZoneManager::getInstance();
        zones->createLandingZone("Beach", vosk::zarn::Pos2(-10.0f, -10.0f), vosk::zarn::Pos2(10.0f, 10.0f),
                                 ai::LZUndefined);
    }
    ~LandingCraft() override { zones->reset(); }
    ai::BBPChangeLandingCraft* craftPlans;
    std::unique_ptr<ai::BBChangeLandingCraft> craft;
    ai::BBPChangeTeleport* teleportPlans;
    std::unique_ptr<ai::BBChangeTeleport> teleport;
    ai::AILandingZoneManager* zones;
};

TEST_F(LandingCraft, ALandedCraftIsLeftOnceAtRestAndACapsizedOneAtOnce) {
    // A boat on the beach (its origin on the ground), the bot at its helm.
    Thing& boat = place(Kind{.types = 1 << ai::ITNaval});
    bot->setCurrentEquipment(handle(boat));
    vosk::zarn::world::PhysicsNode motion;
    boat.mPhysicsNodeComp = &motion;
    // Its physics at rest where its own vehicle cannot float: it touches land.
    motion.setSleepiness(-1);
    maps.forbidden = {{1, 0, 0}};
    const struct {
        Vec3 speed;
        Pos3 at;
        Vec3 up;
        float urgency;
    } cases[] = {
        {Vec3(2.0f, 0.0f, 0.0f), Pos3(0, 0, 0), Vec3(0, 1, 0), 0.0f},           // still moving at 2.0
        {Vec3(1.9f, 0.0f, 0.0f), Pos3(0, 0, 0), Vec3(0, 1, 0), 4.0f},           // at rest where one can stand
        {Vec3(1.0f, 0.0f, 0.0f), Pos3(50, 0, 0), Vec3(0, 1, 0), 0.0f},          // outside the zone
        {Vec3(5.0f, 0.0f, 0.0f), Pos3(50, 0, 0), Vec3(0.8f, 0.6f, 0), 4.0f},    // tilted past 45 degrees
        {Vec3(5.0f, 0.0f, 0.0f), Pos3(50, 0, 0), Vec3(0.7f, 0.714f, 0), 0.0f},  // not quite
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.urgency);
        motion.setPositionalSpeed(c.speed);
        boat.setAbsolutePosition(c.at);
        boat.mTransform[4] = c.up.x, boat.mTransform[5] = c.up.y, boat.mTransform[6] = c.up.z;
        const int resets = bot->resets;
        EXPECT_FLOAT_EQ(craft->calculateUrgency(bot.get(), true, 1.0f), c.urgency);
        EXPECT_EQ(craftPlans->isInitiated(bot.get()), c.urgency > 0.0f);
        if (c.urgency > 0.0f) {
            EXPECT_EQ(craftPlans->getTarget(bot.get()), handle(boat));
            EXPECT_FALSE(craftPlans->getSameVehicle(bot.get()));
            EXPECT_EQ(bot->resets, resets + 1);
        }
        EXPECT_FLOAT_EQ(craft->calculateUrgency(bot.get(), false, 1.0f), 0.0f) << "a cheap call always clears";
        EXPECT_FALSE(craftPlans->isInitiated(bot.get()));
    }
    // Where the soldier cannot stand the bots stay aboard.
    boat.setAbsolutePosition(Pos3(0, 0, 0));
    boat.mTransform[4] = 0, boat.mTransform[5] = 1, boat.mTransform[6] = 0;
    motion.setPositionalSpeed(Vec3(0, 0, 0));
    maps.forbidden = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_FLOAT_EQ(craft->calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    boat.mPhysicsNodeComp = nullptr;
}

TEST_F(LandingCraft, AircraftNeverCapsizeAndTheTeleportLeavesOnRequestOrForLackOfFight) {
    Thing& plane = place(Kind{.types = 1 << ai::ITAir}, Pos3(50, 0, 0));
    bot->setCurrentEquipment(handle(plane));
    plane.mTransform[4] = 1, plane.mTransform[5] = 0, plane.mTransform[6] = 0;  // on its side
    EXPECT_FLOAT_EQ(craft->calculateUrgency(bot.get(), true, 1.0f), 0.0f);

    // The teleporting vehicle: the bot in it, its only seat worth nothing more.
    Thing& truck = place(Kind{}, Pos3(50, 0, 0));
    bot->setCurrentEquipment(handle(truck));
    EXPECT_FLOAT_EQ(teleport->calculateUrgency(bot.get(), true, 1.0f), 0.0f) << "full detail, nobody asked";
    bot->requested = handle(truck);
    bot->requestTime = clock.now - 1.0f;
    EXPECT_FLOAT_EQ(teleport->calculateUrgency(bot.get(), true, 1.0f), 6.0f);
    EXPECT_FALSE(teleportPlans->getSameVehicle(bot.get()));
    bot->requested = ai::kNoInformation;
    bot->fire = 0.04f;
    bot->move = 0.96f;
    bot->setLodLevel(ai::BLLMedium);
    EXPECT_FLOAT_EQ(teleport->calculateUrgency(bot.get(), true, 1.0f), 2.0f);
    bot->setLodLevel(ai::BLLFull);
    EXPECT_FLOAT_EQ(teleport->calculateUrgency(bot.get(), true, 1.0f), 0.0f);
}

TEST_F(LandingCraft, BotsMoveToABetterSeatOfTheirVehicle) {
    // A boat nobody drives; the bot in its back seat (strength 0), the front seat armed and strong.
    Thing& boat = place(Kind{.types = 1 << ai::ITNaval});
    Thing& back = place(Kind{.types = 1 << ai::ITNaval, .maxSpeed = -1.0f, .secondary = true});
    Thing& front = place(Kind{.maxSpeed = -1.0f, .strength = 4.0f, .secondary = true, .armed = true});
    bot->setCurrentEquipment(handle(back));
    boat.setAbsolutePosition(Pos3(50, 0, 0));
    bot->fire = 1.0f;  // fire share 1
    // The landing craft: the front seat's 0.5 x 16 x 1.15, times the seat factor 0.25; the bot's own
    // place and the boat are worth nothing to fire.
    const float frontValue = 0.5f * 16.0f * 1.15f * 0.25f;
    EXPECT_FLOAT_EQ(craft->calculateUrgency(bot.get(), true, 1.0f),
                    ai::DecleiningSlopeCurve::calculate(0.5f * frontValue) * 4.0f);
    EXPECT_EQ(craft->getObject(0), handle(front));
    EXPECT_TRUE(craftPlans->getSameVehicle(bot.get()));
    bot->requested = handle(back);
    bot->requestTime = clock.now - 1.0f;
    EXPECT_FLOAT_EQ(craft->calculateUrgency(bot.get(), true, 1.0f), 6.0f) << "a player asks: the better seat, at once";
    // The teleport: the boat is the first best even at 0; the front seat's factor is 0.65.
    bot->requested = ai::kNoInformation;
    EXPECT_FLOAT_EQ(teleport->calculateUrgency(bot.get(), true, 1.0f),
                    ai::DecleiningSlopeCurve::calculate(0.5f * 0.5f * 16.0f * 1.15f * 0.65f) * 4.0f);
    EXPECT_EQ(teleport->getObject(0), handle(front));
    // Abandon ship heard at half strength halves every place.
    radio.abandon = 0.5f;
    EXPECT_FLOAT_EQ(teleport->calculateUrgency(bot.get(), true, 1.0f),
                    ai::DecleiningSlopeCurve::calculate(0.5f * 0.5f * 16.0f * 1.15f * 0.65f * 0.5f) * 4.0f);
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace change_vehicle_test
