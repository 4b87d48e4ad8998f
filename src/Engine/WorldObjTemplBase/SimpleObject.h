#pragma once
// Simple objects: the world objects made from simple object templates and the base of most
// concrete objects. They build their components from their template, carry the critical and
// destroyed states their armour drives, count down after death with an optional repair and
// fade-out, route collisions to their armour and to the game's rules, take damage and healing and
// attach AI components. Their sound hooks do nothing on the server.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Engine/WorldObject/Object.h"

namespace vosk::zarn::world {

class IArmor;
class IPlayerControlObject;
class SimpleObjectTemplate;

// The player-control object of the object or of its nearest ancestor that is one, or null.
IPlayerControlObject* findPlayerControlObject(IObject* object);

// A playing sound of an object; none exists on the server.
class SoundObject {
public:
    virtual ~SoundObject() = default;
    virtual void reload() = 0;
    // The level hooks of looping sounds such as a turning part's.
    virtual void start() {}
    virtual void stop() {}
    virtual void setParameter(int, float) {}
    virtual void setAttachedToListener(bool) {}
    // Where the sound plays from, in world space.
    virtual void setTransformation(const Mat4&) {}
    // A numbered channel of the instance's first sound (landing gear starts and stops two), or
    // null.
    virtual SoundObject* getChannel(int) { return nullptr; }
};

class SimpleObject : public BPlayerObject<IPlayerObject> {
public:
    explicit SimpleObject(const SimpleObjectTemplate* objectTemplate);

    // A block of the world object pool, or null after "mem err".
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;
    int32_t internalRelease() override { return release(); }

    void init() override;
    void handleUpdate(float deltaTime, unsigned int updateMask) override;
    bool handleCollision(IObject* other, const Vec3& speed, const Vec3& secondVector, const Vec3& relativePosition,
                         int ownMaterial, int otherMaterial) override;
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    void initNetworkableComp() override;

    // Positive amounts damage the armour, the others heal it by their size.
    virtual void handleDamage(float amount);
    virtual void updateSound() {}

    bool attachToListener();
    void reloadSoundScript();
    void initSound(const SimpleObjectTemplate*) {}
    int getMaterial() const { return mMaterial; }
    unsigned char getAlpha() const { return mAlpha; }
    void setMenuVisibleForTeam(unsigned char team) { mMenuVisibleForTeam = team; }
    unsigned char getMenuVisibleForTeam() const { return mMenuVisibleForTeam; }

    bool getDestroyedState() const { return mDestroyedState; }
    bool getCriticalState() const { return mCriticalState; }
    bool getDeathNoticed() const { return mDeathNoticed; }
    float getRemainingTimeToLive() const { return mRemainingTimeToLive; }
    bool getDecalEmitterAttached() const { return mDecalEmitterAttached; }

    // Process-wide: sound scripts reload themselves; sound scripts are not run at all (the
    // dedicated server's setting).
    static void setReloadSoundScript(bool on);
    static bool getReloadSoundScript() { return mReloadSoundScript; }
    static void setDisableSoundScript(bool disable) { mDisableSoundScript = disable; }
    static bool getDisableSoundScript() { return mDisableSoundScript; }

    // The template as a simple object template.
    const SimpleObjectTemplate* getSimpleTemplate() const;
    // The first armour of the object or, failing that, of its nearest ancestor that has one.
    IArmor* findArmor() const;

protected:
    ~SimpleObject() override;

    int32_t mRefCount = 1;
    int mMaterial = -1;
    bool mDecalEmitterAttached = false;
    bool mDestroyedState = false;
    bool mCriticalState = false;
    std::unique_ptr<SoundObject> mSound;
    float mRemainingTimeToLive = 0.0f;
    bool mDeathNoticed = false;
    unsigned char mAlpha = 255;
    unsigned char mMenuVisibleForTeam = 0;

private:
    // The after-death fade of the object's geometry.
    void fade(const SimpleObjectTemplate& objectTemplate);

    inline static bool mReloadSoundScript = false;
    inline static bool mDisableSoundScript = false;
};

}  // namespace vosk::zarn::world
