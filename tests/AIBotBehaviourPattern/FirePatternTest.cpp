// The firing plan generators' common part: their kinds and per-bot preparation, the opening every
// vehicle generator's plan starts with, and the weapon choice against a target. Weapons are real
// AI weapons over real firearms whose magazines the test fills; bots, AI objects and records are
// real, on stand-in world objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviourPattern/BBPFire.h"
#include "AIBotBehaviourPattern/BBPFire2d.h"
#include "AIBotBehaviourPattern/BBPFire2dDriver.h"
#include "AIBotBehaviourPattern/BBPFire3d.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/WeaponChoice.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "../AI/Armoury.h"
#include "../AI/FireStandIns.h"
#include "../AI/BotWorld.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Io/AssertCapture.h"

namespace fire_pattern_test {

namespace ai = vosk::qv::ai;
using korrin_test::Arm;
using korrin_test::Armoury;
using vosk::zarn::Pos3;

constexpr int kSide = 1;
constexpr int kEnemy = 2;

// ---- weapon choice -----------------------------------------------------------------------------

TEST(WeaponChoice, ChoosesByRangeStrengthAndPreferenceInOnePass) {
    const Arm s10, s25{25}, s50out{50, 0, 5}, far10{10, 10, 100}, s5{5}, noRounds{40, 0, 1000, 0},
        unlimited{40, 0, 1000, -1}, indirect{90, 0, 1000, 30, true}, heal{60, 0, 1000, 30, false, true},
        strong{2000000000}, stronger{2000000001}, s10out{10, 0, 5}, s10out2{10, 200, 300};
    const struct {
        const char* what;
        std::vector<const Arm*> arms;
        int preferred;
        float distance;
        bool excludeIndirect, healing;
        int chosen;
    } cases[] = {
        {"empty list", {}, -1, 50, false, false, -1},
        {"only null entries", {nullptr, nullptr}, -1, 50, false, false, -1},
        {"at the minimum range: out of range", {&far10, &s5}, -1, 10, false, false, 1},
        {"at the maximum range: out of range", {&far10, &s5}, -1, 100, false, false, 1},
        {"strictly inside the range", {&far10, &s5}, -1, 50, false, false, 0},
        {"in range beats a stronger one out of range", {&s50out, &s10}, -1, 50, false, false, 1},
        {"equal in range: the later", {&s10, &s10}, -1, 50, false, false, 1},
        {"equal out of range: the earlier", {&s10out, &s10out2}, -1, 50, false, false, 0},
        {"preferred 10 before 25", {&s10, &s25}, 0, 50, false, false, 0},
        {"preferred 10 after 25", {&s25, &s10}, 1, 50, false, false, 0},
        {"no preference", {&s10, &s25}, -1, 50, false, false, 1},
        {"a preference beyond the list", {&s10, &s25}, 8, 50, false, false, 1},
        {"the preferred tripled saturates", {&strong, &stronger}, 0, 50, false, false, 0},
        {"no rounds left", {&s10, &noRounds}, -1, 50, false, false, 0},
        {"unlimited rounds", {&s10, &unlimited}, -1, 50, false, false, 1},
        {"indirect fire allowed", {&s10, &indirect}, -1, 50, false, false, 1},
        {"indirect fire left out", {&s10, &indirect}, -1, 50, true, false, 0},
        {"never a healing weapon", {&s10, &heal}, -1, 50, false, false, 0},
        {"only healing weapons", {&s25, &heal, &s50out}, -1, 50, false, true, 1},
    };
    for (const auto& c : cases) {
        Armoury armoury;
        EXPECT_EQ(ai::choseWeapon(armoury.list(c.arms), c.preferred, c.distance, ai::CSTInfantry, c.excludeIndirect,
                                  c.healing),
                  c.chosen)
            << c.what;
    }
}

TEST(WeaponChoice, TheDistanceIndependentChoiceFiltersKindsAndTheThrownChoiceTakesTheFirstInReach) {
    const Arm direct{20}, indirect{30, 0, 1000, 30, true}, heal{40, 0, 1000, 30, false, true}, weak{10},
        grenade{15, 5, 40, 2, false, false, true}, strongGrenade{50, 5, 40, 2, false, false, true},
        emptyGrenade{15, 0, 40, 0, false, false, true}, farGrenade{15, 100, 200, 2, false, false, true};
    const struct {
        std::vector<const Arm*> arms;
        int preferred;
        unsigned kinds;
        int chosen;
    } independent[] = {
        {{}, -1, ai::WKAll, -1},
        {{nullptr}, -1, ai::WKAll, -1},
        {{&direct, &indirect, &heal}, -1, ai::WKAll, 2},
        {{&direct, &indirect, &heal}, -1, ai::WKDirect, 0},
        {{&indirect, &heal}, -1, ai::WKDirect, -1},
        {{&direct, &indirect, &heal}, -1, ai::WKIndirect, 1},
        {{&direct, &indirect, &heal}, -1, 0, -1},
        {{&direct, &weak}, 1, ai::WKAll, 1},     // 10 x 3 beats 20
        {{&direct, &direct}, -1, ai::WKAll, 0},  // a tie: the earlier
    };
    for (const auto& c : independent) {
        Armoury armoury;
        EXPECT_EQ(ai::choseWeaponDistanceIndependent(c.preferred, ai::CSTInfantry, armoury.list(c.arms), c.kinds),
                  c.chosen);
    }
    const struct {
        std::vector<const Arm*> arms;
        float distance;
        int chosen;
    } thrown[] = {
        {{}, 10, -1},
        {{nullptr, nullptr}, 10, -1},
        {{&direct, &grenade}, 5, 1},                         // at exactly its minimum range
        {{&direct, &grenade}, 4.99f, -1},                    // short of it
        {{&direct, &grenade}, 10000, 1},                     // however far beyond its maximum range
        {{&emptyGrenade, &grenade, &strongGrenade}, 10, 1},  // the first usable, not the strongest
        {{&farGrenade, &grenade}, 10, 1},
    };
    for (const auto& c : thrown) {
        Armoury armoury;
        EXPECT_EQ(ai::soldier_choseThrownWeapon(armoury.list(c.arms), 0, c.distance, ai::CSTInfantry), c.chosen)
            << c.distance;
    }
}

// A strength type outside the weapons' strengths comes from content: it reads 0 (no weapon is
// strong against it) and is reported once per weapon template.
TEST(WeaponChoice, AStrengthTypeOutsideTheStrengthsChoosesNothingAndIsReportedOnce) {
    korrin_test::AssertCapture capture;
    Armoury armoury;
    const Arm arm;
    const std::vector<ai::Weapon*> weapons = armoury.list({&arm});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ai::choseWeapon(weapons, -1, 50, 9, false, false), -1);
        EXPECT_EQ(ai::choseWeaponDistanceIndependent(-1, -1, weapons, ai::WKAll), -1);
    }
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Strength type 9 is outside the 6 strengths of a weapon template: it "
              "reads 0");
    EXPECT_EQ(ai::choseWeapon(weapons, -1, 50, ai::CSTInfantry, false, false), 0);
}

// ---- the generators ----------------------------------------------------------------------------

// A main bot of side 1 that records how its controls were released; `kind` 1 makes it another
// kind of bot.
class Gunner final : public ai::BotMain {
public:
    explicit Gunner(unsigned id)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, kSide, nullptr,
                  nullptr) {}
    int getBotType() const override { return kind; }
    void resetAllControls(bool movement, bool aim, bool actions) override {
        releases += std::string(movement ? "m" : "-") + (aim ? "a" : "-") + (actions ? "t" : "-") + ";";
    }
    bool hasPlan() override { return getPlan() != nullptr; }
    int kind = 0;
    std::string releases;
};

using korrin_test::RefreshCounterTemplate;

// The vehicle generators' opening and nothing after it: a plan of one reset under the fire
// wrapper, in fire state 1.
class OpeningOnly final : public ai::BBPFire {
public:
    explicit OpeningOnly(int id) : BBPFire(id) {}
    void init(ai::Bot* bot, unsigned int target, int weapon, bool unoccupied, bool flag) override {
        initVehicle(bot, target, weapon, unoccupied, flag);
    }
    ai::BotScript* createPlan(ai::Bot* bot) override {
        if (openNotInitiated(bot)) return nullptr;
        openCheckBot(bot, "AIBotBehaviourPattern/BBPFire2d");
        openReleaseControls(bot);
        Opening opening;
        if (!openResolve(bot, "AIBotBehaviourPattern/BBPFire2d", opening) || !openChooseWeapon(bot, opening))
            return nullptr;
        return fireRoot(opening, 1, new ai::BAPAResetControls(true, true, true, getId()));
    }
};

struct FireGenerators : ::testing::Test {
    FireGenerators() { settings.setMaxNBots(8); }

    // An AI object of the side at the place, of the strength type, with the weapons given and a
    // refresh counter.
    unsigned int object(int side, const Pos3& at, const std::vector<ai::Weapon*>& weapons = {},
                        int strengthType = ai::CSTInfantry) {
        korrin_test::Thing& thing = world.things.emplace_back();
        thing.setAbsolutePosition(at);
        auto t = std::make_shared<ai::AITemplate>("Armed");
        t->types = 1 << ai::ITSoldier;
        auto physical = std::make_shared<ai::AITemplatePhysical>();
        physical->strengthType = strengthType;
        t->addPlugIn(physical);
        t->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        t->addPlugIn(std::make_shared<RefreshCounterTemplate>(refreshes));
        world.templates.push_back(t);
        thing.mAIObjectComp = t->createObject(side, &thing);
        world.objects.push_back(thing.mAIObjectComp);
        auto* made = static_cast<ai::AIObject*>(thing.mAIObjectComp);
        auto* armament = dynamic_cast<ai::AIObjectArmament*>(made->getPlugIn(ai::AOKArmament));
        for (size_t i = 0; i < weapons.size(); ++i) armament->setWeapon(int(i), weapons[i]);
        return made->getInformation(kSide);
    }
    Gunner& bot(const std::vector<ai::Weapon*>& weapons = {}) {
        bots.push_back(std::make_unique<Gunner>(unsigned(bots.size())));
        bots.back()->setCurrentEquipment(object(kSide, Pos3(0, 0, 0), weapons));
        return *bots.back();
    }

    korrin_test::AssertCapture capture;
    ai::AISettings settings;
    korrin_test::SoldierWorld world;
    Armoury armoury;
    int refreshes = 0;
    std::vector<std::unique_ptr<Gunner>> bots;
};

TEST_F(FireGenerators, KindsFlagsAndTheSharedPairFollowEachInit) {
    ai::BBPFire2d gunner(1);
    ai::BBPFire2dDriver driver(2);
    ai::BBPFire3d aircraft(3);
    ai::BBPFireInfantery soldier(4);
    ai::BBPFire* all[] = {&gunner, &driver, &aircraft, &soldier};
    const int kinds[] = {2, 3, 4, 5};
    std::vector<std::unique_ptr<Gunner>> six;
    for (unsigned i = 0; i < 6; ++i) six.push_back(std::make_unique<Gunner>(i));
    for (size_t k = 0; k < 4; ++k) {
        ai::BBPFire& g = *all[k];
        SCOPED_TRACE(kinds[k]);
        EXPECT_EQ(g.getImplementationType(), kinds[k]);
        EXPECT_EQ(g.getUrgencyGenerator(), nullptr);
        for (auto& b : six) EXPECT_FALSE(g.isInitiated(b.get()));
        g.init(six[3].get(), 77, 2, true, true);
        EXPECT_TRUE(g.isInitiated(six[3].get()));
        EXPECT_FALSE(g.isInitiated(six[4].get()));
        EXPECT_TRUE(g.isTargetUnoccupied());
        g.init(six[5].get(), 88, -1, false, true);
        EXPECT_FALSE(g.isTargetUnoccupied()) << "the pair is shared: the last init wins for every bot";
        EXPECT_TRUE(g.getSecondFlag());
        EXPECT_EQ(g.getTarget(six[3].get()), 77u);
        EXPECT_EQ(g.getPreferredWeapon(six[3].get()), 2);
        EXPECT_EQ(g.getTarget(six[5].get()), 88u);
        EXPECT_EQ(g.getTarget(six[0].get()), 0u);
        g.forceInitiated(six[0].get());
        EXPECT_TRUE(g.isInitiated(six[0].get()));
        g.unInit(six[3].get());
        EXPECT_FALSE(g.isInitiated(six[3].get()));
        EXPECT_TRUE(g.isInitiated(six[5].get()));
    }
    gunner.init(six[1].get(), 5, 0, false, false, true);
    EXPECT_TRUE(gunner.isLargeBore(six[1].get()));
    gunner.init(six[1].get(), 5, 0, false, false);
    EXPECT_FALSE(gunner.isLargeBore(six[1].get()));
    EXPECT_FALSE(driver.isLargeBore(six[3].get()));

    // The behaviour that feeds the generator; a later link replaces an earlier one.
    ai::BBFireUnarmed first(0, 0), second(1, 0);
    gunner.setUrgencyGenerator(&first);
    gunner.setUrgencyGenerator(&second);
    EXPECT_EQ(gunner.getUrgencyGenerator(), &second);
    EXPECT_EQ(capture.expressions(), "");
}

// Settings without bots give generators whose tables hold none: every bot is outside them, stays
// not initiated, nothing is stored and no plan comes; destroying them frees nothing twice.
TEST(FireGeneratorTables, WithoutTablesNothingIsStoredAndEveryBotIsReportedOnce) {
    korrin_test::AssertCapture capture;
    ai::AISettings settings;
    settings.setMaxNBots(0);
    Gunner bot(2);
    auto gunner = std::make_unique<ai::BBPFire2d>(6);
    auto soldier = std::make_unique<ai::BBPFireInfantery>(7);
    for (ai::BBPFire* g : {static_cast<ai::BBPFire*>(gunner.get()), static_cast<ai::BBPFire*>(soldier.get())}) {
        g->init(&bot, 5, 1, true, true);
        g->forceInitiated(&bot);
        EXPECT_FALSE(g->isInitiated(&bot));
        EXPECT_FALSE(g->isTargetUnoccupied());
        EXPECT_EQ(g->getTarget(&bot), ai::kNoInformation);
        EXPECT_EQ(g->createPlan(&bot), nullptr);
    }
    gunner.reset();
    soldier.reset();
    // The gunner's plan opens with its guard, which tells of a bot it was never prepared for.
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Bot id 2 is outside the 0 bots of plan generator 6"
              "\nSTREAM_DEBUG: Not initiated"
              "\nSTREAM_WARNING: Bot id 2 is outside the 0 bots of plan generator 7");
}

TEST_F(FireGenerators, TheOpeningStopsForAnUnpreparedBotAMissingTargetOrNoWeaponAndElseLabelsThePlan) {
    const Arm rifle{10, 0, 100};
    OpeningOnly opening(9);
    Gunner& b = bot(armoury.list({nullptr, &rifle}));
    const unsigned int target = object(kEnemy, Pos3(30, 0, 40));

    // Not prepared: the held plan is dropped; the script context is not this opening's to clear.
    auto* held = new ai::BAPAResetControls(true, true, true, 9);
    held->setOwner(&opening);
    b.setPlan(held);
    const unsigned freeBefore = ai::BAPAResetControls::s_pool.countFree();
    EXPECT_EQ(opening.createPlan(&b), nullptr);
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Not initiated");
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(ai::BAPAResetControls::s_pool.countFree(), freeBefore + 1);
    EXPECT_EQ(b.releases, "");

    const struct {
        const char* what;
        unsigned int target;
        int preferred;
        int strengthType;
        const char* output;
        int refreshes;
        int weapon;
    } cases[] = {
        {"a target gone", 0x00050009u, -1, 0, "\nSTREAM_DEBUG: No target", 0, -1},
        {"no weapon strong against it", target, -1, 3, "\nSTREAM_DEBUG: No adequate weapon!", 1, -1},
        {"the rifle", target, -1, 0, "", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = capture.output().size();
        refreshes = 0;
        b.releases.clear();
        const unsigned int aimedAt =
            c.strengthType == 0 ? c.target : object(kEnemy, Pos3(30, 0, 40), {}, c.strengthType);
        opening.init(&b, aimedAt, c.preferred, true, false);
        ai::BotScript* plan = opening.createPlan(&b);
        EXPECT_EQ(capture.output().substr(mark), c.output);
        EXPECT_EQ(b.releases, "m-t;");
        EXPECT_EQ(refreshes, c.refreshes) << "the bot's own equipment refreshed once";
        EXPECT_TRUE(opening.isInitiated(&b));
        if (c.weapon < 0) {
            EXPECT_EQ(plan, nullptr);
            continue;
        }
        auto* root = dynamic_cast<ai::BAPIWFire*>(plan);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getOwner(), &opening);
        EXPECT_EQ(root->getCreatorId(), 9);
        EXPECT_EQ(root->getTarget(), aimedAt);
        EXPECT_EQ(root->getPrimaryChoosenWeaponId(), c.weapon);
        EXPECT_EQ(root->getSecondaryChoosenWeaponId(), -1);
        EXPECT_TRUE(root->targetUnoccupiedAtCreation());
        EXPECT_EQ(root->getFireState(), 1);
        plan->destroyByOwner(&opening);
    }

    // Another kind of bot is reported under the generator's own source file, and the opening goes on.
    b.kind = 1;
    opening.init(&b, target, -1, false, false);
    ai::BotScript* plan = opening.createPlan(&b);
    // The refresh counter borrows the cover slot, so every record of these objects reports that it
    // has no cover plug-in ("pCover"); that is not what this checks.
    EXPECT_EQ(capture.expressionsBut({"pCover"}),
              "pRawBot->getBotType() == Bot::BotMain|Bot has not BotMain implementation;");
    ASSERT_FALSE(capture.get().empty());
    EXPECT_EQ(capture.get().back().path, "AIBotBehaviourPattern/BBPFire2d");
    ASSERT_NE(plan, nullptr);
    plan->destroyByOwner(&opening);
}

// A plan held by another owner is reported, not freed, and the bot lets go of it: it is freed once,
// by its owner.
TEST_F(FireGenerators, AForeignPlanIsReportedAndLeftToItsOwner) {
    ai::BBPFire3d aircraft(4);
    Gunner& b = bot();
    int owner = 0;
    auto* foreign = new ai::BAPAResetControls(true, true, true, 4);
    foreign->setOwner(&owner);
    b.setPlan(foreign);
    EXPECT_EQ(aircraft.createPlan(&b), nullptr);
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(capture.expressionsBut({"pCover"}), "pDestroyer == mpOwner|Destroyer is not owner of botscript;");
    foreign->destroyByOwner(&owner);
}

}  // namespace fire_pattern_test
