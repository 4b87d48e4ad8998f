// The plans of taking cover and looking around: the soldier's cover plans (kept for the same danger,
// at a cover object, on the far side, in a dip), the vehicles' cover, the aircraft's evasion and
// scouting (the fixture: TakeCoverFixture.h).
#include <gtest/gtest.h>

#include "TakeCoverFixture.h"

namespace take_cover_test {

// ---- the generators' preparation and plans ------------------------------------------------------

// ---- the soldier's plans of taking cover ---------------------------------------------------------

// The plan as a listing: each statement with what tells it apart, each condition under its owner.
std::string listCondition(ai::BAPCondition* c);
std::string listStatement(ai::BAPStatement* s, int depth);

std::string listConditions(const std::list<ai::BAPCondition*>& list) {
    std::string out;
    for (ai::BAPCondition* c : list) out += (out.empty() ? "" : ",") + listCondition(c);
    return out;
}

std::string listCondition(ai::BAPCondition* c) {
    std::ostringstream out;
    if (c == nullptr) return "null";
    if (dynamic_cast<ai::BAPConTrue*>(c)) return "True";
    if (dynamic_cast<ai::BAPConFalse*>(c)) return "False";
    if (dynamic_cast<ai::BAPConEndOfPath*>(c)) return "EndOfPath";
    if (auto* n = dynamic_cast<ai::BAPConNot*>(c)) return "Not(" + listConditions(n->getConditions()) + ")";
    if (auto* a = dynamic_cast<ai::BAPConAnd*>(c)) return "And(" + listConditions(a->getConditions()) + ")";
    if (auto* o = dynamic_cast<ai::BAPConOr*>(c)) return "Or(" + listConditions(o->getConditions()) + ")";
    if (auto* p = dynamic_cast<ai::BAPConPosition*>(c)) {
        if (p->isThreeDimensional())
            out << "Position3(" << p->getPoint().x << "/" << p->getPoint().y << "/" << p->getPoint().z << ","
                << p->getRadiusSquared() << ")";
        else
            out << "Position(" << p->getPoint().x << "/" << p->getPoint().z << "," << p->getRadiusSquared() << ")";
        return out.str();
    }
    if (auto* y = dynamic_cast<ai::BAPConObjectValidYawAiming*>(c)) {
        out << "ValidYaw(" << std::hex << y->getShooter() << std::dec << ",";
        if (y->getAimValid() != nullptr && y->getAimDirection() != nullptr)
            out << y->getAimValid()->value << "," << y->getAimDirection()->value.x << "/"
                << y->getAimDirection()->value.z;
        return out.str() + ")";
    }
    if (auto* d = dynamic_cast<ai::BAPCConLookDeviation*>(c)) {
        out << "LookDeviation(" << d->getCosine() << "," << d->isHorizontal() << ")";
        return out.str();
    }
    if (auto* l = dynamic_cast<ai::BAPConLineOfFire*>(c)) {
        out << "LineOfFire(" << (l->hasPose() ? int(l->getPose()) : 0) << ")";
        return out.str();
    }
    if (auto* l = dynamic_cast<ai::BAPConObjectLineOfFire*>(c)) {
        out << "ObjectLineOfFire(" << (l->hasPose() ? int(l->getPose()) : 0) << ")";
        return out.str();
    }
    return "?";
}

std::string listStatement(ai::BAPStatement* s, int depth) {
    std::ostringstream out;
    out << std::string(size_t(depth) * 2, ' ');
    if (s == nullptr) return out.str() + "null\n";
    const auto children = [&](const std::list<ai::BAPStatement*>& list) {
        std::string all;
        for (ai::BAPStatement* child : list) all += listStatement(child, depth + 1);
        return all;
    };
    if (auto* w = dynamic_cast<ai::BAPIWTakeCover*>(s)) {
        out << "TakeCover(" << (w->hasInfoHandle() ? "object" : "place") << ")\n";
        return out.str() + listStatement(w->getStatement(), depth + 1);
    }
    if (auto* w = dynamic_cast<ai::BAPIWScout*>(s)) {
        out << "Scout(" << w->getTargetDir().x << "/" << w->getTargetDir().y << "/" << w->getTargetDir().z << ")\n";
        return out.str() + listStatement(w->getStatement(), depth + 1);
    }
    if (dynamic_cast<ai::BAPICScout*>(s)) return out.str() + "Scouting\n";
    if (auto* a = dynamic_cast<ai::BAPASense*>(s)) {
        out << "Sense " << listCondition(a->getStartCondition()) << " " << listCondition(a->getAbortCondition())
            << "\n";
        return out.str();
    }
    if (auto* t = dynamic_cast<ai::BAPATurnTowardsDirection*>(s)) {
        bool valid = false;
        const Vec3 d = t->getDirection(valid);
        out << "TurnTowards(" << d.x << "/" << d.z << "," << t->getAllowedDeviation() << ") "
            << listCondition(t->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* r = dynamic_cast<ai::BAPARoll3d*>(s)) {
        out << "Roll3d(" << r->getRollDirection() << "," << r->getRollAngle() << "," << r->getMaxSpeed() << ","
            << r->getMinAltitude() << ") " << listCondition(r->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* m = dynamic_cast<ai::BAPAMoveTo3d*>(s)) {
        const Pos3& p = *m->getFirstPoint();
        out << "MoveTo3d(" << p.x << "/" << p.y << "/" << p.z << "," << m->getMaxSpeed() << ","
            << m->getMaxArriveSpeed() << "," << m->getMinAltitude() << ") " << listCondition(m->getBreakCondition())
            << "\n";
        return out.str();
    }
    if (auto* p = dynamic_cast<ai::BAPCombinerParallel*>(s)) {
        out << (p->getWaitForAll() ? "Parallel\n" : "Parallel(any)\n");
        return out.str() + children(p->getStatements());
    }
    if (auto* c = dynamic_cast<ai::BAPCombiner*>(s)) {
        out << "Serial\n";
        return out.str() + children(c->getStatements());
    }
    if (auto* w = dynamic_cast<ai::BAPFlowCWhile*>(s)) {
        out << "While " << listCondition(w->getCondition()) << "\n";
        return out.str() + listStatement(w->getLoopStatement(), depth + 1);
    }
    if (auto* i = dynamic_cast<ai::BAPFlowCIf*>(s)) {
        out << "If " << listCondition(i->getCondition()) << "\n";
        return out.str() + listStatement(i->getTrueStatement(), depth + 1) +
               listStatement(i->getFalseStatement(), depth + 1);
    }
    if (auto* l = dynamic_cast<ai::BAPALookInDir*>(s)) {
        bool valid = false;
        const Vec3 d = l->getLookDirection(valid);
        out << "LookInDir(" << d.x << "/" << d.z << "," << l->getAllowedDeviation() << ") "
            << listCondition(l->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* l = dynamic_cast<ai::BAPALookAtObject*>(s)) {
        out << "LookAtObject(" << l->getAllowedDeviation() << ") " << listCondition(l->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* r = dynamic_cast<ai::BAPAResetControls*>(s)) {
        out << "Reset(" << r->resetMove() << r->resetLook() << r->resetTrigger() << ")\n";
        return out.str();
    }
    if (auto* p = dynamic_cast<ai::BAPASoldierPose*>(s)) {
        out << "Pose(" << int(p->getNormalPose()) << int(p->getIncommingFirePose()) << int(p->getDangerPose()) << ") "
            << listCondition(p->getRunCondition()) << " " << listCondition(p->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* m = dynamic_cast<ai::BAPAMoveToFinding*>(s)) {
        out << "MoveToFinding(" << m->getCoordinate()->x << "/" << m->getCoordinate()->z << "," << m->getMaxSpeed()
            << ") " << listCondition(m->getBreakCondition()) << "\n";
        return out.str();
    }
    return out.str() + "?\n";
}

struct CoverPlans : Infantry {
    CoverPlans() {
        capture.clear();  // the commander's report: this world names no bot behaviours
        bots.clear();
        soldier = &bot(Pos3(100, 7, 100));
    }
    // A cover of the value with the portals given, each of the corners; none without.
    unsigned int portalCover(const Pos3& at, const std::vector<std::vector<Vec3>>& portals) {
        Traits traits;
        traits.portals = portals;
        return cover(at, 1.0f, traits);
    }
    ai::BotScript* plan() {
        ai::BotScript* made = generator->createPlan(soldier);
        if (made != nullptr) soldier->setPlan(made);
        return made;
    }
    ~CoverPlans() override {
        if (ai::BotScript* held = soldier->getPlan()) held->destroyByOwner(generator);
        soldier->setPlan(nullptr);
    }
    Soldier* soldier = nullptr;
};

// A doorway of width 4 in the wall z = +1 (normal +z) or z = -1 (normal -z), centred at x.
std::vector<Vec3> doorway(float x, float z) {
    if (z > 0) return {Vec3(x - 2, 0, z), Vec3(x - 2, 1.5f, z), Vec3(x + 2, 1.5f, z), Vec3(x + 2, 0, z)};
    return {Vec3(x + 2, 0, z), Vec3(x + 2, 1.5f, z), Vec3(x - 2, 1.5f, z), Vec3(x - 2, 0, z)};
}

// A take-cover plan is kept while its danger is the same and has moved less than 3 (a place) or 1
// (an object).
struct KeptCase {
    const char* name;
    float placeMove;  // a place danger moved by this much, or an object danger (below 0)
    float objectMove;
    bool kept;
};
constexpr KeptCase kKeptCases[] = {{"place moved 2.9", 2.9f, 0, true},
                                   {"place moved 3.0", 3.0f, 0, false},
                                   {"object moved 0.9", -1, 0.9f, true},
                                   {"object moved 1.0", -1, 1.0f, false}};

// The frame: the plan is kept while the danger is the same and has not moved; anything else, or a
// plan of another kind, is built anew; a danger or cover that has gone is handled as it says.
TEST_F(CoverPlans, ThePlanIsKeptOnlyForTheSameDanger) {
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    for (const KeptCase& c : kKeptCases) {
        SCOPED_TRACE(c.name);
        const unsigned int enemyHandle = enemy(Pos3(100, 7, 140), 1.0f);
        if (c.placeMove >= 0)
            generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
        else
            generator->init(soldier, enemyHandle, Pos3(100, 0, 88), hut);
        ai::BotScript* first = plan();
        ASSERT_NE(first, nullptr) << capture.output();
        if (c.placeMove >= 0) {
            generator->init(soldier, Pos3(100 + c.placeMove, 7, 140), Pos3(100, 0, 88), hut);
        } else {
            thingOf(enemyHandle)->setPosition(100 + c.objectMove, 7, 140);
            ai::informationOf(enemyHandle)->setTime(clock.now + 1.0f);  // the side sees where it went
        }
        // A kept plan stays the bot's; a rebuilt one is dropped from the bot first.
        ai::BotScript* second = generator->createPlan(soldier);
        EXPECT_EQ(soldier->getPlan() == first, c.kept);
        EXPECT_NE(second, nullptr);  // a rebuilt plan may take the old one's pool slot
        soldier->setPlan(second);
    }
    // Another object as the danger, the other kind of danger, a plan of another generator or of
    // another kind: each is dropped and a plan built anew.
    const auto rebuilds = [&] {
        ai::BotScript* made = generator->createPlan(soldier);
        EXPECT_EQ(soldier->getPlan(), nullptr);
        EXPECT_NE(made, nullptr);
        soldier->setPlan(made);
    };
    const unsigned int a = enemy(Pos3(100, 7, 140), 1.0f), b = enemy(Pos3(100, 7, 140), 1.0f);
    generator->init(soldier, a, Pos3(100, 0, 88), hut);
    rebuilds();
    generator->init(soldier, b, Pos3(100, 0, 88), hut);
    rebuilds();
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
    rebuilds();
    const auto drop = [&] {
        soldier->getPlan()->destroyByOwner(generator);
        soldier->setPlan(nullptr);
    };
    drop();
    ai::BBPTakeCoverInfantry other(9);
    other.init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
    ai::BotScript* foreign = other.createPlan(soldier);
    ASSERT_NE(foreign, nullptr);
    foreign->switchOwner(&other, generator);  // the behaviour lends the bot's plan to its generator
    soldier->setPlan(foreign);
    rebuilds();
    drop();
    auto* moving = new ai::BAPIWMoveTo(Pos3(100, 7, 140), new ai::BAPAResetControls(true, true, true, 5), 5);
    moving->setOwner(generator);
    soldier->setPlan(moving);
    rebuilds();
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(CoverPlans, GoneDangersAndCoversAndMissingPlugIns) {
    // A vanished danger: not initiated, and the next request drops the plan without a word.
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
    ASSERT_NE(plan(), nullptr);
    generator->init(soldier, 0xFFFFFFFEu, Pos3(100, 0, 88), hut);
    EXPECT_FALSE(generator->isInitiated(soldier));
    EXPECT_EQ(generator->createPlan(soldier), nullptr);
    EXPECT_EQ(soldier->getPlan(), nullptr);
    // A cover record without its cover plug-in.
    Traits noCover;
    noCover.strength = -1.0f;
    noCover.mobile = false;
    const unsigned int box = handle(make(0, Pos3(100, 0, 90), noCover));
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), box);
    EXPECT_EQ(generator->createPlan(soldier), nullptr);
    EXPECT_NE(capture.output().find("No cover plugin"), std::string::npos);
    // A cover handle that does not resolve: the dip plan.
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), 0xFFFFFFFEu);
    ai::BotScript* dip = plan();
    ASSERT_NE(dip, nullptr);
    EXPECT_NE(listStatement(static_cast<ai::BAPStatement*>(dip), 0).find("Pose(333) True null"), std::string::npos);
}

// At a cover object with portals: the portal facing the danger (the lower index of equal ones, a
// danger on a portal's centre scoring 0), behind it and then aside to its extent on the danger's
// side; without portals the hiding point traced towards the object; the arrival radius.
TEST_F(CoverPlans, TheHidingSpotAtACoverObject) {
    const auto goalAt = [&](unsigned int cover, const Pos3& danger, const zarn::Pos2& hiding) {
        ai::Information* record = table.getInformation(cover);
        zarn::Pos2 goal(-1, -1);
        const bool found = ai::BBPTakeCoverInfantry::coverGoal(
            *record, *static_cast<ai::IPICover*>(record->getPlugIn(ai::IPTCover)), danger, hiding, 0, goal);
        EXPECT_TRUE(found);
        return goal;
    };
    // Two doorways in the wall facing +z, at x -4 and +4 of the cover at (100, 0, 100); cells 98 and
    // 99 of row 101 are blocked, so the side trace from doorway 0 stops at 97.
    const unsigned int twin = portalCover(Pos3(100, 0, 100), {doorway(-4, 1), doorway(4, 1)});
    pathfinding.blocked = {{98, 101}, {99, 101}};
    EXPECT_EQ(goalAt(twin, Pos3(100, 0, 1100), zarn::Pos2(0, 0)).x, 97.0f);  // equal scores: doorway 0
    pathfinding.blocked.clear();
    // A danger on the right of doorway 0's centre (+x of it) takes its right extent: 96 + 2 x 2;
    // one on the line through the centre its left: 96 - 4.
    EXPECT_EQ(goalAt(twin, Pos3(99, 0, 1100), zarn::Pos2(0, 0)).x, 100.0f);
    const unsigned int front = portalCover(Pos3(100, 0, 200), {doorway(-4, 1)});
    EXPECT_EQ(goalAt(front, Pos3(96, 0, 1100), zarn::Pos2(0, 0)).x, 92.0f);
    EXPECT_EQ(goalAt(front, Pos3(96, 0, 1100), zarn::Pos2(0, 0)).y, 201.0f);  // the centre is passable
    // The danger on doorway 1's centre: 0 there beats doorway 0 facing away.
    const unsigned int backAndFront = portalCover(Pos3(300, 0, 300), {doorway(-4, -1), doorway(4, 1)});
    EXPECT_EQ(goalAt(backAndFront, Pos3(304, 0.75f, 301), zarn::Pos2(0, 0)).y, 301.0f);
    // No portals: an impassable hiding point is the goal.
    const unsigned int plain = cover(Pos3(400, 0, 400), 1.0f);
    pathfinding.blocked = {{410, 410}};
    const zarn::Pos2 stuck = goalAt(plain, Pos3(400, 0, 500), zarn::Pos2(410.5f, 410.5f));
    EXPECT_EQ(stuck.x, 410.5f);
    EXPECT_EQ(stuck.y, 410.5f);
    for (const auto& [speed, radius] : {std::pair{3.9f, 4.0f}, std::pair{4.0f, 2.0f}, std::pair{8.0f, 4.0f}})
        EXPECT_EQ(ai::BBPTakeCoverInfantry::arrivalRadius(speed), radius);
}

// The plan at a cover object for a danger place: turn to it, run behind the hut while the pose
// follows fire and danger, take the highest pose it cannot see, watch it.
TEST_F(CoverPlans, ThePlanAtACoverObject) {
    const unsigned int hut = portalCover(Pos3(100, 0, 90), {});
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
    ai::BotScript* made = plan();
    ASSERT_NE(made, nullptr) << capture.output();
    EXPECT_EQ(made->getCreatorId(), 5);
    const std::string listed = listStatement(static_cast<ai::BAPStatement*>(made), 0);
    // The goal: traced from the hiding point (100, 88) towards the hut's random point, whose cell
    // is passable: the hut's centre (the environment picks an object's place).
    EXPECT_EQ(listed,
              "TakeCover(place)\n"
              "  Serial\n"
              "    While Not(LookDeviation(-1,1))\n"
              "      LookInDir(0/40,12.5) False\n"
              "    Reset(101)\n"
              "    Parallel(any)\n"
              "      Pose(132) True False\n"
              "      MoveToFinding(100/90,6) Or(False,And(EndOfPath,Position(100/90,9)))\n"
              "    Reset(100)\n"
              "    Parallel(any)\n"
              "      If LineOfFire(1)\n"
              "        If LineOfFire(2)\n"
              "          Pose(333) True null\n"
              "          Pose(222) True null\n"
              "        Pose(111) True null\n"
              "    While Not(LineOfFire(0))\n"
              "      LookInDir(0/40,0.01) False\n");
    // The move ends only at the path's end within the radius.
    auto* serial = static_cast<ai::BAPCombinerSerial*>(static_cast<ai::BAPInfoWrapper*>(made)->getStatement());
    auto* run = static_cast<ai::BAPCombinerParallel*>(*std::next(serial->getStatements().begin(), 2));
    ai::BAPCondition* arrive = static_cast<ai::BAPAMoveTo*>(run->getStatements().back())->getBreakCondition();
    struct Case {
        Pos3 at;
        bool end, ends;
    } cases[] = {{Pos3(100, 7, 100), true, false}, {Pos3(100, 7, 92), false, false}, {Pos3(100, 7, 92), true, true}};
    for (const Case& c : cases) {
        thingOf(soldier->getCurrentEquipment())->setPosition(c.at.x, c.at.y, c.at.z);
        soldier->endOfPath = c.end;
        EXPECT_EQ(arrive->evaluate(soldier), c.ends);
    }
}

// With a danger object both pose tests read the bot's sight of it: the same answer, so the soldier
// stands or lies, never crouches.
TEST_F(CoverPlans, WithADangerObjectThePoseTestsAgree) {
    const unsigned int hut = portalCover(Pos3(100, 0, 90), {});
    const unsigned int h = enemy(Pos3(100, 7, 140), 1.0f);
    generator->init(soldier, h, Pos3(100, 0, 88), hut);
    ai::BotScript* made = plan();
    ASSERT_NE(made, nullptr);
    const std::string listed = listStatement(static_cast<ai::BAPStatement*>(made), 0);
    EXPECT_NE(listed.find("While Not(LookDeviation(-1,1))\n      LookAtObject(0.218166) False"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("If ObjectLineOfFire(1)\n        If ObjectLineOfFire(2)"), std::string::npos) << listed;
    auto* serial = static_cast<ai::BAPCombinerSerial*>(static_cast<ai::BAPInfoWrapper*>(made)->getStatement());
    auto* take = static_cast<ai::BAPCombinerParallel*>(*std::next(serial->getStatements().begin(), 4));
    auto* standing = static_cast<ai::BAPFlowCIf*>(take->getStatements().front());
    ai::BAPCondition* crouching = static_cast<ai::BAPFlowCIf*>(standing->getTrueStatement())->getCondition();
    for (const bool seen : {false, true}) {
        if (seen) soldier->see(h);
        EXPECT_EQ(standing->getCondition()->evaluate(soldier), seen);
        EXPECT_EQ(crouching->evaluate(soldier), seen);
    }
}

// The dip: the box on the far side from the danger, clamped to the map, and its lowest passable
// point below the ground under the soldier.
TEST_F(CoverPlans, TheLowestGroundOnTheFarSide) {
    struct Case {
        Pos3 soldier, danger;
        int xmin, xmax, zmin, zmax;
    } cases[] = {
        {Pos3(200.7f, 5, 300.2f), Pos3(260, 5, 300.2f), 100, 200, 250, 350},
        {Pos3(200.7f, 5, 300.2f), Pos3(140, 5, 300.2f), 200, 300, 250, 350},
        {Pos3(30.5f, 5, 10.2f), Pos3(30.5f, 5, 60), 0, 80, 0, 10},
        {Pos3(200, 5, 300), Pos3(210, 5, 310), 150, 250, 200, 300},  // a diagonal counts as along z
        {Pos3(200, 5, 300), Pos3(200, 5, 300), 150, 250, 200, 300},  // no direction: along z, dz 0
        {Pos3(1000, 5, 1000), Pos3(1000, 5, 900), 950, 1024, 1000, 1024},
    };
    for (const Case& c : cases) {
        ai::BBPTakeCoverInfantry::DipBox box;
        ASSERT_TRUE(ai::BBPTakeCoverInfantry::dipBox(c.soldier, c.danger, box));
        EXPECT_EQ(box.xmin, c.xmin);
        EXPECT_EQ(box.xmax, c.xmax);
        EXPECT_EQ(box.zmin, c.zmin);
        EXPECT_EQ(box.zmax, c.zmax);
    }
    ai::BBPTakeCoverInfantry::DipBox box;
    EXPECT_FALSE(ai::BBPTakeCoverInfantry::dipBox(Pos3(std::nanf(""), 5, 300), Pos3(0, 5, 0), box));
    EXPECT_FALSE(ai::BBPTakeCoverInfantry::dipBox(Pos3(3.0e9f, 5, 300), Pos3(0, 5, 0), box));
    const Pos3 nowhere = ai::BBPTakeCoverInfantry::dipGoal(Pos3(std::nanf(""), 5, 300), Pos3(0, 5, 0), 0);
    EXPECT_TRUE(std::isnan(nowhere.x));

    // Flat ground keeps the soldier where he is; of two equal dips the first scanned wins.
    environment.height = [](float, float) { return 10.0f; };
    const Pos3 at(200.7f, 10, 300.2f);
    const Pos3 flat = ai::BBPTakeCoverInfantry::dipGoal(at, Pos3(260, 10, 300.2f), 0);
    EXPECT_EQ(flat.x, at.x);
    EXPECT_EQ(flat.z, at.z);
    environment.height = [](float x, float z) { return (x == 148 || x == 152) && z == 262 ? 6.0f : 10.0f; };
    const Pos3 dip = ai::BBPTakeCoverInfantry::dipGoal(at, Pos3(260, 10, 300.2f), 0);
    EXPECT_EQ(dip.x, 148.0f);
    EXPECT_EQ(dip.y, 6.0f);
    EXPECT_EQ(dip.z, 262.0f);
    // An impassable dip does not count.
    pathfinding.blocked = {{148, 262}};
    EXPECT_EQ(ai::BBPTakeCoverInfantry::dipGoal(at, Pos3(260, 10, 300.2f), 0).x, 152.0f);
}

TEST_F(CoverPlans, ThePlanInADip) {
    environment.height = [](float x, float z) { return x == 58 && z == 52 ? 3.0f : 7.0f; };
    const unsigned int h = enemy(Pos3(100, 7, 140), 1.0f);
    generator->init(soldier, h, Pos3(100, 0, 88), ai::kNoInformation);
    ai::BotScript* made = plan();
    ASSERT_NE(made, nullptr) << capture.output();
    EXPECT_EQ(listStatement(static_cast<ai::BAPStatement*>(made), 0),
              "TakeCover(object)\n"
              "  Serial\n"
              "    While Not(LookDeviation(-1,1))\n"
              "      LookAtObject(0.218166) False\n"
              "    Pose(333) True null\n"
              "    MoveToFinding(58/52,6) Position3(58/3/52,16)\n"
              "    Reset(100)\n"
              "    Pose(333) True null\n"
              "    While True\n"
              "      LookAtObject(0.01) False\n");
}

// The conditions the plans watch with: the line from the soldier's eye (his own object left out,
// spheres below the full level of detail), the end of the path, the view's deviation from a look.
TEST_F(CoverPlans, TheLineOfFireTheEndOfThePathAndTheLookDeviation) {
    ai::BAPConLineOfFire standing(Pos3(100, 7, 140), false, ai::SPStanding);
    EXPECT_TRUE(standing.evaluate(soldier));
    EXPECT_EQ(environment.ignored, 1u);
    EXPECT_FALSE(environment.spheres);
    EXPECT_EQ(environment.from.z, 100.0f);  // the eye of an object that is no soldier: its origin
    soldier->setLodLevel(ai::BLLMedium);
    environment.blocked = true;
    EXPECT_FALSE(standing.evaluate(soldier));
    EXPECT_TRUE(environment.spheres);
    environment.blocked = false;
    // Without a pose the eye is the player's camera, and a bot without a player has none.
    EXPECT_FALSE(ai::BAPConLineOfFire(Pos3(100, 7, 140), false).evaluate(soldier));
    Soldier& nobody = bot();
    nobody.setCurrentEquipment(0xFFFFFFFEu);
    EXPECT_FALSE(standing.evaluate(&nobody));
    ai::BAPConEndOfPath end;
    EXPECT_FALSE(end.evaluate(soldier));
    soldier->endOfPath = true;
    EXPECT_TRUE(end.evaluate(soldier));
    auto* look = new ai::BAPALookInDir(Vec3(0, 0, 1), 0.1f, nullptr, 0, 5);
    look->setOwner(generator);
    ai::BAPCConLookDeviation deviation(look, 716.1972f, true);
    EXPECT_FLOAT_EQ(deviation.getCosine(), -1.0f);
    EXPECT_FALSE(deviation.evaluate(soldier));  // no player
    EXPECT_FLOAT_EQ(ai::BAPCConLookDeviation(look, 0.5235988f, false).getCosine(), 0.8660254f);
    EXPECT_FLOAT_EQ(ai::BAPCConLookDeviation(look, -0.5f, false).getCosine(), 1.0f) << "a negative angle: exactly on";
    EXPECT_EQ(deviation.getConditionType(), 0);
    EXPECT_NE(dynamic_cast<ai::BAPConnectedCondition*>(&deviation), nullptr);
    look->destroyByOwner(generator);
}

// ---- the vehicles' cover, the aircraft's evasion and scouting ----------------------------------

// Bots in vehicles of their own making: the vehicle's templates are the test's to set, and every
// plan a bot holds at the end is destroyed by the generator that made it.
struct CoverAndScoutPlans : TakeCover {
    ~CoverAndScoutPlans() override {
        for (auto& [b, owner] : holders)
            if (ai::BotScript* held = b->getPlan()) {
                held->destroyByOwner(owner);
                b->setPlan(nullptr);
            }
    }
    // A bot in a vehicle at the place facing the direction (x, z), of the top speed and turn
    // radius, with control information (drive throttle on input 31) unless told otherwise.
    Soldier& driver(const Pos3& at, float maxSpeed, const Vec3& facing = Vec3(0, 0, 1), bool control = true,
                    bool mobile = true) {
        Soldier& b = bot();
        Traits traits;
        traits.control = control;
        traits.mobile = mobile;
        ai::AIObject* vehicle = make(kSide, at, traits, clock.now);
        b.setCurrentEquipment(handle(vehicle));
        zarn::Mat4 m = zarn::Mat4::getIdentity();
        const Vec3 right(facing.z, 0, -facing.x);
        m[0] = right.x, m[2] = right.z, m[8] = facing.x, m[10] = facing.z;
        m[12] = at.x, m[13] = at.y, m[14] = at.z;
        static_cast<Thing*>(vehicle->getObject())->setAbsoluteTransformation(m);
        if (auto* t = mobileOf(b)) t->maxSpeed = maxSpeed;
        if (auto* c = controlOf(b)) c->driveThrottleControl = 31;
        return b;
    }
    ai::AITemplateMobile* mobileOf(Soldier& b) {
        return dynamic_cast<ai::AITemplateMobile*>(objectOf(b)->getTemplate()->getPlugIn(ai::AOKMobile));
    }
    ai::AITemplateControlInfo* controlOf(Soldier& b) {
        return dynamic_cast<ai::AITemplateControlInfo*>(objectOf(b)->getTemplate()->getPlugIn(ai::AOKControlInfo));
    }
    ai::AIObject* objectOf(Soldier& b) { return table.getInformation(b.getCurrentEquipment())->getAIObject(); }
    // The generator's plan for the bot, held by the bot.
    ai::BotScript* plan(ai::PlanGenerator& generator, Soldier& b) {
        ai::BotScript* made = generator.createPlan(&b);
        b.setPlan(made);
        holders.emplace_back(&b, &generator);
        return made;
    }
    static std::string listed(ai::BotScript* made) { return listStatement(static_cast<ai::BAPStatement*>(made), 0); }
    std::vector<std::pair<Soldier*, ai::PlanGenerator*>> holders;
    ai::BBPTakeCover vehicleCover{3};
    ai::BBPTakeCover3d evasion{4};
    ai::BBPScout scout{7};
    ai::BBPScoutInfantery soldierScout{8};
};

// The drive into cover: the last passable point from the hiding point towards the cover object
// (here its place), reached within 4 below a top speed of 4 and half of it above, while the
// vehicle watches the danger.
TEST_F(CoverAndScoutPlans, TheVehicleDrivesToTheLastPassablePointTowardsTheCover) {
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    struct Case {
        float speed;
        std::set<std::pair<int, int>> blocked;
        const char* move;
    } cases[] = {
        {2, {}, "MoveToFinding(100/90,2) And(EndOfPath,Position(100/90,16))"},
        {3.9f, {}, "MoveToFinding(100/90,3.9) And(EndOfPath,Position(100/90,16))"},
        {4, {}, "MoveToFinding(100/90,4) And(EndOfPath,Position(100/90,4))"},
        {10, {{100, 86}}, "MoveToFinding(100/85,10) And(EndOfPath,Position(100/85,25))"},  // the last before the block
        {10,
         {{100, 70}},
         "MoveToFinding(100.5/70.5,10) And(EndOfPath,Position(100.5/70.5,25))"},  // hiding point blocked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        pathfinding.blocked = c.blocked;
        Soldier& b = driver(Pos3(100, 0, 60), c.speed);
        vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100.5f, 0, 70.5f), hut);
        ai::BotScript* made = plan(vehicleCover, b);
        ASSERT_NE(made, nullptr) << capture.output();
        EXPECT_EQ(made->getCreatorId(), 3);
        EXPECT_EQ(listed(made),
                  "TakeCover(place)\n"
                  "  Serial\n"
                  "    Reset(100)\n"
                  "    Parallel(any)\n"
                  "      " +
                      std::string(c.move) +
                      "\n"
                      "      LookInDir(30/-20,0.314) False\n");
    }
    // An object as the danger is watched as it moves; the drive takes the throttle's mask widened
    // with its sign.
    pathfinding.blocked.clear();
    Soldier& b = driver(Pos3(100, 0, 60), 10);
    vehicleCover.init(&b, enemy(Pos3(130, 2, 40), 1.0f), Pos3(100.5f, 0, 70.5f), hut);
    ai::BotScript* made = plan(vehicleCover, b);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(listed(made),
              "TakeCover(object)\n"
              "  Serial\n"
              "    Reset(100)\n"
              "    Parallel(any)\n"
              "      MoveToFinding(100/90,10) And(EndOfPath,Position(100/90,25))\n"
              "      LookAtObject(0.314) False\n");
    auto* serial = static_cast<ai::BAPCombiner*>(static_cast<ai::BAPInfoWrapper*>(made)->getStatement());
    auto* run = static_cast<ai::BAPCombiner*>(serial->getStatements().back());
    EXPECT_EQ(run->getStatements().front()->getControls(), 0xFFFFFFFF80100000ull);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(CoverAndScoutPlans, TheVehiclesCoverPlanIsKeptForTheSameDangerOnly) {
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    for (const KeptCase& c : kKeptCases) {
        SCOPED_TRACE(c.name);
        Soldier& b = driver(Pos3(100, 0, 60), 10);
        const unsigned int danger = enemy(Pos3(130, 2, 40), 1.0f);
        if (c.placeMove >= 0)
            vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), hut);
        else
            vehicleCover.init(&b, danger, Pos3(100, 0, 70), hut);
        ai::BotScript* first = plan(vehicleCover, b);
        ASSERT_NE(first, nullptr);
        if (c.placeMove >= 0)
            vehicleCover.init(&b, Pos3(130 + c.placeMove, 2, 40), Pos3(100, 0, 70), hut);
        else {
            thingOf(danger)->setPosition(130 + c.objectMove, 2, 40);
            ai::informationOf(danger)->setTime(clock.now + 1.0f);  // the side sees where it went
        }
        // A kept plan stays the bot's; a rebuilt one is dropped from the bot first (its successor may
        // take the same pool slot, so the pointers alone tell nothing).
        ai::BotScript* second = vehicleCover.createPlan(&b);
        EXPECT_EQ(b.getPlan() == first, c.kept);
        EXPECT_NE(second, nullptr);
        b.setPlan(second);
    }
    // Another generator's plan, lent to this one as the behaviour lends it, is replaced.
    Soldier& b = driver(Pos3(100, 0, 60), 10);
    ai::BBPTakeCover other(9);
    other.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), hut);
    vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), hut);
    ai::BotScript* foreign = other.createPlan(&b);
    ASSERT_NE(foreign, nullptr);
    foreign->switchOwner(&other, &vehicleCover);
    b.setPlan(foreign);
    ai::BotScript* own = vehicleCover.createPlan(&b);
    EXPECT_EQ(b.getPlan(), nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getCreatorId(), 3);
    b.setPlan(own);
    EXPECT_EQ(capture.expressions(), "");
}

// What the vehicle needs and may lack; only a cover object without its cover plug-in still gives a
// plan (from its place). A danger gone at `init` leaves the bot not initiated.
TEST_F(CoverAndScoutPlans, WhatTheVehiclesCoverPlanNeeds) {
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    Traits bare;
    bare.strength = -1.0f;
    bare.mobile = false;
    const unsigned int box = handle(make(0, Pos3(100, 0, 90), bare));
    struct Case {
        const char* says;
        bool control, mobile, plugInCover;
        bool built;
    } cases[] = {{"No control info in ", false, true, true, false},
                 {"No mobile", true, false, true, false},
                 {"No cover info", true, true, true, false},
                 {"No cover plugin", true, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const size_t mark = capture.output().size();
        Soldier& b = driver(Pos3(100, 0, 60), 10, Vec3(0, 0, 1), c.control, c.mobile);
        const unsigned int target = std::string(c.says) == "No cover info" ? ai::kNoInformation
                                    : c.plugInCover                        ? hut
                                                                           : box;
        vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), target);
        EXPECT_EQ(plan(vehicleCover, b) != nullptr, c.built);
        EXPECT_NE(capture.output().find(std::string("\nSTREAM_DEBUG: ") + c.says, mark), std::string::npos)
            << capture.output();
    }
    // A danger object gone when it is given: not initiated, and the next request says so, drops
    // the bot's plan and gives none.
    Soldier& b = driver(Pos3(100, 0, 60), 10);
    vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), hut);
    ASSERT_NE(plan(vehicleCover, b), nullptr);
    vehicleCover.init(&b, 0xFFFFFFFEu, Pos3(100, 0, 70), hut);
    EXPECT_FALSE(vehicleCover.isInitiated(&b));
    const size_t mark = capture.output().size();
    EXPECT_EQ(vehicleCover.createPlan(&b), nullptr);
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(capture.output().substr(mark), "\nSTREAM_DEBUG: Is not initiated");
}

// The aircraft's evasion: the side of the first draw of the start seed (0.40052795) along the
// normal (fz, -fx) of its facing, two turn radii at its height, arrived within a quarter of its top
// speed; a draw of 0.5 keeps the normal, one above turns it round.
TEST_F(CoverAndScoutPlans, TheAircraftRollsAwayToADrawnSideAndFliesTwoTurnRadiiThatWay) {
    Soldier& b = driver(Pos3(200, 300, 400), 40, Vec3(1, 0, 0));
    mobileOf(b)->turnRadius = 50;
    evasion.init(&b);
    zarn::Rand.setSeed(zarn::Random::StartSeed);
    ai::BotScript* made = plan(evasion, b);
    ASSERT_NE(made, nullptr) << capture.output();
    EXPECT_EQ(listed(made),
              "Serial\n"
              "  Reset(011)\n"
              "  Roll3d(0,4.71239,40,100) False\n"
              "  MoveTo3d(200/300/300,40,40,100) Position3(200/300/300,100)\n");
    auto* serial = static_cast<ai::BAPCombiner*>(made);
    auto* roll = static_cast<ai::BAPARoll3d*>(*std::next(serial->getStatements().begin()));
    EXPECT_EQ(roll->getControls(), 0xFFFFFFFF80100000ull);
    EXPECT_EQ(serial->getStatements().back()->getControls(), 0xFFFFFFFF80100000ull);
    EXPECT_EQ(roll->getOriginalDof().x, 1.0f);
    EXPECT_EQ(roll->getOriginalRight().z, -1.0f);
    EXPECT_EQ(roll->getOriginalUp().y, 1.0f);
    // Its own plan goes on whatever it holds; a bot not prepared loses it without a word.
    EXPECT_EQ(plan(evasion, b), made);
    evasion.unInit(&b);
    const size_t mark = capture.output().size();
    EXPECT_EQ(evasion.createPlan(&b), nullptr);
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(capture.output().size(), mark);
    struct Side {
        float draw;
        float x, z;
        int direction;
    } sides[] = {{0.40052795f, 0, -1, 0}, {0.5f, 0, -1, 0}, {0.50001f, 0, 1, 1}, {1.0f, 0, 1, 1}};
    for (const Side& c : sides) {
        const auto side = ai::BBPTakeCover3d::evasionSide(Vec3(1, 0, 0), c.draw);
        EXPECT_EQ(side.side.x, c.x);
        EXPECT_EQ(side.side.y, c.z);
        EXPECT_EQ(side.rollDirection, c.direction);
    }
    // A bot that flies nothing known gets no plan.
    Soldier& lost = bot();
    lost.setCurrentEquipment(0xFFFFFFFEu);
    evasion.init(&lost);
    EXPECT_EQ(plan(evasion, lost), nullptr);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: No info"), std::string::npos);
    EXPECT_EQ(capture.expressions(), "");
}

// The scouting direction is kept normalised, zero as zero; a running scouting plan stays while
// its direction's dot product with the one given is above 0.95; the vehicle's move and trigger are
// released on every request, also when the plan stays.
TEST_F(CoverAndScoutPlans, ScoutingKeepsItsPlanForANearlyEqualDirection) {
    Soldier& b = driver(Pos3(10, 0, 10), 5);
    scout.init(Vec3(0, 0, 5), &b);
    EXPECT_EQ(scout.getDirection(&b), Vec3(0, 0, 1));
    ASSERT_NE(plan(scout, b), nullptr);
    // Whether the bot kept its plan: a rebuild drops it first (the new plan may take the old one's
    // pool slot, so the pointers alone tell nothing).
    const auto kept = [&] {
        ai::BotScript* made = scout.createPlan(&b);
        const bool stayed = b.getPlan() != nullptr;
        EXPECT_NE(made, nullptr);
        b.setPlan(made);
        return stayed;
    };
    struct Case {
        float dot;
        bool kept;
    } cases[] = {{0.96f, true}, {0.95f, false}};
    for (const Case& c : cases) {
        b.resets.clear();
        scout.init(Vec3(std::sqrt(1 - c.dot * c.dot), 0, c.dot), &b);
        EXPECT_EQ(kept(), c.kept) << c.dot;
        EXPECT_EQ(b.resets, (std::vector<std::vector<bool>>{{true, false, true}}));
        scout.init(Vec3(0, 0, 1), &b);
        kept();
    }
    scout.init(Vec3(0, 0, 0), &b);
    EXPECT_EQ(scout.getDirection(&b), Vec3(0, 0, 0));
    kept();
    EXPECT_FALSE(kept());
    EXPECT_EQ(capture.expressions(), "");
}

// The vehicle's scouting plan: released movement beside the scanning (the mark, the look along the
// direction, the sense once the view is within 10 degrees of it); a vehicle that turns on the spot
// turns towards the direction while its camera cannot yaw there, with the two plan variables the
// yaw test reads in the bot's context.
TEST_F(CoverAndScoutPlans, TheVehiclesScoutingPlanTurnsOnlyATurnableVehicle) {
    const std::string scanning =
        "Scouting\n"
        "LookInDir(1/0,0) False\n"
        "Sense LookDeviation(0.984808,1) False\n";
    const auto indented = [](const std::string& lines, int depth) {
        std::string out, line;
        std::istringstream in(lines);
        while (std::getline(in, line)) out += std::string(size_t(depth) * 2, ' ') + line + "\n";
        return out;
    };
    Soldier& fixed = driver(Pos3(10, 0, 10), 5);
    scout.init(Vec3(1, 0, 0), &fixed);
    ai::BotScript* plain = plan(scout, fixed);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(listed(plain), "Scout(1/0/0)\n  Parallel\n    Reset(100)\n    Parallel\n" + indented(scanning, 3));
    EXPECT_TRUE(fixed.getScriptContext()->getVariables().empty());

    Soldier& tank = driver(Pos3(10, 0, 10), 5);
    mobileOf(tank)->turnable = true;
    scout.init(Vec3(1, 0, 0), &tank);
    ai::BotScript* turning = plan(scout, tank);
    ASSERT_NE(turning, nullptr);
    EXPECT_EQ(listed(turning),
              "Scout(1/0/0)\n  Parallel\n    Reset(100)\n    If ValidYaw(ffffffff,1,1/0)\n"
              "      Parallel\n" +
                  indented(scanning, 4) + "      TurnTowards(1/0,0.0872665) False\n");
    EXPECT_EQ(tank.getScriptContext()->getVariables().size(), 2u);
    // The camera's yaw of +-0.5 from the vehicle's facing (+z) does not reach +x; unlimited it does.
    auto* body = static_cast<ai::BAPCombiner*>(static_cast<ai::BAPInfoWrapper*>(turning)->getStatement());
    ai::BAPCondition* canLook = static_cast<ai::BAPFlowCIf*>(body->getStatements().back())->getCondition();
    EXPECT_TRUE(canLook->evaluate(&tank));
    controlOf(tank)->cameraRelativeMinRotation.x = -0.5f;
    controlOf(tank)->cameraRelativeMaxRotation.x = 0.5f;
    EXPECT_FALSE(canLook->evaluate(&tank));
    // The turn steers with the drive controls.
    auto* turn = static_cast<ai::BAPFlowCIf*>(body->getStatements().back())->getFalseStatement();
    EXPECT_EQ(turn->getControls(), 0xFFFFFFFF80100000ull);
    // The stand-in vehicle has no camera: its rest pose is its own frame.
    EXPECT_EQ(capture.expressions(), "!cameras.empty()|No camera attached to pco....Thing;");
}

// The soldier scouts standing, lying under the fire of N objects (N = 1 + 9 r of one draw per
// plan: 4 for the start seed's first) and crouching at danger; his move and trigger are released
// by the plan, not at once.
TEST_F(CoverAndScoutPlans, TheSoldierScoutsStandingAndDropsUnderFire) {
    Soldier& b = driver(Pos3(10, 0, 10), 1.5f);
    soldierScout.init(Vec3(0, 0, -2), &b);
    zarn::Rand.setSeed(zarn::Random::StartSeed);
    ai::BotScript* made = plan(soldierScout, b);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(listed(made),
              "Scout(0/0/-1)\n"
              "  Serial\n"
              "    Reset(101)\n"
              "    Parallel\n"
              "      Scouting\n"
              "      LookInDir(0/-1,0) False\n"
              "      Sense LookDeviation(0.984808,1) False\n"
              "      Pose(132) True True\n");
    auto* body = static_cast<ai::BAPCombiner*>(static_cast<ai::BAPInfoWrapper*>(made)->getStatement());
    auto* group = static_cast<ai::BAPCombiner*>(body->getStatements().back());
    // The pose statement spreads its threshold by a draw of its own, the next one: N (1 + 5 r').
    zarn::Random sequence;
    EXPECT_EQ(sequence.getUniform(), 0.40052795f);
    const float spread = sequence.getUniform();
    EXPECT_FLOAT_EQ(static_cast<ai::BAPASoldierPose*>(group->getStatements().back())->getFireObjectsThreshold(),
                    4.0f + 5.0f * 4.0f * spread);
    EXPECT_TRUE(b.resets.empty());
    for (const auto& [draw, n] :
         {std::pair{0.40052795f, 4}, std::pair{5.9604645e-8f, 1}, std::pair{0.99999994f, 9}, std::pair{1.0f, 10}})
        EXPECT_EQ(ai::BBPScoutInfantery::fireObjectsThreshold(draw), n) << draw;
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace take_cover_test
