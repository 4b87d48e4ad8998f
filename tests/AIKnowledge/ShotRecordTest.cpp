// Shot records: the line test in the ground plane and the strengths copied at the settings' count.
#include <gtest/gtest.h>

#include <memory>

#include "../AI/UnitStrengths.h"
#include "AI/Module/AISettings.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "Engine/Io/AssertCapture.h"

namespace shot_record_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;

// Whether a place lies within a radius of the shot's line: the line through origin and target,
// unbounded, in x and z only; the bound counts as inside.
TEST(ShotRecords, APlaceIsNearAShotByItsDistanceFromTheLineInTheGroundPlane) {
    const ai::FireObject alongX(Pos3(0, 0, 0), Pos3(10, 0, 0), nullptr, false, 1.0f, 1.0f);
    const ai::FireObject slanted(Pos3(0, 0, 0), Pos3(3, 5, 4), nullptr, false, 1.0f, 1.0f);
    const ai::FireObject upward(Pos3(2, 0, 2), Pos3(2, 50, 2), nullptr, true, 1.0f, 1.0f);
    const struct {
        const ai::FireObject& shot;
        Pos3 at;
        float radius;
        bool within;
    } cases[] = {
        {alongX, Pos3(5, 3, 0), 1.0f, true},   // the height does not count
        {alongX, Pos3(50, 0, 0), 1.0f, true},  // past the target: the line is unbounded
        {alongX, Pos3(-50, 0, 0.5f), 1.0f, true},
        {alongX, Pos3(5, 0, 2), 1.0f, false},
        {alongX, Pos3(5, 0, 1), 1.0f, true},  // the bound is inside
        {alongX, Pos3(5, 0, -1), 1.0f, true},
        {slanted, Pos3(-4, 0, 3), 5.0f, true},  // 5 from the line (3, 4) in the ground plane
        {slanted, Pos3(-4, 0, 3), 4.99f, false},
        {upward, Pos3(900, 0, -900), 0.0f, true},  // no horizontal extent: every place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.y << " " << c.at.z << " r " << c.radius);
        EXPECT_EQ(c.shot.isWithinRadius(c.at, c.radius), c.within);
    }
}

// A record copies as many strengths as the settings have battle strength classes, into its own
// array: later changes to the caller's values do not reach it; so does a copy of the record.
TEST(ShotRecords, ARecordKeepsItsOwnCopyOfTheSettingsCountOfStrengths) {
    struct FourClasses final : ai::AISettings {
        int getNBattleStrengths() override { return 4; }
    } settings;
    float strengths[6] = {1, 2, 3, 4, 5, 6};
    auto* shot = new ai::FireObject(Pos3(1, 2, 3), Pos3(4, 5, 6), strengths, true, 7.5f, 1.0f);
    strengths[0] = strengths[3] = 100.0f;
    EXPECT_EQ(shot->getNStrengths(), 4);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shot->getStrength(i), i < 4 ? float(i + 1) : 0.0f) << i;
    EXPECT_TRUE(shot->getHit());
    EXPECT_EQ(shot->getOrigin(), Pos3(1, 2, 3));
    EXPECT_EQ(shot->getTarget(), Pos3(4, 5, 6));
    EXPECT_EQ(shot->getTime(), 7.5f);
    EXPECT_EQ(shot->getWeight(), 1.0f);
    auto* copy = new ai::FireObject(*shot);
    delete shot;
    EXPECT_EQ(copy->getNStrengths(), 4);
    EXPECT_EQ(copy->getStrength(3), 4.0f);
    delete copy;
}

// A kit template takes the battle strengths of the first soldier's unit, once; an object that is
// no unit is reported and leaves the template as it was.
TEST(KitTemplates, AKitLearnsItsBattleStrengthsFromAUnitOnly) {
    ai::AISettings settings;
    auto soldier = std::make_shared<ai::AITemplate>("Soldier");
    auto unit = std::make_shared<ai::AITemplateUnit>();
    unit->setBattleStrength(ai::CSTInfantry, 6);
    unit->setBattleStrength(ai::CSTAir, 2);
    soldier->addPlugIn(unit);
    auto crate = std::make_shared<ai::AITemplate>("Crate");
    ai::IAIObject* man = soldier->createObject(1, nullptr);
    ai::IAIObject* box = crate->createObject(1, nullptr);

    ai::KitTemplate kit(static_cast<vosk::qv::KitType>(1));
    kit.setBattleStrength(ai::CSTInfantry, 1);
    {
        korrin_test::AssertCapture capture;
        kit.initFromObject(box);
        EXPECT_EQ(capture.expressions(), "aiObject->isUnit()|Object with kit has no unit: " +
                                             static_cast<ai::AIObject*>(box)->getObjectTypeName() + ";");
    }
    EXPECT_FALSE(kit.isFilled());
    EXPECT_EQ(kit.getBattleStrength(ai::CSTInfantry), 1);
    korrin_test::giveUnitStrengths(static_cast<ai::AIObject*>(man), {6, 0, 0, 0, 0, 2});
    kit.initFromObject(man);
    EXPECT_TRUE(kit.isFilled());
    EXPECT_EQ(kit.getBattleStrength(ai::CSTInfantry), 6);
    EXPECT_EQ(kit.getBattleStrength(ai::CSTLightArmour), 0);
    EXPECT_EQ(kit.getBattleStrength(ai::CSTAir), 2);
    man->release();
    box->release();
}

}  // namespace shot_record_test
