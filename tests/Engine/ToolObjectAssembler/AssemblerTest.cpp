// The object assembler and its modes: the key-modifier words, the factory and the mode list, the
// modified-template list and its command, the hierarchy script, and the move, rotate and select
// modes on children of a bundle, whose template records the lines they run.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "AssemblerWorld.h"
#include "Engine/Io/Stream.h"
#include "Engine/ToolObjectAssembler/Assembler/AssemblerModifiers.h"

using namespace assembler_test;
using tool::ObjectEditor2;
using tool::RelativePositionModifier;
using tool::RelativeRotationModifier;
using tool::SelectionModifier2;

namespace {

TEST(KeyModifiers, TextFormsBothWays) {
    const std::pair<uint32_t, const char*> written[] = {{0, "None"}, {1, "Alt"},   {2, "Ctrl"},
                                                        {3, "None"}, {4, "Shift"}, {6, "None"}};
    for (const auto& [value, text] : written) {
        std::ostringstream out;
        out << ObjectEditor2::Modifier(value);
        EXPECT_EQ(out.str(), text) << value;
    }
    const std::pair<const char*, uint32_t> read[] = {{"Shift", 4}, {"Alt", 1}, {"Ctrl", 2},     {"None", 0},
                                                     {"shift", 7}, {"ALT", 7}, {"Alt+Ctrl", 7}, {"Ctrlx", 7}};
    for (const auto& [text, value] : read) {
        std::istringstream in(std::string(text) + " rest");
        auto m = ObjectEditor2::Modifier(7);
        in >> m;
        EXPECT_EQ(uint32_t(m), value) << text;
        EXPECT_TRUE(in.good()) << text;
    }
}

// Keeps each write apart, so that one write per object shows.
class WriteLog final : public io::IStream {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t read(void*, uint32_t) override { return 0; }
    uint32_t write(const void* buffer, uint32_t size) override {
        writes.emplace_back(static_cast<const char*>(buffer), size);
        return size;
    }
    bool skip(uint32_t) override { return false; }
    uint32_t getAvailableBytes() override { return 0; }
    IStream* clone() override { return nullptr; }
    bool canRead() override { return false; }
    bool canWrite() override { return true; }
    std::vector<std::string> writes;
};

using Assembler = AssemblerWorld;

TEST_F(Assembler, FactoryModesAndTheModifiedTemplates) {
    int dummy = 0;
    EXPECT_EQ(ObjectAssembler::create(tool::IID_ITool, reinterpret_cast<IBase*>(&dummy)), nullptr);
    EXPECT_EQ(ObjectAssembler::create(850007, nullptr), nullptr);  // the new object is freed (leak check)
    IBase* base = ObjectAssembler::create(IID_IBase, nullptr);
    ASSERT_NE(base, nullptr);
    auto* tool = static_cast<tool::ITool*>(base->queryInterface(tool::IID_ITool));
    EXPECT_EQ(tool->getClassID(), 341801u);
    EXPECT_EQ(tool->queryInterface(IID_IPersist), nullptr);
    base->release();
    // Released without destroy: the last release tears the modes down (the leak check sees it).
    IBase* made = ObjectAssembler::create(tool::IID_ITool, nullptr);
    auto* dropped = static_cast<ObjectAssembler*>(static_cast<tool::ITool*>(made));
    dropped->create();
    dropped->release();

    ObjectAssembler* a = useAssembler();
    std::vector<std::pair<std::string, int>> modes;
    for (const tool::OwnedModifier& m : a->getModifiers()) modes.emplace_back(m.modifier->name(), m.modifier->hotKey());
    const std::vector<std::pair<std::string, int>> order{{"Select", 49}, {"Rotate", 51}, {"Move", 50}, {"Test", 52}};
    EXPECT_EQ(modes, order);
    EXPECT_EQ(a->getCurrentModifier(), a->getModifiers().front().modifier);

    // The command reaches the assembler while it is the global one: exact names, case counts.
    for (const char* name : {"Jeep", "jeep", "Jeep", "Tank"})
        runLine(std::string("objectAssembler.addModifiedTemplate ") + name);
    EXPECT_EQ(a->getModifiedTemplates(), (std::list<std::string>{"Jeep", "jeep", "Tank"}));
    tool::objectAssembler = nullptr;
    EXPECT_EQ(runLine("objectAssembler.addModifiedTemplate Other"), "Unknown object or method!");
    EXPECT_EQ(a->getModifiedTemplates().size(), 3u);

    testing::internal::CaptureStderr();
    a->addMousePos(0.5f, 0.5f, ObjectEditor2::None, view);
    a->addMousePos(0.5f, 0.5f, ObjectEditor2::None, view);
    const std::string line = "STUB: ObjectAssembler::addMousePos() {Engine/ToolObjectAssembler/ObjectAssembler:379}.\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
    a->destroy();
    EXPECT_TRUE(a->getModifiers().empty());
    EXPECT_EQ(a->getCurrentModifier(), nullptr);
}

TEST_F(Assembler, HierarchyScriptInPreOrderOneWritePerObject) {
    IPlayerObject* root = bundle("Rig", {"A", "B"}, Vec3(5, 0, 5));
    IPlayerObject* a = childOf(root, 0);
    IPlayerObject* b = childOf(root, 1);
    ASSERT_NE(b, nullptr);
    IPlayerObject* d = place("D", Vec3(0, 0, 0));
    a->addChild(d);
    a->setRelativePosition(Vec3(1, 2, 3));
    Mat4 turned = placement(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0.5f, 1e6f, -2));
    b->setRelativeTransformation(turned);
    WriteLog log;
    useAssembler()->saveTemplateHierarchy(&log, root);
    ASSERT_EQ(log.writes.size(), 4u);
    const char* names[] = {"Rig", "A", "D", "B"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(log.writes[i].rfind(std::string("ObjectTemplate.addTemplate ") + names[i] + "\n", 0), 0u);
    // The unrotated child at (1, 2, 3): its roll comes out within 0.0001 of 0.
    std::istringstream lines(log.writes[1]);
    std::string add, position, rotation;
    std::getline(lines, add);
    std::getline(lines, position);
    std::getline(lines, rotation);
    EXPECT_EQ(position, "ObjectTemplate.setPosition 1/2/3");
    ASSERT_EQ(rotation.rfind("ObjectTemplate.setRotation 0/0/", 0), 0u) << rotation;
    EXPECT_NEAR(std::stof(rotation.substr(31)), 0.0f, 1e-4f);
    EXPECT_EQ(log.writes[3]
                  .substr(log.writes[3].find('\n') + 1)
                  .rfind("ObjectTemplate.setPosition 0.5/1e+06/-2\nObjectTemplate.setRotation 90/0/", 0),
              0u);
}

class Modes : public AssemblerWorld {
protected:
    void SetUp() override {
        AssemblerWorld::SetUp();
        useAssembler();
        root = bundle("Frame", {"Left", "Right"}, Vec3(0, 0, 20));
        left = childOf(root, 0);
        right = childOf(root, 1);
        move.create();
        rotate.create();
        select.create();
    }
    const Mat4& record(int index) { return recordsOf(root)->getTransformation(index); }

    IPlayerObject *root = nullptr, *left = nullptr, *right = nullptr;
    RelativePositionModifier move;
    RelativeRotationModifier rotate;
    SelectionModifier2 select;
};

TEST_F(Modes, MoveStepsByTheSignOfTheAmountAndRecordsEachChild) {
    const Vec3 x(1, 0, 0);
    const struct { float amount, expectedX; } steps[] = {{-1, 0.1f}, {-0.001f, 0.2f}, {5, 0.1f}, {0, 0.1f}};
    for (const auto& s : steps) {
        Selection selection{right};
        // The record is rewritten also when the child does not move.
        recordsOf(root)->setTransformation(placement(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(9, 9, 9)), 1);
        move.moveSelection(x, s.amount, selection);
        EXPECT_NEAR(right->getRelativePosition().x, s.expectedX, 1e-6f) << s.amount;
        EXPECT_NEAR(record(1)(3, 0), s.expectedX, 1e-6f) << s.amount;
        EXPECT_EQ(record(1)(3, 1), 0.0f);
    }
    EXPECT_EQ(objectTemplateManager->getActiveObjectTemplate(), root->getTemplate());
    EXPECT_EQ(assembler->getModifiedTemplates(), std::list<std::string>{"Frame"});
    // A root object among the selection stops the walk: the child after it stays.
    Selection mixed{left, root, right};
    move.moveSelection(Vec3(0, 0, 1), -1, mixed);
    EXPECT_NEAR(left->getRelativePosition().z, 0.1f, 1e-6f);
    EXPECT_NEAR(right->getRelativePosition().z, 0.0f, 1e-6f);
    EXPECT_NEAR(record(0)(3, 2), 0.1f, 1e-6f);
}

TEST_F(Modes, RotateTurnsTheFirstChildByWholeDegrees) {
    const float deg = 0.017453292f;
    const struct {
        Vec3 axis;
        float degrees;
        Vec3 right, up;           // the child's rows afterwards
        bool recordAlike = true;  // false where the yaw/pitch/roll of the turn is ambiguous
    } turns[] = {
        {Vec3(0, 0, 1), 1.7f, Vec3(std::cos(deg), std::sin(deg), 0), Vec3(-std::sin(deg), std::cos(deg), 0)},
        {Vec3(0, 0, 1), -1.0f, Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {Vec3(0, 0, 1), std::nanf(""), Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {Vec3(0, 0, 1), -2.5f, Vec3(std::cos(2 * deg), -std::sin(2 * deg), 0),
         Vec3(std::sin(2 * deg), std::cos(2 * deg), 0)},
        // The basis about z is built on the up vector (0, 1, 0), about x and y on (0, 0, 1): a wrong
        // one would be parallel to the axis and leave no rotation at all.
        {Vec3(0, 0, 1), 90, Vec3(0, 1, 0), Vec3(-1, 0, 0)},
        {Vec3(1, 0, 0), 90, Vec3(1, 0, 0), Vec3(0, 0, 1), false},  // forward straight down
        {Vec3(0, 1, 0), 90, Vec3(0, 0, -1), Vec3(0, 1, 0)},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.degrees);
        left->setRelativeTransformation(Mat4::getIdentity());
        recordsOf(root)->setTransformation(placement(Vec3(0, 1, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, 0)), 0);
        Selection selection{left, right};
        rotate.rotateSelection(t.axis, t.degrees, selection);
        expectRows(left->getRelativeTransformation(), {t.right, t.up});
        expectRows(right->getRelativeTransformation(), {Vec3(1, 0, 0), Vec3(0, 1, 0)});  // only the first
        // The record took the line's yaw/pitch/roll, rounded to thousandths of a degree.
        if (t.recordAlike) expectRows(record(0), {t.right, t.up}, 2e-5f);
    }
    EXPECT_EQ(assembler->getModifiedTemplates(), std::list<std::string>{"Frame"});
    Selection rootOnly{root};
    const Mat4 before = root->getRelativeTransformation();
    rotate.rotateSelection(Vec3(0, 1, 0), 45, rootOnly);
    EXPECT_EQ(root->getRelativeTransformation(), before);
}

TEST_F(Modes, HandlePicks) {
    // The frame at depth 20: handles 6 long, arrow heads from 4.8 to 6, centre sphere 0.6.
    IObject* frame = root;
    const Vec3 eye(0, 0, 0);
    move.getPositionAxis(eye, Vec3(4.2f, 0, 20), frame, view);  // 0.7 L: short of the head
    EXPECT_EQ(move.pickedIndex(), -1);
    EXPECT_FALSE(move.arrowPicked());
    move.getPositionAxis(eye, Vec3(0, 5.4f, 20), frame, view);  // 0.9 L on the y arrow
    EXPECT_EQ(move.pickedIndex(), 1);
    EXPECT_TRUE(move.arrowPicked());
    EXPECT_EQ(move.pickedAxis(), Vec3(0, 1, 0));
    move.getPositionAxis(eye, Vec3(4.2f, 0, 20), frame, view);  // a miss keeps the pick
    EXPECT_EQ(move.pickedIndex(), 1);
    // Near the origin the line also runs through the z arrow's head: the sphere wins, the axis is z's.
    move.reset();
    move.getPositionAxis(eye, Vec3(0.2f, 0, 20), frame, view);  // 0.2 from the origin, through the z head
    EXPECT_EQ(move.pickedIndex(), 3);
    EXPECT_TRUE(move.centrePicked());
    EXPECT_FALSE(move.arrowPicked());
    EXPECT_EQ(move.pickedAxis(), Vec3(0, 0, 1));

    // Rings of radius 6 about the frame: 0.4 off picks the facing ring, 0.6 off nothing.
    rotate.getRotationAxis(eye, Vec3(6.6f, 0, 20), frame, view);
    EXPECT_FALSE(rotate.ringPicked());
    EXPECT_EQ(rotate.pickedRing(), -1);
    rotate.getRotationAxis(eye, Vec3(6.4f, 0, 20), frame, view);
    EXPECT_TRUE(rotate.ringPicked());
    EXPECT_EQ(rotate.pickedRing(), 2);  // the object's z ring before the screen ring in the same plane
    EXPECT_EQ(rotate.pickedAxis(), Vec3(0, 0, 1));
}

TEST_F(Modes, SelectionByBoxAndByClick) {
    IObject* crate = thing("crate", Vec3(3, 0, 20));
    IObject* close = thing("close", Vec3(0, 0.5f, 1.5f));
    static_cast<TestObject*>(static_cast<SimpleObject*>(close))->radius = 0.3f;
    IObject* aside = thing("aside", Vec3(10, 0, 20));
    IObject* holder = thing("holder", Vec3(0, 0, 40));
    IObject* part = thing("part", Vec3(0, 0, 0));
    holder->addChild(static_cast<IPlayerObject*>(part->queryInterface(IID_IPlayerObject)));
    part->setRelativePosition(Vec3(0, 0, -30));  // at depth 10, in front of the bundle
    ready();
    Selection selection{close};
    select.setBox({-1, -1}, {1, 1});
    select.getBoxSelection(selection, view);
    // Root objects in view only: the bundle's children and the object within 2.0 of the camera are left out.
    EXPECT_EQ(std::set<IObject*>(selection.begin(), selection.end()), (std::set<IObject*>{root, crate, aside, holder}));
    select.setBox({0.1f, -0.1f}, {-0.1f, 0.1f});  // corners in either order
    select.getBoxSelection(selection, view);
    EXPECT_EQ(std::set<IObject*>(selection.begin(), selection.end()), (std::set<IObject*>{root, crate, holder}));

    // A click picks the child itself; Ctrl toggles.
    Selection clicked{crate};
    const Vec3 eye(0, 0, 0);
    select.updateSelection(eye, Vec3(0, 0, 1), ObjectEditor2::None, clicked, view);
    EXPECT_EQ(clicked, Selection{part});
    select.updateSelection(eye, Vec3(3, 0, 20), ObjectEditor2::Ctrl, clicked, view);
    EXPECT_EQ(clicked, (Selection{crate, part}));
    const auto ctrlShift = ObjectEditor2::Modifier(ObjectEditor2::Ctrl | ObjectEditor2::Shift);
    select.updateSelection(eye, Vec3(0, 0, 1), ctrlShift, clicked, view);
    EXPECT_EQ(clicked, Selection{crate});
    select.updateSelection(eye, Vec3(0, 50, 1), ObjectEditor2::Ctrl, clicked, view);  // nothing hit: kept with Ctrl
    EXPECT_EQ(clicked, Selection{crate});
    select.updateSelection(eye, Vec3(0, 50, 1), ObjectEditor2::None, clicked, view);
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
