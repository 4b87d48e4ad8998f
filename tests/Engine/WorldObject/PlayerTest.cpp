// The base player: its flags, the vehicle it enters and leaves through entry points found by the
// template manager, its input routing and the script it writes of itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/Stream.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IEntryPointObject.h"
#include "Engine/WorldObject/Player.h"
#include "WorldStandIns.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace player_test {

// One log for vehicles and entry points together, so that a test can check the order of calls
// between them. SetUp empties it for each test.
std::vector<std::string> events;

// The root of a vehicle: records the messages it gets and the input routed to it.
class Vehicle : public standin::Object {
public:
    // Writes for example "message 2 from Ann"; without a player the part after the number is
    // missing.
    void handleMessage(TemplateMessage message, IPlayer* player) override {
        events.push_back("message " + std::to_string(message) + (player ? " from " + player->getName() : ""));
    }
    // std::to_string writes six decimals, so a time of 0.5 appears as "0.500000".
    void handlePlayerInput(IPlayer* player, const io::PlayerInput&, float time) override {
        events.push_back("input " + player->getName() + " " + std::to_string(time));
    }
};

// An entry point placed in a vehicle; it gives its player input id 4.
class Entry : public standin::Object, public IEntryPointObject {
public:
    explicit Entry(std::string name) : mLabel(std::move(name)) {}
    // One count serves both bases, each of which declares these methods.
    int32_t addRef() override { return Object::addRef(); }
    int32_t release() override { return Object::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IEntryPointObject) return static_cast<IEntryPointObject*>(const_cast<Entry*>(this));
        return Object::queryInterface(iid);
    }
    // The call is logged even when it is refused. A refusal returns before the player or the input
    // id is written, so the caller's id keeps its value.
    bool enter(IPlayer* player, int& inputId) override {
        events.push_back("enter " + mLabel);
        if (!mAccepts) return false;
        mPlayer = player;
        inputId = 4;
        return true;
    }
    // With mLets off the player stays inside and the caller must not go on to another entry point.
    bool exit(IPlayer*) override {
        events.push_back("exit " + mLabel);
        if (!mLets) return false;
        mPlayer = nullptr;
        return true;
    }
    IPlayer* getPlayer() override { return mPlayer; }

    std::string mLabel;
    bool mAccepts = true, mLets = true;
    IPlayer* mPlayer = nullptr;
};

// Needed only as an object that answers for the camera interface; apart from the transformation,
// which is its own, it gives fixed values.
class Camera : public standin::Object, public ICameraObject {
public:
    int32_t addRef() override { return Object::addRef(); }
    int32_t release() override { return Object::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_ICameraObject) return static_cast<ICameraObject*>(const_cast<Camera*>(this));
        return Object::queryInterface(iid);
    }
    bool getTransformation(float, Mat4& out) override {
        out = getAbsoluteTransformation();
        return true;
    }
    bool setViewMode(CameraViewMode, IObject*, bool) override { return false; }
    CameraViewMode getViewMode() const override { return 3; }
    bool getUseOutsideHudOffset() const override { return false; }
    void setUseOutsideHudOffset(bool) override {}
    bool isActive() const override { return false; }
    void setIsActive(bool) override {}
    int getCameraId() override { return 0; }
    void prevViewMode() override {}
    void setTraceObjectId(unsigned int) override {}
    unsigned int getTraceObjectId() override { return 0; }
    void setExternCameraTrans(Mat4) override {}
    Mat4* getExternCameraTrans() override { return nullptr; }
    bool getToggleMouseLook() override { return false; }
};

// Takes at most `limit` bytes of a write.
class TextStream : public io::IStream, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t read(void*, uint32_t) override { return 0; }
    uint32_t write(const void* buffer, uint32_t size) override {
        // A short write is reported by the count returned, as a real stream would do when it is
        // full. The default limit of ~0u lets everything through.
        const uint32_t taken = std::min(size, limit);
        text.append(static_cast<const char*>(buffer), taken);
        ++writes;
        return taken;
    }
    bool skip(uint32_t) override { return false; }
    uint32_t getAvailableBytes() override { return 0; }
    io::IStream* clone() override { return nullptr; }
    bool canRead() override { return false; }
    bool canWrite() override { return true; }

    std::string text;
    uint32_t limit = ~0u;
    int writes = 0;
};

// Sets up a player and two vehicles with one entry point each. The template manager answers from a
// table keyed by object, interface id and input id, so a key not entered here finds nothing.
class PlayerVehicles : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        objectTemplateManager = &mTemplates;
        mPlayer.setName("Ann");
        // Two vehicles, each with an entry point one level down for input id 0; the camera of
        // the first answers input id 4.
        for (int i = 0; i < 2; ++i) {
            // Makes the vehicle the root of its entry point; the player takes that root as its
            // vehicle.
            mVehicles[i].addChild(mEntries[i]);
            mTemplates.objects[{&mVehicles[i], IID_IEntryPointObject, 0}] = mEntries[i];
        }
        // The key uses 4, not 0: the camera is looked up with the input id the entry point has
        // handed out. The second vehicle gets no such entry.
        mTemplates.objects[{&mVehicles[0], IID_ICameraObject, 4}] = &mCamera;
    }
    // The table is a member of the fixture, so the global must let go of it before it is
    // destroyed.
    void TearDown() override { objectTemplateManager = nullptr; }
    std::string debugLines() const {
        std::string lines;
        const std::string out = mCapture.output();
        // Picks the debug lines out of the captured text and joins them with semicolons. The
        // prefix is 15 characters long, newline included, and the text runs to the next newline.
        // For a last line without one the length becomes very large and substr stops at the end of
        // the text.
        for (size_t at = out.find("\nFORMAT_DEBUG: "); at != std::string::npos;
             at = out.find("\nFORMAT_DEBUG: ", at + 1))
            lines += out.substr(at + 15, out.find('\n', at + 1) - at - 15) + ";";
        return lines;
    }

    korrin_test::AssertCapture mCapture;
    standin::TemplateManager mTemplates;
    Vehicle mVehicles[2];
    Entry mFirst{"first"}, mSecond{"second"};
    Entry* mEntries[2] = {&mFirst, &mSecond};
    Camera mCamera;
    world::Player mPlayer;
};

}  // namespace player_test

using namespace player_test;

TEST(PlayerRecord, FlagsIdsAndInterfaces) {
    EXPECT_EQ(PFIsAi.set, 0x1u);
    EXPECT_EQ(PFIsNetwork.set, 0x2u);
    EXPECT_EQ(PFHasUpdate.set, 0x4u);
    // The family keeps a mask of the bits handed out: 0x1, 0x2 and 0x4 together make 0x7.
    EXPECT_EQ(playerFlagFamily.getTaken(), 0x7u);
    {
        korrin_test::AssertCapture capture;
        // A family of its own, so that the bits taken here do not count as taken among the player
        // flags.
        FlagFamily32 family;
        EXPECT_EQ(Flag32Bits(family, 3).set, 0x8u);
        EXPECT_EQ(Flag32Bits(family, 3).set, 0u);  // taken before
        // Bits run from 0 to 31. This one and the repeated 3 both give an empty flag and one
        // report each, hence the two reports counted below.
        EXPECT_EQ(Flag32Bits(family, 32).set, 0u);
        EXPECT_EQ(capture.get().size(), 2u);
    }

    world::Player p;
    EXPECT_EQ(p.getId(), -1);
    EXPECT_EQ(p.getInputId(), -1);
    // Only the first id is kept; the later 7 is ignored.
    p.setId(3);
    p.setId(7);
    EXPECT_EQ(p.getId(), 3);
    // The first value holds bits to be set, the second bits to be clear. setFlags applies both,
    // and testFlags is true only if both hold.
    const Flag32Bits notAi(0, 0x1);
    EXPECT_TRUE(p.testFlags(notAi));
    p.setFlags(PFIsAi);
    p.setFlags(PFHasUpdate);
    EXPECT_FALSE(p.testFlags(notAi));
    // 0x1 and 0x4 are set and 0x2 is clear, so both halves of the test hold.
    EXPECT_TRUE(p.testFlags(Flag32Bits(0x5, 0x2)));
    p.setFlags(notAi);
    EXPECT_TRUE(p.testFlags(notAi));
    EXPECT_TRUE(p.testFlags(PFHasUpdate));

    EXPECT_EQ(p.getClassID(), CID_Player);
    // Each interface has its own address inside the player, so the expected pointers are converted
    // through the interface asked for before they are compared.
    EXPECT_EQ(p.queryInterface(IID_IPlayer), static_cast<IBase*>(static_cast<IPlayer*>(&p)));
    EXPECT_EQ(p.queryInterface(io::IID_IConsoleSaveable), static_cast<IBase*>(static_cast<io::IConsoleSaveable*>(&p)));
    EXPECT_EQ(p.queryInterface(12345), nullptr);
    IBase* made = world::Player::create(IID_IPlayer, nullptr);
    ASSERT_NE(made, nullptr);
    // The console-saveable side counts and answers for the same player.
    auto* saveable = static_cast<io::IConsoleSaveable*>(made->queryInterface(io::IID_IConsoleSaveable));
    ASSERT_NE(saveable, nullptr);
    // A new player starts with one reference. The count goes to 2 here through one interface and
    // down through the other, which shows that both share it; at 0 the player is gone and neither
    // pointer may be used.
    EXPECT_EQ(saveable->addRef(), 2);
    EXPECT_EQ(made->release(), 1);
    EXPECT_EQ(saveable->queryInterface(IID_IPlayer), made);
    EXPECT_EQ(saveable->release(), 0);
    // Creation as part of an outer object is refused with null.
    EXPECT_EQ(world::Player::create(IID_IPlayer, static_cast<IPlayer*>(&p)), nullptr);
}

TEST(PlayerRecord, ScriptHasOneLinePerSetFlagAndNothingForAnUnsafeName) {
    world::Player p;
    p.setName("Ann");
    struct Case {
        Flag32Bits flags;
        std::string text;
    } cases[] = {
        {Flag32Bits(), "Player.create UnknownPlayerClass Ann\n"},
        {PFIsAi, "Player.create UnknownPlayerClass Ann\nPlayer.isAi 1\n"},
        {Flag32Bits(0x3, 0), "Player.create UnknownPlayerClass Ann\nPlayer.isAi 1\nPlayer.isNetwork 1\n"},
    };
    for (const Case& c : cases) {
        // The same player serves all cases, so every bit outside the case is cleared along with
        // setting its own.
        p.setFlags(Flag32Bits(c.flags.set, ~c.flags.set));
        TextStream out;
        EXPECT_TRUE(p.makeScript(&out));
        EXPECT_EQ(out.text, c.text);
        // The script must go out in a single piece, so that a short write can be noticed from one
        // returned count.
        EXPECT_EQ(out.writes, 1);  // one write
    }
    TextStream full;
    // Shorter than the create line, so the stream takes 10 bytes and makeScript has to report
    // failure.
    full.limit = 10;
    EXPECT_FALSE(p.makeScript(&full));

    p.setId(9);
    // A newline would begin another command, and a blank or tab would split the name into two
    // words. "v_name" has none of these, nor a quote, and is refused all the same.
    for (const char* name : {"Eve\nPlayer.create Player Mallory", "two words", "q\"uote", "tab\there", "v_name"}) {
        korrin_test::AssertCapture capture;
        p.setName(name);
        TextStream out;
        // Leaving a player out counts as success, so a save of many players can go on. The warning
        // names the player by id, not by the refused name.
        EXPECT_TRUE(p.makeScript(&out)) << name;
        EXPECT_EQ(out.text, "") << name;
        EXPECT_NE(capture.output().find("\nSTREAM_WARNING: Player 9 not saved"), std::string::npos) << name;
    }
}

TEST_F(PlayerVehicles, EnteringLeavingAndChangingVehicles) {
    // Nothing for the object and input id: false, nothing happens.
    EXPECT_FALSE(mPlayer.setVehicle(&mVehicles[0], 1));
    EXPECT_TRUE(events.empty());

    ASSERT_TRUE(mPlayer.setVehicle(&mVehicles[0], 0));
    // The entry point has to accept the player before the vehicle hears of it through messages 2
    // and 4.
    EXPECT_EQ(events, (std::vector<std::string>{"enter first", "message 2 from Ann", "message 4 from Ann"}));
    EXPECT_EQ(mPlayer.getVehicle(), &mVehicles[0]);  // the entry point's root
    EXPECT_EQ(mPlayer.getInputId(), 4);              // written by the entry point
    EXPECT_EQ(mPlayer.getCamera(), static_cast<ICameraObject*>(&mCamera));

    // The same entry point again: left first, then entered.
    events.clear();
    // No shortcut for staying in place: the exit with its messages 5 and 3 comes first, then the
    // full entry.
    ASSERT_TRUE(mPlayer.setVehicle(&mVehicles[0], 0));
    EXPECT_EQ(events, (std::vector<std::string>{"exit first", "message 5 from Ann", "message 3 from Ann", "enter first",
                                                "message 2 from Ann", "message 4 from Ann"}));

    // The current entry point refuses to let go: nothing changes.
    events.clear();
    mFirst.mLets = false;
    EXPECT_FALSE(mPlayer.setVehicle(&mVehicles[1], 0));
    EXPECT_EQ(events, (std::vector<std::string>{"exit first"}));
    // Lets the player go again, so that the next step gets as far as the second entry point.
    mFirst.mLets = true;

    // The new one refuses the player: the old one was left, yet the player still names it.
    events.clear();
    mSecond.mAccepts = false;
    EXPECT_FALSE(mPlayer.setVehicle(&mVehicles[1], 0));
    EXPECT_EQ(events,
              (std::vector<std::string>{"exit first", "message 5 from Ann", "message 3 from Ann", "enter second"}));
    // The vehicle is replaced only after a successful entry. The player therefore still names the
    // first one, whose entry point no longer holds a player.
    EXPECT_EQ(mPlayer.getVehicle(), &mVehicles[0]);

    // Into the other vehicle, which has no camera for the input id.
    mSecond.mAccepts = true;
    ASSERT_TRUE(mPlayer.setVehicle(&mVehicles[1], 0));
    EXPECT_EQ(mPlayer.getVehicle(), &mVehicles[1]);
    EXPECT_EQ(mPlayer.getCamera(), nullptr);
    // One line for each of the five calls that found an entry point: two entries, a refused exit,
    // a refused entry and the last entry. The very first call found none and wrote nothing.
    EXPECT_EQ(debugLines(),
              "setVehicle enter ok;setVehicle enter ok;setVehicle mEntryPoint->exit(this) failed;"
              "setVehicle enter failed;setVehicle enter ok;");
}

TEST_F(PlayerVehicles, InputGoesToTheVehicleOnly) {
    // Zeroed, aligned memory stands in for an input record. It is only passed on by reference, so
    // its contents play no part.
    alignas(16) char storage[64] = {};  // the vehicle does not read the input
    const auto& input = *reinterpret_cast<const io::PlayerInput*>(storage);
    // Without a vehicle the input is dropped and no error is raised.
    mPlayer.handleInput(input, 0.5f);
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(mPlayer.setVehicle(&mVehicles[1], 0));
    // Entering has logged its own events; only the routed input should remain to be compared.
    events.clear();
    mPlayer.handleInput(input, 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"input Ann 0.500000"}));
}
