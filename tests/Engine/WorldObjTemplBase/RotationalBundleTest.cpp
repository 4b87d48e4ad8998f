// Rotational bundles and their templates: the axes under held input at 1/30 s steps in both
// modes, remembered input, limits and free axes, the speed-dependent yaw, placement about the
// pivot inside the parent's record, the input mapping, the sound hooks and the networkable; the
// template's script lines and the text forms of the player input map.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObjTemplVehicle/LandingGearTemplate.h"
#include "Engine/WorldObject/Rotation.h"
#include "Golden.h"
#include "SimpleWorld.h"

using namespace simple_world;

namespace {

// The update step in seconds. Rates per second are divided by 30 to get the change per step, so 60
// degrees a second is 2 degrees a step.
constexpr float kStep = 1.0f / 30.0f;

// Records what a turning part asks of its sound.
class RecordingSound : public SoundObject {
public:
    // Keeps a reference to the caller's list, so a test can read and clear the calls while the
    // part owns the sound.
    explicit RecordingSound(std::vector<std::string>& calls) : mCalls(calls) {}
    void reload() override {}
    void start() override { mCalls.push_back("start"); }
    void stop() override { mCalls.push_back("stop"); }
    void setParameter(int number, float value) override {
        std::ostringstream text;
        // The number is written in the stream's default format, so a level of 360.0f is recorded
        // as "360".
        text << "level " << number << " " << value;
        mCalls.push_back(text.str());
    }
    void setAttachedToListener(bool on) override { mCalls.push_back(on ? "attached" : "free"); }

private:
    std::vector<std::string>& mCalls;
};

// A part with a sound, as a client would have.
class SoundingPart : public RotationalBundle {
public:
    // The sound is installed in the constructor, so it is there before the first update looks for
    // it.
    SoundingPart(const RotationalBundleTemplate* t, std::vector<std::string>& calls) : RotationalBundle(t) {
        mSound = std::make_unique<RecordingSound>(calls);
    }
};

// A landing gear part: a rotational bundle template under the landing gear's class id.
class GearTemplate : public RotationalBundleTemplate {
public:
    uint32_t getClassID() const override { return CID_LandingGearTemplate; }
};

class RotationalBundles : public ::testing::Test {
protected:
    // The vehicle names its child by the template name "turret", so the part's template is created
    // under that name. Mobile physics gives the root the node whose speed the yaw test sets.
    RotationalBundles() {
        part = world.createTemplate<RotationalBundleTemplate>("RotationalBundle", "turret");
        vehicle = world.createTemplate<BundleTemplate>("Bundle", "tank");
        vehicle->setHasMobilePhysics(true);
        vehicle->addTemplate("turret");
    }
    // A vehicle made from the templates as they are now; its first child is the turning part.
    RotationalBundle* makePart() {
        // The new vehicle replaces the one in root; parts from earlier calls keep working through
        // their own pointers. Parts go on reading their template after creation, which is why
        // tests change the template's settings between steps.
        root = world.createObject<Bundle>(vehicle);
        root->init();
        // The cast gives null if the child is missing or of another kind.
        return dynamic_cast<RotationalBundle*>(root->getChild());
    }
    // An input with one control in it. Calling set also marks the control as present, which
    // writing to mValues directly does not.
    static io::PlayerInput held(int control, float value) {
        io::PlayerInput input;
        input.set(control, value);
        return input;
    }
    // Updates this part alone, without the manager, so a test controls exactly how many steps it
    // gets.
    static void step(RotationalBundle* p, int steps = 1) {
        for (int i = 0; i < steps; ++i) p->handleUpdate(kStep, 0);
    }

    SimpleWorld world;
    RotationalBundleTemplate* part = nullptr;
    BundleTemplate* vehicle = nullptr;
    Bundle* root = nullptr;
};

// With the default acceleration of 0.1 and no automatic reset, a held input of 1 adds 0.1/30 to
// the speed in each step. After 300 steps the speed is 1. It is raised before the angle moves, so
// the angle is 0.1/900 * (1 + 2 + ... + 300) = 0.1/900 * 45150, about 5.0167.
TEST_F(RotationalBundles, DefaultsBringTheSpeedUpSlowlyUnderAHeldInput) {
    part->setInputToYaw(io::PIYaw);
    RotationalBundle* p = makePart();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->getFlags() & OFHasUpdate, 0u);
    EXPECT_NE(p->getFlags() & OFIsDynamic, 0u);
    for (int i = 0; i < 300; ++i) {
        p->handlePlayerInput(nullptr, held(io::PIYaw, 1), kStep);
        // Goes through the manager instead of calling the part, so the update flag checked above
        // has to be effective.
        world.manager->updateObjects(kStep, 0, 0);
    }
    EXPECT_NEAR(p->getRotationSpeed().x, 1.0f, 1e-4f);
    EXPECT_NEAR(p->getCurrentRotation().x, 5.0167f, 1e-3f);
    EXPECT_EQ(p->getCurrentRotation().y, 0.0f);
    EXPECT_EQ(p->getCurrentRotation().z, 0.0f);
    // The part stands where its angles say.
    EXPECT_NEAR(getYawPitchRoll(p->getRelativeTransformation()).x, p->getCurrentRotation().x, 1e-3f);
}

TEST_F(RotationalBundles, AutomaticResetFollowsTheTargetAndReturnsToZeroExactly) {
    part->setAutomaticReset(true);
    part->setInputToYaw(io::PIYaw);
    part->setMaxRotation(Vec3(30, 0, 0));
    // The acceleration acts as the turning rate in this mode: 60 degrees a second is 2 a step. An
    // input of 1 aims at the maximum of 30, which is reached in step 15 and held in step 16.
    part->setAcceleration(Vec3(60, 0.1f, 0.1f));
    RotationalBundle* p = makePart();
    for (int i = 1; i <= 16; ++i) {
        p->handlePlayerInput(nullptr, held(io::PIYaw, 1), kStep);
        step(p);
        EXPECT_EQ(p->getCurrentRotation().x, std::min(2.0f * i, 30.0f)) << i;
    }
    EXPECT_EQ(p->getRotationSpeed().x, 0.0f);
    // An empty input moves the target back to 0. From 30, 14 steps of 2 leave 2, the next step
    // reaches 0, and one more shows that the axis does not overshoot.
    p->handlePlayerInput(nullptr, io::PlayerInput(), kStep);
    step(p, 14);
    EXPECT_EQ(p->getCurrentRotation().x, 2.0f);
    step(p, 2);
    EXPECT_EQ(p->getCurrentRotation().x, 0.0f);
}

TEST_F(RotationalBundles, RememberedInputIsUsedUpOverTheFollowingSteps) {
    // A target reached in one step shows the effective input v as the angle v * 100.
    part->setAutomaticReset(true);
    part->setRememberExcessInput(true);
    part->setInputToYaw(io::PIThrottle);
    part->setMinRotation(Vec3(-100, 0, 0));
    part->setMaxRotation(Vec3(100, 0, 0));
    // 6000 degrees a second is 200 a step, the whole way from -100 to 100, so the angle after a
    // step is the target itself and not a point on the way to it.
    part->setAcceleration(Vec3(6000, 0.1f, 0.1f));
    RotationalBundle* p = makePart();
    // Of the 5 given, 1 takes effect in this step and the other 4 are remembered.
    p->handlePlayerInput(nullptr, held(io::PIThrottle, 5), kStep);
    step(p);
    EXPECT_EQ(p->getCurrentRotation().x, 100.0f);
    EXPECT_EQ(p->getExcessInput().x, 4.0f);
    p->handlePlayerInput(nullptr, io::PlayerInput(), kStep);
    // With no new input, each step takes 1 from the remembered amount and still acts as full
    // input. When 0 is left, the following step returns to the centre.
    for (float left : {3.0f, 2.0f, 1.0f, 0.0f}) {
        step(p);
        EXPECT_EQ(p->getCurrentRotation().x, 100.0f);
        EXPECT_EQ(p->getExcessInput().x, left);
    }
    step(p);
    EXPECT_EQ(p->getCurrentRotation().x, 0.0f);

    // Input against the remembered excess drops it at once.
    p->handlePlayerInput(nullptr, held(io::PIThrottle, 40), kStep);
    step(p);
    EXPECT_EQ(p->getExcessInput().x, 39.0f);
    // The opposite sign clears all 39 and takes effect in the same step, so the part goes from 100
    // to -100 without working off the remainder.
    p->handlePlayerInput(nullptr, held(io::PIThrottle, -1), kStep);
    step(p);
    EXPECT_EQ(p->getExcessInput().x, 0.0f);
    EXPECT_EQ(p->getCurrentRotation().x, -100.0f);
}

TEST_F(RotationalBundles, TheYawShrinksWhileTheVehicleIsFast) {
    // At least one axis needs a maximum speed, or the update ends before it reaches the yaw. Pitch
    // and roll stay at 0 so that they take no part.
    part->setMaxSpeed(Vec3(1, 0, 0));
    part->setLesserYawAtSpeed(2);
    RotationalBundle* p = makePart();
    p->setCurrentRotation(Vec3(40, 0, 0));
    // The speed of 16 belongs to the vehicle's physics node, not to the part. At this speed the
    // yaw is halved in each step: 40, 20, 10.
    root->getPhysicsNode()->setPositionalSpeed(Vec3(0, 0, 16));
    step(p);
    EXPECT_FLOAT_EQ(p->getCurrentRotation().x, 20.0f);
    step(p);
    EXPECT_FLOAT_EQ(p->getCurrentRotation().x, 10.0f);
    root->getPhysicsNode()->setPositionalSpeed(Vec3(0, 0, 2));  // not above the speed
    step(p);
    EXPECT_FLOAT_EQ(p->getCurrentRotation().x, 10.0f);

    // Without a physics node there is no speed to compare, so the update reports an error and
    // leaves the yaw as it is.
    vehicle->removePhysicsNodeComponent(root);
    // Empties the message channel, so that the comparison below sees what this one step wrote.
    world.takeChannel();
    step(p);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: No physicsNodeComp!");
    EXPECT_FLOAT_EQ(p->getCurrentRotation().x, 10.0f);
}

TEST_F(RotationalBundles, AFreeAxisWrapsAndALimitStopsTheAxisAndItsSound) {
    // 360 degrees a second is 12 a step, so 40 steps turn 480 degrees, past the half turn where
    // the angle wraps. With both limits at 0 the yaw is free, and a free axis does not report a
    // limit.
    part->setContinousRotationSpeed(Vec3(360, 0, 0));
    RotationalBundle* spinner = makePart();
    for (int i = 0; i < 40; ++i) {
        step(spinner);
        EXPECT_LE(std::fabs(spinner->getCurrentRotation().x), 180.0f);
    }
    EXPECT_FALSE(spinner->getAtLimit());
    EXPECT_EQ(spinner->getRotationSoundLevel(), 360.0f);

    part->setContinousRotationSpeed(Vec3(0, 0, 0));
    part->setMinRotation(Vec3(0, -10, 0));
    part->setMaxRotation(Vec3(0, 20, 0));
    // Pitch is the one axis with a maximum speed here. Were yaw and roll to run as well, they
    // would clear the limit flag that pitch sets, as the end of this test shows.
    part->setMaxSpeed(Vec3(0, 1, 0));
    RotationalBundle* gun = makePart();
    gun->setCurrentRotation(Vec3(0, 19, 0));
    // At 180 degrees a second a step covers about 6 degrees, so 19 would become about 25 and is
    // held at 20. The sound level reads 0 at the limit although the speed is kept.
    gun->setRotationSpeed(Vec3(0, 180, 0));
    step(gun);
    EXPECT_EQ(gun->getCurrentRotation().y, 20.0f);
    EXPECT_TRUE(gun->getAtLimit());
    EXPECT_EQ(gun->getRotationSoundLevel(), 0.0f);
    // An angle beyond the lower limit is brought back to it: -30 moves to about -24, which is
    // still below -10.
    gun->setCurrentRotation(Vec3(0, -30, 0));
    step(gun);
    EXPECT_EQ(gun->getCurrentRotation().y, -10.0f);
    // The free yaw and roll of the defaults clear the flag again in the same update.
    part->setMaxSpeed(Vec3(1, 1, 1));
    gun->setCurrentRotation(Vec3(0, 19, 0));
    step(gun);
    EXPECT_EQ(gun->getCurrentRotation().y, 20.0f);
    EXPECT_FALSE(gun->getAtLimit());
    // The speed was not set again, so it is still close to 180 from before. With the limit flag
    // clear, the sound level shows it.
    EXPECT_GT(gun->getRotationSoundLevel(), 179.0f);
}

TEST_F(RotationalBundles, PlacedAboutThePivotInsideTheParentsRecord) {
    vehicle->setPosition(Vec3(0, 2, 0), 0);
    vehicle->setRotation(Vec3(90, 0, 0), 0);
    part->setPivotPosition(Vec3(1, 0, 0));
    RotationalBundle* p = makePart();
    p->setCurrentRotation(Vec3(90, 0, 0));
    // Places the part from its angles at once, without an update.
    p->setState();
    // The pivot turned by the part's yaw, then by the record's, then moved by the record.
    const Mat4& m = p->getRelativeTransformation();
    // Elements 12 to 14 hold the position. The pivot (1, 0, 0) turned by 90 + 90 degrees is (-1,
    // 0, 0), and the record's offset of 2 in height gives (-1, 2, 0).
    EXPECT_NEAR(m[12], -1.0f, 1e-5f);
    EXPECT_NEAR(m[13], 2.0f, 1e-5f);
    EXPECT_NEAR(m[14], 0.0f, 1e-5f);
    // A half turn can come out as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::fabs(getYawPitchRoll(m).x), 180.0f, 1e-3f);

    // The first update with a parent places the part; with no maximum speed nothing turns after.
    part->setMaxSpeed(Vec3(0, 0, 0));
    part->setInputToYaw(io::PIYaw);
    RotationalBundle* still = makePart();
    still->setCurrentRotation(Vec3(90, 0, 0));
    // Setting the angles does not move the part by itself: until the first update it stands at the
    // plain record, without pivot or yaw.
    EXPECT_EQ(still->getRelativeTransformation(), vehicle->getTransformation(0));
    still->handlePlayerInput(nullptr, held(io::PIYaw, 1), kStep);
    step(still, 5);
    EXPECT_EQ(still->getCurrentRotation(), Vec3(90, 0, 0));
    EXPECT_NEAR(still->getRelativeTransformation()[12], -1.0f, 1e-5f);
}

// In the default mode setState takes the angles as they are, even outside the limits. With
// automatic reset it clamps them: 50 yaw becomes 10, while pitch and roll become 0.
TEST_F(RotationalBundles, SetStateClampsOnlyInTheAutomaticResetMode) {
    part->setMinRotation(Vec3(-10, 0, 0));
    part->setMaxRotation(Vec3(10, 0, 0));
    RotationalBundle* p = makePart();
    p->setCurrentRotation(Vec3(50, 50, -50));
    p->setState();
    EXPECT_EQ(p->getCurrentRotation(), Vec3(50, 50, -50));
    part->setAutomaticReset(true);
    p->setState();
    // The pitch and roll limits are both 0 and clamp all the same.
    EXPECT_EQ(p->getCurrentRotation(), Vec3(10, 0, 0));
}

TEST_F(RotationalBundles, InputsFollowTheMappingTheCriticalStateAndLeaving) {
    part->setInputToYaw(io::PIThrottle);
    // A mapping outside the range of inputs is accepted and leaves the axis at 0.
    part->setInputToPitch(60);  // outside the inputs
    part->setInputToRoll(io::PIFire);
    vehicle->setHasArmor(true);
    vehicle->setCriticalDamage(5);
    RotationalBundle* p = makePart();
    io::PlayerInput input = held(io::PIThrottle, 0.5f);
    // The value alone must not count: the roll stays at 0 because the presence mark is not set.
    input.mValues[io::PIFire] = 1;  // a value that is not marked present
    p->handlePlayerInput(nullptr, input, kStep);
    EXPECT_EQ(p->getInput(), Vec3(0.5f, 0, 0));

    root->handleDamage(7);  // the vehicle turns critical and tells its parts
    EXPECT_TRUE(p->getCriticalState());
    p->handlePlayerInput(nullptr, input, kStep);
    // In the critical state the part takes a fifth of the input, so 0.5 becomes 0.1.
    EXPECT_FLOAT_EQ(p->getInput().x, 0.1f);

    // A player leaving the vehicle: the root passes message 3 down.
    root->handleMessage(3, nullptr);
    EXPECT_EQ(p->getInput(), Vec3(0, 0, 0));

    // Pitch keeps its mapping to 60, so the check covers both ways of having no input, even with
    // all controls held at 1.
    part->setInputToYaw(io::PINone);
    part->setInputToRoll(io::PINone);
    io::PlayerInput everything;
    for (int i = 0; i < io::PINumInput; ++i) everything.set(i, 1);
    p->handlePlayerInput(nullptr, everything, kStep);
    EXPECT_EQ(p->getInput(), Vec3(0, 0, 0));
}

TEST_F(RotationalBundles, SoundHooksFollowTheLevel) {
    std::vector<std::string> calls;
    part->setContinousRotationSpeed(Vec3(360, 0, 0));
    // Called for the vehicle in root, to which the part with the recording sound is then added by
    // hand.
    makePart();
    auto* p = new SoundingPart(part, calls);
    root->addChild(p);
    step(p);
    // The order counts: the sound is started before its level is set, and then it is marked as not
    // attached to the listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "level 0 360", "free"}));

    calls.clear();
    part->setContinousRotationSpeed(Vec3(0, 0, 0));
    part->setMaxSpeed(Vec3(0, 0, 0));
    // The part has stopped turning, but its sound is not told so yet. The stop comes with the next
    // update that runs to its end.
    step(p);  // no maximum speed: the update ends before the sound
    EXPECT_TRUE(calls.empty());
    part->setMaxSpeed(Vec3(1, 1, 1));
    step(p);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));

    calls.clear();
    // The same rotation that gave three calls above gives none here, because the template answers
    // with the landing gear's class id.
    GearTemplate gear;
    gear.setContinousRotationSpeed(Vec3(360, 0, 0));
    auto* wheel = new SoundingPart(&gear, calls);
    root->addChild(wheel);
    step(wheel);
    EXPECT_TRUE(calls.empty());
    // The part refers to a template that is local to this test, so it is destroyed while that
    // template still exists.
    wheel->immediateDestroy();
}

// The failure costs the part its networkable but not its existence: it is still created, and a
// message is left in the channel.
TEST_F(RotationalBundles, ANetworkableThatCannotBeMadeIsReported) {
    part->setNetworkableInfo("turret_info");
    world.takeChannel();
    RotationalBundle* p = makePart();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getNetworkable(), nullptr);
    EXPECT_EQ(world.takeChannel(), "\nFORMAT_DEBUG: Failed to create RotationalBundle networkable");
}

// ---- Templates -------------------------------------------------------------------------------

TEST_F(RotationalBundles, TemplateDefaultsAndItsScriptLines) {
    EXPECT_EQ(part->queryImplementation(CID_RotationalBundleTemplate), part);
    EXPECT_EQ(part->queryImplementation(CID_BundleTemplate), static_cast<BundleTemplate*>(part));
    EXPECT_EQ(part->queryImplementation(CID_CameraTemplate), nullptr);
    EXPECT_EQ(part->getMaxSpeed(), Vec3(1, 1, 1));
    EXPECT_EQ(part->getAcceleration(), Vec3(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(part->getInputToYaw(), io::PINone);
    // A template left at its defaults writes its create line and nothing else.
    EXPECT_EQ(scriptText(part), "ObjectTemplate.create RotationalBundle turret\n");

    part->addTemplate("barrel");
    part->setPosition(Vec3(0, 0.5f, 2), 0);
    part->setMaxSpeed(Vec3(1, 1, 2));
    part->setInputToPitch(io::PIMouseLookY);
    part->setAcceleration(Vec3(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(scriptText(part), golden("rotational-bundle.con"));

    const std::string base = "ObjectTemplate.create RotationalBundle row\n";
    // Each row changes one setting of a fresh template and gives the line this must add. The two
    // small maximum rotations enclose the tolerance: 0.0002 counts as different from 0 and is
    // written, 0.00009 is not. Lambdas without captures convert to the plain function pointer.
    const struct {
        void (*set)(RotationalBundleTemplate&);
        const char* line;
    } rows[] = {
        {[](RotationalBundleTemplate& t) { t.setMinRotation(Vec3(0, 0, -45)); },
         "ObjectTemplate.setMinRotation 0/0/-45\n"},
        {[](RotationalBundleTemplate& t) { t.setMaxRotation(Vec3(0.0002f, 0, 0)); },
         "ObjectTemplate.setMaxRotation 0.0002/0/0\n"},
        {[](RotationalBundleTemplate& t) { t.setMaxRotation(Vec3(0.00009f, 0, 0)); }, ""},
        {[](RotationalBundleTemplate& t) { t.setPivotPosition(Vec3(1, 2, 3)); },
         "ObjectTemplate.setPivotPosition 1/2/3\n"},
        {[](RotationalBundleTemplate& t) { t.setAcceleration(Vec3(0.1f, 0.2f, 0.1f)); },
         "ObjectTemplate.setAcceleration 0.1/0.2/0.1\n"},
        {[](RotationalBundleTemplate& t) { t.setContinousRotationSpeed(Vec3(0, 90, 0)); },
         "ObjectTemplate.setContinousRotationSpeed 0/90/0\n"},
        {[](RotationalBundleTemplate& t) { t.setInputToYaw(io::PIYaw); }, "ObjectTemplate.setInputToYaw c_PIYaw\n"},
        {[](RotationalBundleTemplate& t) { t.setInputToRoll(io::PIZoomMap); },
         "ObjectTemplate.setInputToRoll c_PIZoomMap\n"},
        // An input of no constant is written as its number, which reads back.
        {[](RotationalBundleTemplate& t) { t.setInputToPitch(60); }, "ObjectTemplate.setInputToPitch 60\n"},
        {[](RotationalBundleTemplate& t) { t.setAutomaticReset(true); }, "ObjectTemplate.setAutomaticReset 1\n"},
        {[](RotationalBundleTemplate& t) { t.setAutomaticYawStabilization(true); },
         "ObjectTemplate.automaticYawStabilization 1\n"},
        {[](RotationalBundleTemplate& t) { t.setAutomaticPitchStabilization(true); },
         "ObjectTemplate.automaticPitchStabilization 1\n"},
        {[](RotationalBundleTemplate& t) {
             t.setLesserYawAtSpeed(5);
             // Setting 0 after 5 changes nothing, so the script still holds 5.
             t.setLesserYawAtSpeed(0);
         },
         "ObjectTemplate.setLesserYawAtSpeed 5\n"},
        {[](RotationalBundleTemplate& t) { t.setRememberExcessInput(true); }, "ObjectTemplate.rememberExcessInput 1\n"},
    };
    for (const auto& row : rows) {
        // Names the failing row in the output, since all rows share the checks below.
        SCOPED_TRACE(row.line);
        auto* t = world.createTemplate<RotationalBundleTemplate>("RotationalBundle", "row");
        row.set(*t);
        EXPECT_EQ(scriptText(t), base + row.line);
        // The next row creates its template under the same name, so this one has to go first, and
        // no setting carries over.
        objectTemplateManager->deleteTemplate("row");
    }
}

TEST_F(RotationalBundles, LesserYawSwitchAndMouseControl) {
    // A negative speed does not turn the feature on, a positive one does, and 0 then leaves both
    // the switch and the stored speed alone.
    part->setLesserYawAtSpeed(-1);
    EXPECT_FALSE(part->getHasLesserYawAtSpeed());
    part->setLesserYawAtSpeed(5);
    part->setLesserYawAtSpeed(0);
    EXPECT_TRUE(part->getHasLesserYawAtSpeed());
    EXPECT_EQ(part->getLesserYawAtSpeed(), 5.0f);

    part->setInputToYaw(io::PIYaw);
    EXPECT_FALSE(part->getPotentiallyMouseControlled());
    // Roll alone is enough for the answer to be true, while yaw stays on a control that does not
    // count.
    for (int input : {io::PIPitch, io::PIRoll, io::PIMouseLookX, io::PIMouseLookY}) {
        part->setInputToRoll(input);
        EXPECT_TRUE(part->getPotentiallyMouseControlled()) << input;
    }
    // The answer follows the present mapping and does not stick once an axis has used the mouse.
    part->setInputToRoll(io::PIThrottle);
    EXPECT_FALSE(part->getPotentiallyMouseControlled());
}

TEST_F(RotationalBundles, PlayerInputNamesBothWays) {
    int named = 0;
    // The range starts below the first named value and ends above the last, so the gaps and both
    // ends are covered. A value without a name must write nothing and leave a warning.
    for (int value = -2; value <= 54; ++value) {
        std::ostringstream out;
        world.takeChannel();
        out << static_cast<io::PlayerInputMap>(value);
        const std::string written = out.str();
        if (written.empty()) {
            EXPECT_EQ(world.takeChannel(), "\nSTREAM_WARNING: Error: Unknown PlayerInputMap") << value;
            continue;
        }
        ++named;
        ASSERT_EQ(written.rfind("c_PI", 0), 0u) << value;
        // Writing puts "c_" in front but reading expects the name without it, so the first two
        // characters are cut off. The extra word shows that reading stops at the space.
        std::istringstream in(written.substr(2) + " rest");
        io::PlayerInputMap read = io::PINone;
        in >> read;
        EXPECT_EQ(static_cast<int>(read), value);
        EXPECT_EQ(world.takeChannel(), "");
    }
    EXPECT_EQ(named, 38);  // 0 to 29, 44 to 48, 50 to 52
    std::ostringstream check;
    // These two constants exist but have no text form, so both write nothing.
    check << io::PICameraMode1 << io::PIShowScoreBoard;
    EXPECT_EQ(check.str(), "");

    // A name must match as a whole and in its case: a kept prefix, small letters and an extra
    // character all fail.
    for (const char* word : {"c_PIYaw", "piyaw", "PIYaw2"}) {
        world.takeChannel();
        std::istringstream in(word);
        // Starts at a valid input, so the -1 below must have been stored by the failed read.
        io::PlayerInputMap read = io::PIYaw;
        in >> read;
        EXPECT_EQ(static_cast<int>(read), -1);
        EXPECT_EQ(world.takeChannel(),
                  std::string("\nSTREAM_WARNING: Error: ") + word + " is not a known PlayerInputMap");
    }
}

}  // namespace
