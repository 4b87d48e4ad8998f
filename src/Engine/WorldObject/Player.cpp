#include "Engine/WorldObject/Player.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/Stream.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IEntryPointObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayerManager.h"

namespace vosk::zarn::world {

uint32_t FlagFamily32::take(int bit) {
    const bool valid = bit >= 0 && bit < 32 && (mTaken & (1u << bit)) == 0;
    VOSK_ASSERT_MSG(valid, "Engine/WorldObject/Player.cpp", "flag bit " << bit << " given out twice or out of range");
    if (!valid) return 0;
    mTaken |= 1u << bit;
    return 1u << bit;
}

FlagFamily32 playerFlagFamily;
const Flag32Bits PFIsAi(playerFlagFamily, 0);
const Flag32Bits PFIsNetwork(playerFlagFamily, 1);
const Flag32Bits PFHasUpdate(playerFlagFamily, 2);

namespace {
// The leaving and entering messages a vehicle gets, in the order they are sent.
constexpr TemplateMessage kLeaveMessages[] = {TemplateMessage(5), TemplateMessage(3)};
constexpr TemplateMessage kEnterMessages[] = {TemplateMessage(2), TemplateMessage(4)};

IObject* objectOfInterface(IObject* tree, uint32_t iid, int inputId) {
    if (tree == nullptr || objectTemplateManager == nullptr) return nullptr;
    return objectTemplateManager->getObjectOfIIDAndInputId(tree, iid, inputId);
}
}  // namespace

IBase* Player::create(uint32_t iid, IBase* outer) { return createInstanceOf<Player>(iid, outer); }

IBase* Player::queryInterface(uint32_t iid) const {
    auto* self = const_cast<Player*>(this);
    if (iid == IID_IBase || iid == IID_IPlayer) return static_cast<IPlayer*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

bool Player::testFlags(const Flag32Bits& flags) const {
    return (mFlags & flags.set) == flags.set && (mFlags & flags.clear) == 0;
}

void Player::handleInput(const io::PlayerInput& input, float time) {
    if (mVehicle) mVehicle->handlePlayerInput(this, input, time);
}

bool Player::setVehicle(IObject* object, int inputId) {
    IObject* entryObject = objectOfInterface(object, IID_IEntryPointObject, inputId);
    if (entryObject == nullptr) return false;
    auto* entryPoint = static_cast<IEntryPointObject*>(entryObject->queryInterface(IID_IEntryPointObject));

    if (mEntryPoint) {
        if (mEntryPoint->getPlayer() != nullptr && !mEntryPoint->exit(this)) {
            formatDebug("setVehicle mEntryPoint->exit(this) failed");
            return false;
        }
        if (mVehicle)
            for (TemplateMessage m : kLeaveMessages) mVehicle->handleMessage(m, this);
    }

    int givenInputId = mInputId;
    if (entryPoint && entryPoint->enter(this, givenInputId)) {
        formatDebug("setVehicle enter ok");
        mInputId = givenInputId;
        mEntryPoint = entryPoint;
        mVehicle = getRootParent(entryObject);
        IObject* camera = objectOfInterface(mVehicle, IID_ICameraObject, mInputId);
        mCamera = camera ? static_cast<ICameraObject*>(camera->queryInterface(IID_ICameraObject)) : nullptr;
        if (mVehicle)
            for (TemplateMessage m : kEnterMessages) mVehicle->handleMessage(m, this);
        return true;
    }
    formatDebug("setVehicle enter failed");
    return false;
}

bool Player::makeScript(io::IStream* stream) {
    if (!isScriptSafeValue(mName, false)) {
        streamWarning() << "Player " << mId
                        << " not saved: a name with a blank, a quote, a control character or a beginning of \"v_\" or "
                           "\"c_\" cannot be kept in a script";
        return true;
    }
    static const std::string unknown = "UnknownPlayerClass";
    const std::string& className = playerManager ? playerManager->getClassNameFromPlayerClassID(getClassID()) : unknown;
    std::string text = "Player.create " + className + " " + mName + "\n";
    if (testFlags(PFIsAi)) text += "Player.isAi 1\n";
    if (testFlags(PFIsNetwork)) text += "Player.isNetwork 1\n";
    const auto size = static_cast<uint32_t>(text.size());
    return stream != nullptr && stream->write(text.data(), size) == size;
}

}  // namespace vosk::zarn::world
