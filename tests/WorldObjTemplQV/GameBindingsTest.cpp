// What every game object command does alike, shown with test commands on a test template kind and
// a kind built on it: the console types read and written (one table, random distributions
// included), get and set of properties, the methods' argument count, which templates and objects
// make a command active, a target gone between the check and the call, texts that a script could
// not read back, and the two class-wide commands. Also which class ids each game kind answers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldObjTemplFx/ConsoleDistribution.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/GameTemplates.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/ConsoleUnsignedTypes.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;

namespace {

// ---- The console types ------------------------------------------------------------------------

template <class T>
std::string readAndWrite(const std::string& text) {
    T value{};
    ConsoleType<T>::parse(text, value);
    return ConsoleType<T>::format(value);
}

struct TypeCase {
    const char* type;
    std::string (*readWrite)(const std::string&);
    std::string text;
    const char* written;
};

TEST(GameConsoleTypes, ReadAndWrittenAsTheCommandsDo) {
    const TypeCase cases[] = {
        {"int", &readAndWrite<int>, "12abc", "12"},
        {"int", &readAndWrite<int>, "abc", "0"},
        {"int", &readAndWrite<int>, " -7", "-7"},
        // No sign is read: "-1" is no number.
        {"U32", &readAndWrite<U32>, "-1", "0"},
        {"U32", &readAndWrite<U32>, "4294967295", "4294967295"},
        {"U32", &readAndWrite<U32>, "7x", "7"},
        {"float", &readAndWrite<float>, "0.1", "0.1"},
        {"float", &readAndWrite<float>, "100", "100"},
        {"float", &readAndWrite<float>, "1000000", "1e+06"},
        {"float", &readAndWrite<float>, "0.00001", "1e-05"},
        {"float", &readAndWrite<float>, "1e3", "1000"},
        {"float", &readAndWrite<float>, "abc", "0"},
        {"bool", &readAndWrite<bool>, "1", "1"},
        {"bool", &readAndWrite<bool>, "true", "0"},
        {"bool", &readAndWrite<bool>, "2", "0"},
        {"_STL::string", &readAndWrite<std::string>, "two words", "two"},
        // No word: the empty text, not an earlier call's word.
        {"_STL::string", &readAndWrite<std::string>, "  ", ""},
        {"Vec3", &readAndWrite<Vec3>, "1/2.5/-3", "1/2.5/-3"},
        {"Vec3", &readAndWrite<Vec3>, "1,2,3", "1/2/3"},
        {"Vec3", &readAndWrite<Vec3>, "5", "5/0/0"},
        {"Vec3", &readAndWrite<Vec3>, "1 2 3", "1/3/0"},
        {"Math::Vec3", &readAndWrite<MathVec3>, "1/2/3", "1/2/3"},
        {"Vec2", &readAndWrite<Vec2>, "1/2", "1/2"},
        {"Vec2", &readAndWrite<Vec2>, "3", "3/0"},
        // Random distributions: kind/first/second/flag.
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "CRD_UNIFORM/0.5/2/0", "CRD_UNIFORM/0.5/2/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "2", "CRD_NONE/0/0/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "CRD_NORMAL", "CRD_NORMAL/0/0/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "crd_uniform/1/2/0", "CRD_NONE/1/2/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "CRD_UNIFORM/1,2,0", "CRD_UNIFORM/1/2/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "CRD_NONE/3/0/1", "CRD_NONE/3/0/1"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "CRD_NONE/3/0/2", "CRD_NONE/3/0/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "CRD_NONE/3/0/true", "CRD_NONE/3/0/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "CRD_UNIFORM/1 2 0", "CRD_UNIFORM/1/0/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, " CRD_EXPONENTIAL /0.5/0/0",
         "CRD_EXPONENTIAL/0.5/0/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "CRD_NORMAL/1e6/0.00001/1",
         "CRD_NORMAL/1e+06/1e-05/1"},
        // A kind piece of 63 characters is read; one of 64 leaves everything 0.
        {"RandomDistribution", &readAndWrite<RandomDistribution>, std::string(63, 'x') + "/1/2/1", "CRD_NONE/1/2/1"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, std::string(64, 'x') + "/1/2/1", "CRD_NONE/0/0/0"},
        {"RandomDistribution", &readAndWrite<RandomDistribution>, "", "CRD_NONE/0/0/0"},
    };
    for (const TypeCase& c : cases) EXPECT_EQ(c.readWrite(c.text), c.written) << c.type << " \"" << c.text << "\"";
    EXPECT_EQ(ConsoleType<RandomDistribution>::format(RandomDistribution()), "CRD_NONE/1/0/0");
    EXPECT_STREQ(ConsoleType<RandomDistribution>::name, "RandomDistribution");
    // Any kind value but the four is written as none.
    EXPECT_EQ(RandomDistribution(ContRandDist(7), 1, 2, false).toString(), "CRD_NONE/1/2/0");
}

RandomDistribution distribution(const std::string& text) {
    RandomDistribution d;
    ConsoleType<RandomDistribution>::parse(text, d);
    return d;
}

TEST(RandomDistributions, DrawAsTheirKindSays) {
    const RandomDistribution uniform = distribution("CRD_UNIFORM/0.5/2/0");
    const RandomDistribution signedThree = distribution("CRD_NONE/3/0/1");
    const RandomDistribution exponential = distribution("CRD_EXPONENTIAL/0.5/0/0");
    const RandomDistribution unknown(ContRandDist(9), 4, 5, false);
    std::set<float> threes;
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float u = uniform.draw();
        EXPECT_TRUE(u > 0.5f && u <= 2.0f) << u;
        threes.insert(signedThree.draw());
        const float e = exponential.draw();
        ASSERT_TRUE(std::isfinite(e) && e >= 0.0f) << e;
        sum += e;
        EXPECT_EQ(RandomDistribution().draw(), 1.0f);
        EXPECT_EQ(distribution("2").draw(), 0.0f);
        EXPECT_EQ(distribution("CRD_NORMAL").draw(), 0.0f);
        EXPECT_EQ(distribution("crd_uniform/1/2/0").draw(), 1.0f);
        EXPECT_EQ(unknown.draw(), 0.0f);
    }
    EXPECT_EQ(threes, (std::set<float>{-3.0f, 3.0f}));
    EXPECT_NEAR(sum / kDraws, 0.5, 0.02);
    // Reading leaves the carried generator alone.
    RandomDistribution d;
    const int32_t state = d.generator().getState();
    ConsoleType<RandomDistribution>::parse("CRD_NORMAL/1/2/1", d);
    EXPECT_EQ(d.generator().getState(), state);
}

// ---- Test commands on a test kind -------------------------------------------------------------

constexpr uint32_t kProbeId = 99001;
constexpr uint32_t kProbeChildId = 99002;

// A template kind with one value of each console type.
class ProbeTemplate : public GameTemplateKind<ProbeTemplate, BundleTemplate, kProbeId> {
public:
    int getInt() const { return mInt; }
    void setInt(int v) { mInt = v; }
    U32 getU32() const { return mU32; }
    void setU32(U32 v) { mU32 = v; }
    float getFloat() const { return mFloat; }
    void setFloat(float v) { mFloat = v; }
    bool getBool() const { return mBool; }
    void setBool(bool v) { mBool = v; }
    const std::string& getText() const { return mText; }
    void setText(const std::string& v) { mText = v; }
    Vec2 getVec2() const { return mVec2; }
    void setVec2(const Vec2& v) { mVec2 = v; }
    Vec3 getVec3() const { return mVec3; }
    void setVec3(const Vec3& v) { mVec3 = v; }
    const RandomDistribution& getDistribution() const { return mDistribution; }
    void setDistribution(const RandomDistribution& v) { mDistribution = v; }
    void call(int a, float b) { mInt = a, mFloat = b; }

private:
    int mInt = 0;
    U32 mU32{};
    float mFloat = 0.1f;
    bool mBool = false;
    std::string mText;
    Vec2 mVec2{0, 0};
    Vec3 mVec3{1, 2.5f, -3};
    RandomDistribution mDistribution;
};
class ProbeChildTemplate final : public GameTemplateKind<ProbeChildTemplate, ProbeTemplate, kProbeChildId> {};

class ProbeModule final : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({kProbeId, "test.Probe", &ProbeTemplate::create});
        classes.push_back({kProbeChildId, "test.ProbeChild", &ProbeChildTemplate::create});
    }
};

template <class T, auto Get, auto Set>
ConsoleProperty<T> probeProperty(std::list<ConsoleObject*>& list, const char* name,
                                 const ConsoleBindingOptions& options = kOnTemplateOf<kProbeId>) {
    return ConsoleProperty<T>(list, name, &getOfActiveTemplate<ProbeTemplate, kProbeId, T, Get>,
                              &setOnActiveTemplate<ProbeTemplate, kProbeId, T, Set>, options);
}

std::list<ConsoleObject*> probeCommands;
SetConsoleClassDefaults sProbeTemplateDefaults("ObjectTemplate", c_fullAccess);
ConsoleProperty<int> sProbeInt =
    probeProperty<int, &ProbeTemplate::getInt, &ProbeTemplate::setInt>(probeCommands, "probeInt");
ConsoleProperty<U32> sProbeU32 =
    probeProperty<U32, &ProbeTemplate::getU32, &ProbeTemplate::setU32>(probeCommands, "probeU32");
ConsoleProperty<float> sProbeFloat =
    probeProperty<float, &ProbeTemplate::getFloat, &ProbeTemplate::setFloat>(probeCommands, "probeFloat");
ConsoleProperty<bool> sProbeBool =
    probeProperty<bool, &ProbeTemplate::getBool, &ProbeTemplate::setBool>(probeCommands, "probeBool");
ConsoleProperty<std::string> sProbeText = probeProperty<std::string, &ProbeTemplate::getText, &ProbeTemplate::setText>(
    probeCommands, "probeText", kOnTemplateOfScriptText<kProbeId>);
ConsoleProperty<Vec2> sProbeVec2 =
    probeProperty<Vec2, &ProbeTemplate::getVec2, &ProbeTemplate::setVec2>(probeCommands, "probeVec2");
ConsoleProperty<Vec3> sProbeVec3 =
    probeProperty<Vec3, &ProbeTemplate::getVec3, &ProbeTemplate::setVec3>(probeCommands, "probeVec3");
ConsoleProperty<MathVec3> sProbeMathVec3 =
    probeProperty<MathVec3, &ProbeTemplate::getVec3, &ProbeTemplate::setVec3>(probeCommands, "probeMathVec3");
ConsoleProperty<RandomDistribution> sProbeDistribution =
    probeProperty<RandomDistribution, &ProbeTemplate::getDistribution, &ProbeTemplate::setDistribution>(
        probeCommands, "probeDistribution");
ConsoleMethod<void(int, float)> sProbeCall(
    probeCommands, "probeCall",
    [](int a, float b) {
        if (auto* t = activeTemplateOf<ProbeTemplate, kProbeId>()) t->call(a, b);
    },
    kOnTemplateOf<kProbeId>);
ConsoleMethod<void(std::string, int)> sProbeNamed(
    probeCommands, "probeNamed",
    [](std::string name, int n) {
        if (auto* t = activeTemplateOf<ProbeTemplate, kProbeId>()) t->setText(name + std::to_string(n));
    },
    kOnTemplateOfScriptText<kProbeId>);
// Only for the derived kind.
ConsoleMethod<void()> sProbeChildOnly(
    probeCommands, "probeChildOnly", [] {}, kOnTemplateOf<kProbeChildId>);

SetConsoleClassDefaults sProbeObjectDefaults("Object", c_fullAccess);
// The active object's template's int, for objects of the test kind exactly.
ConsoleProperty<int> sProbeObjectInt(
    probeCommands, "probeObjectInt",
    [] {
        IObject* o = getActiveObjectOfTemplate(kProbeId);
        return o != nullptr ? static_cast<const ProbeTemplate*>(o->getTemplate())->getInt() : 0;
    },
    [](int) {}, kOnObjectOf<kProbeId>);

struct GameBindings : ::testing::Test {
    GameBindings() {
        static const bool registered = [] {
            // The world module's commands make templates.
            mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
            mainConsoleObjects.registerConsoleObjects(probeCommands);
            return true;
        }();
        (void)registered;
        auto* probes = new ProbeModule();
        classManager->registerServer(probes);
        probes->release();
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        module->init();
        objectTemplateManager->registerTemplateClass(kProbeId, "Probe");
        objectTemplateManager->registerTemplateClass(kProbeChildId, "ProbeChild");
    }
    ~GameBindings() override {
        objectTemplateManager->setActiveObjectTemplate(nullptr);
        world.manager->setActiveObject(nullptr);
        module->release();
    }
    std::string channel() { return korrin_test::takeChannelText(world.channel); }

    simple_world::SimpleWorld world;
    ObjTemplQVModule* module = nullptr;
};

struct Step {
    const char* line;
    const char* answer;
};

void runSteps(const std::vector<Step>& steps) {
    for (const Step& s : steps) EXPECT_EQ(runLine(s.line), s.answer) << s.line;
}

TEST_F(GameBindings, PropertiesAndMethodsOnTheActiveTemplate) {
    runSteps({
        // No template: no test command runs.
        {"ObjectTemplate.probeInt 1", "Unknown object or method!"},
        {"ObjectTemplate.create Probe p", "p"},
        {"ObjectTemplate.probeFloat", "0.1"},
        {"ObjectTemplate.probeVec3", "1/2.5/-3"},
        {"ObjectTemplate.probeBool", "0"},
        {"ObjectTemplate.probeDistribution", "CRD_NONE/1/0/0"},
        // A set answers nothing; the get after it the new value.
        {"ObjectTemplate.probeInt 12abc", ""},
        {"ObjectTemplate.probeInt", "12"},
        {"ObjectTemplate.getProbeInt", "12"},
        {"ObjectTemplate.setProbeInt -4", ""},
        {"ObjectTemplate.probeInt", "-4"},
        {"ObjectTemplate.probeInt 1 2", "Properties only takes one argument!"},
        {"ObjectTemplate.probeU32 -1", ""},
        {"ObjectTemplate.probeU32", "0"},
        {"ObjectTemplate.probeFloat 1e3", ""},
        {"ObjectTemplate.probeFloat", "1000"},
        {"ObjectTemplate.probeBool 1", ""},
        {"ObjectTemplate.probeBool", "1"},
        {"ObjectTemplate.probeBool true", ""},
        {"ObjectTemplate.probeBool", "0"},
        {"ObjectTemplate.probeText name", ""},
        {"ObjectTemplate.probeText", "name"},
        {"ObjectTemplate.probeVec2 1/2", ""},
        {"ObjectTemplate.probeVec2", "1/2"},
        {"ObjectTemplate.probeVec3 5", ""},
        {"ObjectTemplate.probeVec3", "5/0/0"},
        {"ObjectTemplate.probeMathVec3 1,2,3", ""},
        {"ObjectTemplate.probeVec3", "1/2/3"},
        {"ObjectTemplate.probeDistribution CRD_UNIFORM/0.5/2/0", ""},
        {"ObjectTemplate.probeDistribution", "CRD_UNIFORM/0.5/2/0"},
        // A method takes exactly its arguments.
        {"ObjectTemplate.probeCall 3", "Too few arguments, the min no of arguments is 2!"},
        {"ObjectTemplate.probeCall 3 4 5", "Too many arguments, the max no of arguments is 2!"},
        {"ObjectTemplate.probeCall 3 4.5", ""},
        {"ObjectTemplate.probeInt", "3"},
        {"ObjectTemplate.probeFloat", "4.5"},
    });
    // The two texts that are not what they were read as say so.
    EXPECT_EQ(channel(),
              "\nSTREAM_WARNING: objectTemplate.probeInt: \"12abc\" is taken as 12"
              "\nSTREAM_WARNING: objectTemplate.probeBool: \"true\" is taken as 0");
}

TEST_F(GameBindings, TemplatesOfDerivedKindsCountObjectsOnlyOfTheExactKind) {
    runSteps({
        {"ObjectTemplate.create Probe p", "p"},
        {"ObjectTemplate.probeChildOnly", "Unknown object or method!"},
        {"ObjectTemplate.create ProbeChild c", "c"},
        {"ObjectTemplate.probeChildOnly", ""},
        {"ObjectTemplate.probeInt 7", ""},
        {"ObjectTemplate.probeInt", "7"},
        // The game kinds: a hand firearm takes the firearm's and the animated bundle's commands, a
        // firearm not the hand firearm's.
        {"ObjectTemplate.create HandFireArms h", "h"},
        {"ObjectTemplate.probeInt", "Unknown object or method!"},
    });
    EXPECT_TRUE(isActiveTemplateOf<CID_FireArmsTemplate>() && isActiveTemplateOf<CID_AnimatedBundleTemplate>());
    runLine("ObjectTemplate.create FireArms f");
    EXPECT_FALSE(isActiveTemplateOf<CID_HandFireArmsTemplate>());

    auto* probe = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("p"));
    auto* child = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("c"));
    ASSERT_TRUE(probe != nullptr && child != nullptr);
    static_cast<ProbeTemplate*>(probe->queryImplementation(kProbeId))->setInt(21);
    IObject* ofProbe = probe->createObject();
    IObject* ofChild = child->createObject();
    ASSERT_TRUE(ofProbe != nullptr && ofChild != nullptr);
    world.manager->setActiveObject(ofProbe);
    EXPECT_EQ(runLine("Object.probeObjectInt"), "21");
    world.manager->setActiveObject(ofChild);
    EXPECT_EQ(runLine("Object.probeObjectInt"), "Unknown object or method!");
    EXPECT_EQ(getActiveObjectOfTemplate(kProbeId), nullptr);
    EXPECT_EQ(getActiveObjectOfTemplate(kProbeChildId), ofChild);
    world.manager->setActiveObject(nullptr);
    EXPECT_EQ(runLine("Object.probeObjectInt"), "Unknown object or method!");
}

// A binding run straight after its target is gone does nothing, and a get gives the type's default.
TEST_F(GameBindings, AnOperationWithoutItsTargetDoesNothing) {
    runLine("ObjectTemplate.create Probe p");
    objectTemplateManager->setActiveObjectTemplate(nullptr);
    std::string args[2] = {"3", "4"};
    EXPECT_EQ(sProbeInt.execute(args, 1), "");
    EXPECT_EQ(sProbeInt.execute(args, 0), "0");
    EXPECT_EQ(sProbeCall.execute(args, 2), "");
    EXPECT_EQ(sProbeDistribution.execute(args, 0), "CRD_NONE/1/0/0");
    auto* probe = static_cast<ProbeTemplate*>(
        const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("p"))->queryImplementation(kProbeId));
    EXPECT_EQ(probe->getInt(), 0);
}

TEST_F(GameBindings, TextsAScriptCouldNotReadBackAreRefused) {
    runSteps({
        {"ObjectTemplate.create Probe p", "p"},
        {"ObjectTemplate.probeText kept", ""},
        // A control character reaches the command; the console itself refuses unknown "c_" and "v_" words.
        {"ObjectTemplate.probeText a\x01z", ""},
        {"ObjectTemplate.probeText", "kept"},
    });
    std::string quoted[2] = {"a\"b", "1"};
    EXPECT_EQ(sProbeText.execute(quoted, 1), "");
    std::string named[2] = {"c_team", "1"};
    EXPECT_EQ(sProbeNamed.execute(named, 2), "");
    EXPECT_EQ(runLine("ObjectTemplate.probeText"), "kept");
    EXPECT_EQ(
        channel(),
        "\nSTREAM_WARNING: objectTemplate.probeText: \"a\\x01z\" refused: a text with a quote, a control character "
        "or a beginning of \"v_\" or \"c_\" cannot be kept in a script"
        "\nSTREAM_WARNING: objectTemplate.probeText: \"a\\\"b\" refused: a text with a quote, a control character "
        "or a beginning of \"v_\" or \"c_\" cannot be kept in a script"
        "\nSTREAM_WARNING: objectTemplate.probeNamed: \"c_team\" refused: a text with a quote, a control "
        "character or a beginning of \"v_\" or \"c_\" cannot be kept in a script");
    // A text without a word is the empty text.
    std::string blank[1] = {" "};
    EXPECT_EQ(sProbeText.execute(blank, 1), "");
    EXPECT_EQ(runLine("ObjectTemplate.probeText"), "");
}

TEST_F(GameBindings, TheClassWideCommandsNeedNoTarget) {
    runSteps({
        {"Admin.collisionLatency", "0.1"},
        {"admin.collisionLatency 0", ""},
        {"Admin.collisionLatency", "0"},
        {"Admin.collisionLatency -2.5", ""},
        {"Admin.collisionLatency", "-2.5"},
        {"Admin.collisionLatency abc", ""},
        {"Admin.collisionLatency", "0"},
        {"Admin.collisionLatency 0.1", ""},
        {"Object.renderLines", "0"},
        {"object.renderLines 1", ""},
        {"Object.renderLines", "1"},
        {"Object.renderLines 2", ""},
        {"Object.renderLines", "0"},
        {"ObjectTemplate.create Probe p", "p"},
        {"Object.renderLines", "0"},
        {"Admin.collisionLatency", "0.1"},
    });
}

// Which class ids the active template of each game kind answers: its own, those of the kinds it is
// built on, and the base template ids.
TEST_F(GameBindings, EachGameKindAnswersTheKindsItIsBuiltOn) {
    const std::vector<uint32_t> bundle = {37999, 38001, 38014};
    const std::vector<uint32_t> simple = {37999, 38014};
    auto with = [](std::vector<uint32_t> base, std::initializer_list<uint32_t> own) {
        base.insert(base.end(), own);
        return std::set<uint32_t>(base.begin(), base.end());
    };
    const std::pair<const char*, std::set<uint32_t>> kinds[] = {
        {"Item", with(bundle, {38034})},
        {"Kit", with(bundle, {38038, 38034})},
        {"AnimatedBundle", with(bundle, {38044})},
        {"QVSoldier", with(bundle, {38035})},
        {"FireArms", with(bundle, {38036, 38044})},
        {"HandFireArms", with(bundle, {38039, 38036, 38044})},
        {"Projectile", with(bundle, {38037})},
        {"FireArmsBundle", with(bundle, {38041})},
        {"Flag", with(bundle, {38042, 38034})},
        {"FlagBase", with(simple, {38050})},
        {"ObjectSpawner", with(simple, {38049})},
        {"PlayerControlObject", with(bundle, {50370})},
        {"SeatObject", with(bundle, {50374})},
        {"KitPart", with(bundle, {38051})},
        {"SupplyDepot", with(simple, {38052})},
        {"ControlPoint", with(bundle, {38053, 38044})},
        {"SonarObject", with(bundle, {50377})},
        {"Obstacle", with(bundle, {38063})},
        {"AreaObject", with(bundle, {38067})},
    };
    const uint32_t ids[] = {37999, 38001, 38014, 38034, 38035, 38036, 38037, 38038, 38039, 38041, 38042,
                            38044, 38049, 38050, 38051, 38052, 38053, 38063, 38067, 50370, 50374, 50377};
    for (const auto& [kind, answered] : kinds) {
        ASSERT_EQ(runLine(std::string("ObjectTemplate.create ") + kind + " the" + kind), std::string("the") + kind);
        for (uint32_t id : ids)
            EXPECT_EQ(getActiveTemplate(id) != nullptr, answered.count(id) == 1) << kind << " " << id;
    }
    // A control point is an animated bundle, a firearm one too.
    auto* point = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("theControlPoint"));
    EXPECT_EQ(point->queryImplementation(CID_AnimatedBundleTemplate),
              static_cast<AnimatedBundleTemplate*>(
                  static_cast<ControlPointTemplate*>(point->queryImplementation(CID_ControlPointTemplate))));
}

}  // namespace
