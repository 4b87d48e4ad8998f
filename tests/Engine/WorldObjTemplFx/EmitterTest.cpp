// Emitter templates: their defaults, commands, setters, script form (read back to the same bytes) and
// pre-caching; emitters: start and stop with their flags, lives and bundle count, and the emission
// interval.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "support/ConsoleLine.h"
#include "EffectModuleFixture.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObjTemplFx/ConsoleDistribution.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/EffectIntensityScale.h"
#include "Engine/WorldObjTemplFx/Emitter.h"
#include "Engine/WorldObjTemplFx/SpriteParticle.h"

using effect_test::EffectModule;
using korrin_test::runLine;
using namespace simple_world;

namespace {

// Checks emitter templates and the emitters made from them, partly through console lines and
// partly through direct calls. A create line leaves its template active, so the "ObjectTemplate."
// lines that follow reach it until another template is created or made active. Tests on objects
// make emitters through the fixture's world, send them message 0 to start and 1 to stop, and judge
// their state by flag bits. Expected output is drained from the world's channel, so a leftover
// warning or error shows up as a failed comparison with the empty text.
class Emitters : public EffectModule {
protected:
    // The const is cast away because the tests call setters on what the manager hands out. The
    // result is null both for an unknown name and for a template that does not answer to the
    // emitter id, so callers assert on it first.
    EmitterTemplate* emitterTemplate(const std::string& name) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
        return t != nullptr ? static_cast<EmitterTemplate*>(t->queryImplementation(CID_EmitterTemplate)) : nullptr;
    }
    // A template made by the lines after its create line, left active.
    EmitterTemplate* make(const std::string& name, const std::string& lines = "") {
        // The create line answers with the new template's name. EXPECT rather than ASSERT is used
        // because the method returns a value.
        EXPECT_EQ(runLine("ObjectTemplate.create Emitter " + name), name);
        // These lines name no template, so they must run straight after the create line, while the
        // new template is the active one.
        run(lines);
        return emitterTemplate(name);
    }
    // Both update flags must be set and the disabled flag clear. An object with one update flag
    // alone is neither playing nor stopped, so the two helpers are not each other's negation.
    static bool playing(IObject* o) {
        return (o->getFlags() & (OFHasUpdate | OFHasVisualUpdate | OFIsDisabled)) == (OFHasUpdate | OFHasVisualUpdate);
    }
    static bool stopped(IObject* o) {
        return (o->getFlags() & (OFHasUpdate | OFHasVisualUpdate | OFIsDisabled)) == OFIsDisabled;
    }
};

// Settings are read, set and read again through the console, so a wrong default and a setter that
// does not store fail on separate lines.
TEST_F(Emitters, TemplatesStartWithTheirDefaultsAndTakeWholeValues) {
    EmitterTemplate* t = make("smoke");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->getFlags() & OTFPreCacheObject, 0u);
    // The same address must come back under each id, because emitterTemplate() casts the returned
    // void pointer straight to EmitterTemplate.
    for (uint32_t id : {CID_ObjectTemplate, CID_EmitterTemplate, CID_SimpleObjectTemplate})
        EXPECT_EQ(t->queryImplementation(id), static_cast<void*>(t)) << id;
    EXPECT_EQ(t->queryImplementation(CID_EffectBundleTemplate), nullptr);
    // The values are compared as text, so they are written the way the getter prints them: 2.5 and
    // not 2.50. A distribution reads as kind, first parameter, second parameter and sign flag.
    const struct {
        const char* command;
        const char* defaultValue;
        const char* setTo;  // read back as it is given
    } settings[] = {
        {"template", "", "Puff"},
        {"useCameraOrientation", "0", "1"},
        {"looping", "0", "1"},
        {"startAtCreation", "0", "1"},
        {"intensityAtSpeed", "0", "2.5"},
        {"addEmitterSpeed", "0", "1"},
        {"emitterSpeedScale", "1", "0.5"},
        {"startProbability", "1", "0.25"},
        {"lodDistance", "300", "120"},
        {"intensityOverTime", "", "0/2|100/0"},
        {"delay", "CRD_NONE/0/0/0", "CRD_UNIFORM/0.5/1/0"},
        {"timeToLive", "CRD_NONE/10/0/0", "CRD_UNIFORM/1/2/1"},
        {"intensity", "CRD_NONE/1/0/0", "CRD_NORMAL/5/1/0"},
        {"relativePositionInDof", "CRD_NONE/0/0/0", "CRD_UNIFORM/-1/1/0"},
        {"relativePositionInUp", "CRD_NONE/0/0/0", "CRD_NONE/2/0/1"},
        {"relativePositionInRight", "CRD_NONE/0/0/0", "CRD_EXPONENTIAL/3/0/0"},
        {"positionalSpeedInDof", "CRD_NONE/0/0/0", "CRD_NONE/4/0/0"},
        {"positionalSpeedInUp", "CRD_NONE/0/0/0", "CRD_NONE/5/0/0"},
        {"positionalSpeedInRight", "CRD_NONE/0/0/0", "CRD_NONE/6/0/0"},
        {"rotationalSpeedInDof", "CRD_NONE/1/0/0", "CRD_NONE/7/0/0"},
        {"rotationalSpeedInUp", "CRD_NONE/1/0/0", "CRD_NONE/8/0/0"},
        {"rotationalSpeedInRight", "CRD_NONE/1/0/0", "CRD_NONE/9/0/0"},
        {"startRotation", "CRD_NONE/1/0/0", "CRD_UNIFORM/0/360/0"},
        {"hasOverDamage", "0", "1"},
        {"noPhysics", "0", "1"},
        {"showInFirstPerson", "0", "1"},
        {"showInThirdPerson", "0", "1"},
        {"addChild", "0", "1"},
        {"moveToWaterSurface", "0", "1"},
    };
    // The values stay set after the loop, and the checks below build on them: a start chance of
    // 0.25 and the curve 0/2|100/0.
    for (const auto& s : settings) {
        SCOPED_TRACE(s.command);
        const std::string command = std::string("ObjectTemplate.") + s.command;
        EXPECT_EQ(runLine(command), s.defaultValue);
        EXPECT_EQ(runLine(command + " " + s.setTo), "");
        EXPECT_EQ(runLine(command), s.setTo);
    }
    // The start chance keeps only 0 to 1.
    for (const char* refused : {"1.5", "-0.1", "1.0001"}) {
        // A refused value gives the same empty answer as an accepted one, so only the query that
        // follows can tell them apart.
        EXPECT_EQ(runLine(std::string("ObjectTemplate.startProbability ") + refused), "");
        EXPECT_EQ(runLine("ObjectTemplate.startProbability"), "0.25") << refused;
    }
    // A curve is made anew from each text: 50/3 alone rises from 1 to 3 and stays there.
    EXPECT_FLOAT_EQ(t->getIntensityOverTime().getSample(25), 1.5f);
    // The curve from the table falls in a straight line from 2 at point 0 to 0 at point 100, so
    // point 75 gives 2 - 2 * 0.75 = 0.5.
    EXPECT_FLOAT_EQ(t->getIntensityOverTime().getSample(75), 0.5f);
    // With no point given at 0 the curve starts from 1, so point 25 lies halfway between 1 and 3
    // and gives 2. The old end point at 100 must be gone, or the value there would be 0.
    run("ObjectTemplate.intensityOverTime 50/3");
    for (const auto& [point, value] : {std::pair{0, 1.0f}, {25, 2.0f}, {50, 3.0f}, {100, 3.0f}})
        EXPECT_FLOAT_EQ(t->getIntensityOverTime().getSample(point), value) << point;
    // A bundle template takes none of them.
    EXPECT_EQ(runLine("ObjectTemplate.create EffectBundle fire"), "fire");
    EXPECT_EQ(runLine("ObjectTemplate.looping"), "Unknown object or method!");
    // This command exists for bundles too, so it answers with the bundle's own value and not with
    // the CRD_UNIFORM/1/2/1 that was set on smoke above.
    EXPECT_EQ(runLine("ObjectTemplate.timeToLive"), "CRD_NONE/1/0/0");
}

// Calls the setters directly and compares the stored distribution as text, which shows the order
// of the parameters and the sign flag as well as their values.
TEST_F(Emitters, SettersClipTheirParameters) {
    EmitterTemplate* t = make("spark");
    ASSERT_NE(t, nullptr);
    // The inputs -2 and -1 are stored as 0 and 1, and the sign flag passed as true reads back as
    // 0.
    t->setIntensity(CRD_UNIFORM, -2.0f, -1.0f, true);
    EXPECT_EQ(t->getIntensity().toString(), "CRD_UNIFORM/0/1/0");
    // The parameters come out with the smaller one first: 3 and 1 are stored as 1 and 3.
    t->setDelay(CRD_UNIFORM, 3.0f, 1.0f, true);
    EXPECT_EQ(t->getDelay().toString(), "CRD_UNIFORM/1/3/0");
    t->setTimeToLive(CRD_NONE, 2.0f, 4.0f, true);
    EXPECT_EQ(t->getTimeToLive().toString(), "CRD_NONE/2/4/0");
    // Nothing may have been reported so far. This has to be checked before the capture below takes
    // over the output.
    EXPECT_EQ(world.takeChannel(), "");
    // A life that is not above 0 in both parameters is reported, and kept.
    {
        korrin_test::AssertCapture capture;
        // The pair 5 and 0 is still put in order, giving 0/5, although the value is reported.
        t->setTimeToLive(CRD_NONE, 5.0f, 0.0f, false);
        EXPECT_EQ(t->getTimeToLive().toString(), "CRD_NONE/0/5/0");
        const auto& reports = capture.get();
        // ASSERT guards the reads of reports[0] below, which would be out of range on an empty
        // list.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].expression, "param1 > 0.0f && param2 > 0.0f");
        EXPECT_EQ(reports[0].message,
                  "Invalid timeToLive value set to emitter template \"spark\"! timeToLive can't be zero!");
        EXPECT_EQ(reports[0].path, "Engine/WorldObjTemplFx/Emitter");
        EXPECT_EQ(reports[0].line, 782);
    }
    // The capture has gone out of scope here, so the channel is pointed at the world's stream
    // again for the output that follows.
    setChannelStream(&world.channel);
    // The placement settings keep what they are given.
    t->setRelativePositionInUp(CRD_UNIFORM, 3.0f, -1.0f, true);
    EXPECT_EQ(t->getRelativePositionInUp().toString(), "CRD_UNIFORM/3/-1/1");
    // Here -2 keeps its sign. The position setting above also keeps 3 before -1 and its sign flag,
    // unlike intensity, delay and life.
    t->setRotationalSpeedInRight(CRD_NORMAL, -2.0f, 0.5f, false);
    EXPECT_EQ(t->getRotationalSpeedInRight().toString(), "CRD_NORMAL/-2/0.5/0");
    // Curve points take absolute values; points outside 0 to 100 are ignored.
    t->setIntensityOverTime(100, -4.0f);
    t->setIntensityOverTime(101, 9.0f);
    t->setIntensityOverTime(-1, 9.0f);
    EXPECT_EQ(ConsoleType<OverTimeDistribution>::format(t->getIntensityOverTime()), "100/4");
    // The curve runs from the implied 1 at point 0 to 4 at point 100, so the middle is 1 + 3 * 0.5
    // = 2.5.
    EXPECT_FLOAT_EQ(t->getIntensityOverTime().getSample(50), 2.5f);
    t->clearIntensityOverTime(100, 99);  // refused: from above to
    EXPECT_EQ(ConsoleType<OverTimeDistribution>::format(t->getIntensityOverTime()), "100/4");
    t->clearIntensityOverTime(0, 100);
    EXPECT_EQ(ConsoleType<OverTimeDistribution>::format(t->getIntensityOverTime()), "");
    // A curve without points samples as 1, so it leaves the emission rate as it is.
    EXPECT_FLOAT_EQ(t->getIntensityOverTime().getSample(100), 1.0f);
    // The value 2 is refused and the default 1 stays, while 0 below is accepted because the range
    // includes its ends.
    t->setStartProbability(2.0f);
    EXPECT_FLOAT_EQ(t->getStartProbability(), 1.0f);
    t->setStartProbability(0.0f);
    EXPECT_FLOAT_EQ(t->getStartProbability(), 0.0f);
}

// Compares saved scripts byte for byte, which fixes the order of the lines as well as their
// content.
TEST_F(Emitters, ScriptsWriteWhatDiffersFromTheDefaultsAndReadBack) {
    EmitterTemplate* t = make("plain");
    ASSERT_NE(t, nullptr);
    // The template name and the start rotation are written even at their defaults. The empty name
    // leaves a blank at the end of its line.
    EXPECT_EQ(scriptOf(t),
              "ObjectTemplate.create Emitter plain\n"
              "ObjectTemplate.template \n"
              "ObjectTemplate.startRotation CRD_NONE/1/0/0\n");
    // A distribution that differs from its default only in its sign flag is not written.
    run("ObjectTemplate.timeToLive CRD_NONE/10/0/1\nObjectTemplate.delay CRD_NONE/0/0/1");
    EXPECT_EQ(scriptOf(t),
              "ObjectTemplate.create Emitter plain\n"
              "ObjectTemplate.template \n"
              "ObjectTemplate.startRotation CRD_NONE/1/0/0\n");
    // Several distributions differ from their default in one part alone: relativePositionInRight
    // in its kind, relativePositionInDof in its second parameter. The speed scale is written here
    // although 1 is its default, while the plain script above leaves it out. The capital in
    // IntensityAtSpeed does no harm on reading back, since command names ignore letter case.
    const std::string own =
        "ObjectTemplate.template Puff\n"
        "ObjectTemplate.looping 1\n"
        "ObjectTemplate.startAtCreation 1\n"
        "ObjectTemplate.addEmitterSpeed 1\n"
        "ObjectTemplate.emitterSpeedScale 1\n"
        "ObjectTemplate.startProbability 0.5\n"
        "ObjectTemplate.lodDistance 120\n"
        "ObjectTemplate.delay CRD_UNIFORM/0/1/0\n"
        "ObjectTemplate.timeToLive CRD_NONE/10/2/0\n"
        "ObjectTemplate.intensity CRD_UNIFORM/5/10/1\n"
        "ObjectTemplate.intensityOverTime 0/2|100/0\n"
        "ObjectTemplate.IntensityAtSpeed 3\n"
        "ObjectTemplate.useCameraOrientation 1\n"
        "ObjectTemplate.relativePositionInDof CRD_NONE/0/1/0\n"
        "ObjectTemplate.relativePositionInUp CRD_NONE/1/0/0\n"
        "ObjectTemplate.relativePositionInRight CRD_NORMAL/0/0/0\n"
        "ObjectTemplate.positionalSpeedInDof CRD_NONE/2/0/0\n"
        "ObjectTemplate.positionalSpeedInUp CRD_NONE/3/0/0\n"
        "ObjectTemplate.positionalSpeedInRight CRD_NONE/4/0/0\n"
        "ObjectTemplate.rotationalSpeedInDof CRD_NONE/0/0/0\n"
        "ObjectTemplate.rotationalSpeedInUp CRD_NONE/1/1/0\n"
        "ObjectTemplate.rotationalSpeedInRight CRD_UNIFORM/1/0/0\n"
        "ObjectTemplate.startRotation CRD_UNIFORM/0/360/1\n"
        "ObjectTemplate.hasOverDamage 1\n"
        "ObjectTemplate.noPhysics 1\n"
        "ObjectTemplate.addChild 1\n"
        "ObjectTemplate.showInFirstPerson 1\n"
        "ObjectTemplate.showInThirdPerson 1\n"
        "ObjectTemplate.moveToWaterSurface 1\n";
    make("full", own);
    const std::string saved = scriptOf(emitterTemplate("full"));
    EXPECT_EQ(saved, "ObjectTemplate.create Emitter full\n" + own);
    // Read back on a fresh template manager, the lines save the same bytes.
    objectTemplateManager->deleteAll();
    // The saved text starts with its own create line, so make() is not needed. The template must
    // be looked up by name again, because pointers taken before deleteAll() belong to the old set.
    run(saved);
    ASSERT_NE(emitterTemplate("full"), nullptr);
    EXPECT_EQ(scriptOf(emitterTemplate("full")), saved);
    // A short write answers false.
    EXPECT_EQ(scriptOf(emitterTemplate("full"), uint32_t(saved.size() - 1)).rfind("(false) ", 0), 0u);
}

// Runs pre-caching with no child name, with an unknown one and with a real one. The first two must
// stay silent.
TEST_F(Emitters, PreCachingMakesAndLetsGoOneObjectOfWhatTheyGiveOff) {
    EXPECT_EQ(runLine("ObjectTemplate.create SpriteParticle Puff"), "Puff");
    EmitterTemplate* t = make("smoke");
    ASSERT_NE(t, nullptr);
    t->preCache();  // no child template named: nothing
    t->setTemplate("Missing");
    t->preCache();
    EXPECT_EQ(world.takeChannel(), "");
    t->setTemplate("Puff");
    // This goes through the manager and not through t->preCache(), which is where the "PreCaching
    // template" line is looked for.
    objectTemplateManager->preCacheObjects();
    EXPECT_NE(korrin_test::takeChannelText(world.channel).find("PreCaching template: smoke"), std::string::npos);
    // The sprite particle object made was let go and destroyed; the template has been used.
    const IObjectTemplate* puff = objectTemplateManager->getTemplate("Puff");
    // The flag is the trace left on Puff once an object has been made from it, since the object
    // itself is already gone.
    EXPECT_NE(puff->getFlags() & OTFTemplateHasBeenUsed, 0u);
    world.manager->deleteAllRegisteredObjects();
    EXPECT_EQ(world.takeChannel(), "");
}

// Uses three members that differ in how a start ends: one always fails its chance, one loops, and
// one names a template that does not exist.
TEST_F(Emitters, StartsAndStopsDrawTheirLivesAndCountWithTheirBundle) {
    EXPECT_EQ(runLine("ObjectTemplate.create SimpleObject Puff"), "Puff");
    make("never", "ObjectTemplate.template Puff\nObjectTemplate.startProbability 0");
    make("loop",
         "ObjectTemplate.template Puff\nObjectTemplate.looping 1\n"
         "ObjectTemplate.timeToLive CRD_UNIFORM/2/3/0\nObjectTemplate.delay CRD_NONE/0.5/0/0");
    make("lost", "ObjectTemplate.template Missing");
    EXPECT_EQ(runLine("ObjectTemplate.create EffectBundle fire"), "fire");
    // The bundle is the active template now, so this life of 0 is its own. The order of the
    // addTemplate lines decides the order of the children, and the members array below relies on
    // it.
    run("ObjectTemplate.timeToLive CRD_NONE/0/0/0\nObjectTemplate.addTemplate never\n"
        "ObjectTemplate.addTemplate loop\nObjectTemplate.addTemplate lost");
    auto* bundle = world.createObject<EffectBundle>(objectTemplateManager->getTemplate("fire"));
    ASSERT_NE(bundle, nullptr);
    bundle->init();
    Emitter* members[3] = {};
    int n = 0;
    // The children form a linked list through their siblings. The bound on n keeps the writes
    // inside the array, and a child of another class becomes null, which the loop below catches.
    for (IObject* c = bundle->getChild(); c != nullptr && n < 3; c = c->getNextSibling())
        members[n++] = dynamic_cast<Emitter*>(c);
    ASSERT_EQ(n, 3);
    Emitter* never = members[0];
    Emitter* loop = members[1];
    Emitter* lost = members[2];
    for (Emitter* e : members) {
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(stopped(e));
    }
    // Chance 0 never starts; no child template found leaves it stopped: both still count.
    for (int i = 0; i < 3; ++i) never->handleMessage(0, nullptr);
    lost->handleMessage(0, nullptr);
    EXPECT_TRUE(stopped(never));
    EXPECT_TRUE(stopped(lost));
    // The name Puff would resolve, yet a failed start chance leaves the child template unset.
    EXPECT_EQ(never->getChildTemplate(), nullptr);
    // The count follows start messages and not emitters that really play: three to never and one
    // to lost make 4, with both stopped.
    EXPECT_EQ(bundle->getNumEmittersPlaying(), 4);
    loop->handleMessage(0, nullptr);
    EXPECT_TRUE(playing(loop));
    EXPECT_EQ(loop->getChildTemplate(), objectTemplateManager->getTemplate("Puff"));
    EXPECT_FLOAT_EQ(loop->getDelay(), 0.5f);
    // The life is drawn at random between 2 and 3, so the check can state a range but no exact
    // value.
    EXPECT_GE(loop->getTimeToLive(), 2.0f);
    EXPECT_LE(loop->getTimeToLive(), 3.0f);
    EXPECT_EQ(bundle->getNumEmittersPlaying(), 5);
    // A looping stop: stopped, age 0, a new life; other messages change nothing.
    loop->setAge(1.5f);
    loop->handleMessage(7, nullptr);
    EXPECT_TRUE(playing(loop));
    loop->handleMessage(1, nullptr);
    EXPECT_TRUE(stopped(loop));
    EXPECT_EQ(loop->getAge(), 0.0f);
    EXPECT_GE(loop->getTimeToLive(), 2.0f);
    EXPECT_LE(loop->getTimeToLive(), 3.0f);
    // A non-looping member stays, stopped.
    lost->handleMessage(1, nullptr);
    EXPECT_TRUE(stopped(lost));
    // Within a bundle a stopped member is kept. The parentless emitter in the next test is
    // destroyed by the same message.
    EXPECT_FALSE(lost->isObjectDestroyed());
    world.manager->deleteAllRegisteredObjects();
    EXPECT_EQ(world.takeChannel(), "");
}

// Covers an emitter with no bundle above it, where init() decides whether it starts and a stop
// ends the object.
TEST_F(Emitters, AParentlessEmitterStartsAtCreationAndEndsAtItsStop) {
    EXPECT_EQ(runLine("ObjectTemplate.create SimpleObject Puff"), "Puff");
    const IObjectTemplate* t = make("flare", "ObjectTemplate.template Puff\nObjectTemplate.startAtCreation 1");
    auto* e = world.createObject<Emitter>(t);
    ASSERT_NE(e, nullptr);
    // Creating the object does not start it even with the setting on. The start comes with init().
    EXPECT_TRUE(stopped(e));
    e->init();
    EXPECT_TRUE(playing(e));
    // No life is set in the script, so the default CRD_NONE/10/0/0 gives exactly 10.
    EXPECT_FLOAT_EQ(e->getTimeToLive(), 10.0f);
    // After this message the object is marked destroyed, and e must not be used once the
    // registered objects are deleted below.
    e->handleMessage(1, nullptr);
    EXPECT_TRUE(e->isObjectDestroyed());
    world.manager->deleteAllRegisteredObjects();
    // Without starting at creation it waits for its start.
    run("ObjectTemplate.startAtCreation 0");
    // The template flare is still active when the line above runs, so this second emitter is made
    // with the setting off.
    auto* waiting = world.createObject<Emitter>(t);
    ASSERT_NE(waiting, nullptr);
    waiting->init();
    EXPECT_TRUE(stopped(waiting));
    world.manager->deleteAllRegisteredObjects();
    EXPECT_EQ(world.takeChannel(), "");
}

// The interval is 1 divided by the rate, and the rate is the intensity times the curve at the used
// part of the life, times the speed factor and the game's scale.
TEST_F(Emitters, TheEmissionIntervalReadsTheCurveWithinTheLife) {
    EmitterTemplate* t = make("rate",
                              "ObjectTemplate.intensity CRD_NONE/4/0/0\n"
                              "ObjectTemplate.intensityOverTime 0/2|100/0\n"
                              "ObjectTemplate.timeToLive CRD_NONE/10/0/0");
    auto* e = world.createObject<Emitter>(t);
    ASSERT_NE(e, nullptr);
    e->handleMessage(0, nullptr);  // a life of 10 s, no child template: it stays stopped
    ASSERT_FLOAT_EQ(e->getTimeToLive(), 10.0f);
    // At age 2.5 of 10 the curve is read at point 25, which gives 1.5 and a rate of 6. Speed 6
    // over a divisor of 3 doubles the rate of 8 to 16. A rate of 0 gives the interval 100 instead
    // of a division by zero.
    const struct {
        float age;
        float speed;
        float intensityAtSpeed;
        float expected;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 1.0f / 8.0f},    // 4 * 2
        {5.0f, 0.0f, 0.0f, 1.0f / 4.0f},    // 4 * 1, halfway
        {2.5f, 0.0f, 0.0f, 1.0f / 6.0f},    // 4 * 1.5
        {10.0f, 0.0f, 0.0f, 100.0f},        // rate 0 at the end
        {25.0f, 0.0f, 0.0f, 100.0f},        // past the life: the end of the curve
        {-3.0f, 0.0f, 0.0f, 1.0f / 8.0f},   // before it: the start
        {0.0f, 6.0f, 3.0f, 1.0f / 16.0f},   // speed twice the divisor
        {0.0f, -6.0f, 3.0f, 1.0f / 16.0f},  // the absolute value
        {0.0f, 6.0f, 1e-8f, 1.0f / 8.0f},   // a divisor of about 0 counts as none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        e->setAge(c.age);
        t->setIntensityAtSpeed(c.intensityAtSpeed);
        EXPECT_FLOAT_EQ(e->calcInvItensity(*t, c.speed), c.expected);
    }
    // The divisor is cleared so that the next results depend on the scale alone.
    t->setIntensityAtSpeed(0.0f);
    // The game's scale multiplies the rate.
    effectIntensityScale = [] { return 2.0f; };
    e->setAge(0.0f);
    EXPECT_FLOAT_EQ(e->calcInvItensity(*t, 0.0f), 1.0f / 16.0f);
    effectIntensityScale = [] { return std::numeric_limits<float>::infinity(); };
    // An infinite rate gives 0.01 and not 0, the counterpart of the 100 for a rate of 0.
    EXPECT_FLOAT_EQ(e->calcInvItensity(*t, 0.0f), 0.01f);
    // The hook is global, so it is cleared here or later tests would run with an infinite scale.
    effectIntensityScale = nullptr;
    EXPECT_EQ(world.takeChannel(), "");
    // No life: reported, and the curve's start is read.
    run("ObjectTemplate.timeToLive CRD_NONE/0/0/0");
    // The changed setting reaches the emitter only with a new start, which draws the life of 0
    // from the template.
    e->handleMessage(0, nullptr);
    e->setAge(1.0f);
    {
        korrin_test::AssertCapture capture;
        // With a life of 0 the age cannot be turned into a point on the curve, so point 0 is read:
        // 4 * 2 gives 1/8.
        EXPECT_FLOAT_EQ(e->calcInvItensity(*t, 0.0f), 1.0f / 8.0f);
        const auto& reports = capture.get();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].expression, "mTimeToLive > 0.0f");
        EXPECT_EQ(reports[0].message, "zero timetolive");
        EXPECT_EQ(reports[0].line, 107);
    }
    setChannelStream(&world.channel);
    world.manager->deleteAllRegisteredObjects();
}

}  // namespace
