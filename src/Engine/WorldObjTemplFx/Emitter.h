#pragma once
// Emitters: simple objects that give off an effect's particles, made from emitter templates and
// taken from a pool of their own. An emitter starts on template message 0 and stops on 1; a start
// draws its delay and life and finds the template it gives off, and counts itself with its effect
// bundle. On the server nothing is given off: the emitter only keeps its state.
#include <cstddef>
#include <cstdint>

#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplFx/EmitterTemplate.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::world {

class EffectBundle;
class SpriteParticleNew;

class Emitter : public SimpleObject {
public:
    // Stopped: flag 1 set, out of the update list.
    explicit Emitter(const EmitterTemplate* objectTemplate);

    // A block of the emitters' pool, or null after "mem err".
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    // The pool, made once, its blocks sized for an emitter.
    static void initMemory();
    static void closeMemory();

    // The simple object's, then a start when the template starts at creation and the emitter has
    // no parent (a bundle starts its members itself).
    void init() override;
    // A sprite particle object it feeds is let go first.
    void immediateDestroy() override;
    // The first child's components are brought up to date.
    void handleVisualUpdate(float time, float value) override;
    void handleUpdate(float, unsigned int) override {}
    // 0 starts, 1 stops; every other message is ignored.
    void handleMessage(TemplateMessage message, IPlayer* player) override;

    // Seconds until the next particle: the inverse of the template's intensity (drawn anew) times
    // the game's intensity scale (EffectIntensityScale.h), the intensity curve at the emitter's age and the speed factor.
    // 100 for a rate of about 0, 1/100 for one that is not finite. An age outside the life reads the
    // curve's end it lies beyond.
    float calcInvItensity(const EmitterTemplate& t, float speed) const;

    float getDelay() const { return mDelay; }
    float getTimeToLive() const { return mTimeToLive; }
    float getAge() const { return mAge; }
    void setAge(float age) { mAge = age; }
    // The template it gives off, once a start has found it.
    const IObjectTemplate* getChildTemplate() const { return mChildTemplate; }
    const EmitterTemplate* getEmitterTemplate() const;

    void setFieldOfView(float fieldOfView) { mFieldOfView = fieldOfView; }

    // One switch for every emitter: off keeps particles from being given off; effect bundles then
    // ignore messages and input.
    static void setEnableParticles(bool on) { mDebugNoParticles = !on; }
    static bool getEnableParticles() { return !mDebugNoParticles; }
    inline static bool mDebugNoParticles = false;
    inline static IMemoryPool* mMemoryPool = nullptr;

protected:
    ~Emitter() override;

private:
    void start();
    void stop();
    // The parent when it is an effect bundle, else null.
    EffectBundle* parentEffectBundle() const;

    float mDelay = 0.0f;
    float mTimeToLive = 0.0f;
    float mAge = 0.0f;
    const IObjectTemplate* mChildTemplate = nullptr;
    SpriteParticleNew* mSpriteParticle = nullptr;
    float mFieldOfView = 0.0f;
};

}  // namespace vosk::zarn::world
