// Effect bundle templates' member masks and script form, and the effect bundles' life, messages,
// input and band under the water surface.
#include <cstdint>
#include <sstream>

#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/EffectScriptLines.h"
#include "Engine/WorldObjTemplFx/Emitter.h"

namespace vosk::zarn::world {

using EffectInfo = EffectBundleTemplate::EffectInfo;

namespace {

// The child when it answers the player-object interface; what the walks call is on every object.
IObject* memberObject(IObject* object) {
    // Null ends the walk in forEachMember, so a sibling that fails this test also hides the
    // siblings behind it.
    return object != nullptr && object->queryInterface(IID_IPlayerObject) != nullptr ? object : nullptr;
}

// The message template message 2 to 5 stands for in the masks.
uint32_t messageEvent(TemplateMessage message) {
    // Relies on the four event bits being consecutive: message 2 gives 8 << 0 = 8 (EEMessage2) and
    // message 5 gives 8 << 3 = 64 (EEMessage5). The start and stop messages 0 and 1 give 0, which
    // handleMessage reads as "no mask to look at".
    return message >= 2 && message <= 5 ? uint32_t(EEMessage2) << (message - 2) : 0u;
}

// A parentless bundle whose life was drawn negative lives this long.
constexpr float kShortestBundleLife = 0.5f;

}  // namespace

// ---- Template -------------------------------------------------------------------------------------

EffectBundleTemplate::EffectBundleTemplate() { updateFlags(OTFPreCacheObject, 0); }

const EffectBundleTemplate::EffectInfo* EffectBundleTemplate::getEffectInfo(int index) const {
    // The downcast rests on makeRecord, which makes EffectInfo records for this template; a null
    // record stays null through the cast.
    return static_cast<const EffectInfo*>(record(index));
}

void EffectBundleTemplate::setStartOnEffects(uint32_t mask, int index) {
    // Replaces the whole mask instead of adding bits: a member that starts on fire and on use
    // needs 1 + 4 = 5 in one call.
    if (auto* r = static_cast<EffectInfo*>(record(index))) r->mStartOnEffects = mask;
}

void EffectBundleTemplate::setStopOnEffects(uint32_t mask, int index) {
    if (auto* r = static_cast<EffectInfo*>(record(index))) r->mStopOnEffects = mask;
}

int EffectBundleTemplate::getStartOnEffects(int index) const {
    const EffectInfo* r = getEffectInfo(index);
    // The mask goes out as an int, so one with its top bit set reads as a negative number with the
    // same bits.
    return r != nullptr ? static_cast<int>(r->mStartOnEffects) : 0;
}

int EffectBundleTemplate::getStopOnEffects(int index) const {
    const EffectInfo* r = getEffectInfo(index);
    return r != nullptr ? static_cast<int>(r->mStopOnEffects) : 0;
}

bool EffectBundleTemplate::makeScript(io::IStream* stream) {
    if (!BundleTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    // "Underwater" with a small w, as the game has always written it.
    if (mMinDistanceUnderWaterSurface != -1.0f)
        effect_script::writeLine(out, "minDistanceUnderwaterSurface", double(mMinDistanceUnderWaterSurface));
    // The test is for the exact default of -1, not for the sign, so another negative value such as
    // -2 is still written.
    if (mMaxDistanceUnderWaterSurface != -1.0f)
        effect_script::writeLine(out, "maxDistanceUnderwaterSurface", double(mMaxDistanceUnderWaterSurface));
    for (int material : mWorkOnMaterials) effect_script::writeLine(out, "addWorkOnMaterial", material);
    // The life is written with every member; a bundle without members would otherwise lose a life
    // of its own when its script is read back.
    if (getTemplateInfo(0) == nullptr && !(mTimeToLive == RandomDistribution{CRD_NONE, 1.0f, 0.0f, false}))
        effect_script::writeLine(out, "timeToLive", mTimeToLive);
    return writeScriptText(stream, out.str());
}

bool EffectBundleTemplate::makeMemberScript(const TemplateInfo* r, io::IStream* stream) {
    if (!BundleTemplate::makeMemberScript(r, stream)) return false;
    // Only records made by this template's makeRecord may come in here, as the cast is unchecked.
    const auto* info = static_cast<const EffectInfo*>(r);
    std::ostringstream out;
    // The one-argument form: read back, the member just added is the active one.
    if (info->mStartOnEffects != 0) effect_script::writeLine(out, "setStartOnEffects", info->mStartOnEffects);
    // A mask of 0 needs no line because a new record starts with 0.
    if (info->mStopOnEffects != 0) effect_script::writeLine(out, "setStopOnEffects", info->mStopOnEffects);
    // The life belongs to the template, not to the member: a bundle of three members writes this
    // same line three times, and reading them back sets the same value each time.
    effect_script::writeLine(out, "timeToLive", mTimeToLive);
    return writeScriptText(stream, out.str());
}

// ---- Bundles --------------------------------------------------------------------------------------

EffectBundle::EffectBundle(const EffectBundleTemplate* t) : Bundle(t) {
    // The life is drawn once per bundle, so two bundles of one template can live for different
    // times.
    mTimeLeft = t != nullptr ? t->getTimeToLive().draw() : 0.0f;
    // The first argument of updateFlags sets flags and the second clears them. A band needs
    // updates even without a life, since handleUpdate is where the depth is checked.
    if (mTimeLeft > 0.0f || (t != nullptr && t->getMinDistanceUnderWaterSurface() >= 0.0f))
        updateFlags(OFHasUpdate, 0);
    else
        updateFlags(OFIsDisabled, 0);
}

const EffectBundleTemplate* EffectBundle::getEffectBundleTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const EffectBundleTemplate*>(t->queryImplementation(CID_EffectBundleTemplate))
                        : nullptr;
}

const std::list<int>& EffectBundle::getWorkOnMaterials() const {
    // The list is returned by reference, so the empty answer must outlive the call.
    static const std::list<int> none;
    const EffectBundleTemplate* t = getEffectBundleTemplate();
    return t != nullptr ? t->getWorkOnMaterials() : none;
}

template <class Visit>
void EffectBundle::forEachMember(Visit visit) {
    const EffectBundleTemplate* t = getEffectBundleTemplate();
    // The next child is taken first: a member told to stop may leave the bundle.
    IObject* child = memberObject(getChild());
    while (child != nullptr) {
        IObject* next = memberObject(child->getNextSibling());
        // The child id is the index of the member's record. Visitors must expect a null record,
        // both for an unknown id and for a bundle without an effect bundle template.
        visit(child, t != nullptr ? t->getEffectInfo(child->getChildId()) : nullptr);
        child = next;
    }
}

void EffectBundle::init() {
    Bundle::init();
    // Decided here because the constructor gets only the template and knows no parent. The
    // disabled flag the constructor may have set is taken back, so that handleUpdate can count the
    // half second down. With a parent the life stays negative, and handleUpdate leaves it alone.
    if (mTimeLeft < 0.0f && getParent() == nullptr) {
        mTimeLeft = kShortestBundleLife;
        updateFlags(0, OFIsDisabled);
        updateFlags(OFHasUpdate, 0);
    }
    // The members are the bundle's children, siblings of each other.
    float largest = -1.0f;
    forEachMember([&](IObject* child, const EffectInfo*) {
        IObjectTemplate* childTemplate = child->getTemplate();
        // Lights and nested bundles are passed over: only direct emitter children count for the
        // start and the distance.
        if (childTemplate == nullptr || childTemplate->getClassID() != CID_EmitterTemplate) return;
        const auto* emitter =
            static_cast<const EmitterTemplate*>(childTemplate->queryImplementation(CID_EmitterTemplate));
        if (emitter == nullptr) return;
        // Sent to the bundle itself, not to this child, so the early returns of handleMessage
        // apply: with a band, or with particles off, nothing starts here.
        if (emitter->getStartAtCreation()) handleMessage(0, nullptr);
        if (emitter->getLodDistance() > largest) largest = emitter->getLodDistance();
    });
    // Shared by every bundle of the template: the last one initialised sets it.
    if (largest >= 0.0f) {
        // Fetched again because getEffectBundleTemplate gives a const template and the distance
        // must be written. With emitters at 80 and 120 the template gets 120; without any emitter,
        // largest stays -1 and the template keeps its distance.
        if (IObjectTemplate* t = getTemplate()) {
            if (auto* own = static_cast<EffectBundleTemplate*>(t->queryImplementation(CID_EffectBundleTemplate)))
                own->setLodDistance(largest);
        }
    }
}

void EffectBundle::handleMessage(TemplateMessage message, IPlayer* player) {
    if (Emitter::mDebugNoParticles) return;
    const EffectBundleTemplate* t = getEffectBundleTemplate();
    // With a band the depth decides alone; handleUpdate sends its messages straight to the
    // children and so does not pass through this return.
    if (t != nullptr && t->getMinDistanceUnderWaterSurface() >= 0.0f) return;
    if (const uint32_t event = messageEvent(message)) {
        forEachMember([&](IObject* child, const EffectInfo* info) {
            if (info == nullptr) return;
            // Start is tested first: a member with the same event in both masks is started, not
            // stopped.
            if ((info->mStartOnEffects & event) != 0)
                child->handleMessage(0, player);
            else if ((info->mStopOnEffects & event) != 0)
                child->handleMessage(1, player);
        });
    }
    Bundle::handleMessage(message, player);
}

void EffectBundle::handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float) {
    if (Emitter::mDebugNoParticles) return;
    // The order is the priority. A member that starts on use and stops on fire is stopped while
    // both are pressed, because fire is looked at first.
    const std::pair<uint32_t, int> rules[] = {{EEFire, io::PIFire}, {EEAction, io::PIAction}, {EEUse, io::PIUse}};
    forEachMember([&](IObject* child, const EffectInfo* info) {
        if (info == nullptr) return;
        for (const auto& [event, action] : rules) {
            if (!input.isPressed(action)) continue;
            if ((info->mStartOnEffects & event) != 0) {
                child->handleMessage(0, player);
                // Leaves the visitor for this member only; the walk goes on with the next one.
                return;
            }
            if ((info->mStopOnEffects & event) != 0) {
                child->handleMessage(1, player);
                return;
            }
        }
    });
}

void EffectBundle::handleUpdate(float timeStep, unsigned int) {
    // A life of zero or less is not counted down, so such a bundle does not end by time.
    if (mTimeLeft > 0.0f) {
        mTimeLeft -= timeStep;
        if (mTimeLeft < 0.0f) destroy();
    }
    const EffectBundleTemplate* t = getEffectBundleTemplate();
    if (t == nullptr || t->getMinDistanceUnderWaterSurface() < 0.0f || geom::terrainBase == nullptr) return;
    // Positive below the surface: water level 20 and height 17 give a depth of 3, inside a band
    // from 1 to 5. The level is read at the origin of the map, not at the bundle's place.
    const float depth = geom::terrainBase->getWaterLevel(0.0f, 0.0f) - getAbsolutePosition().y;
    const bool outOfBand =
        depth < 0.0f || depth < t->getMinDistanceUnderWaterSurface() || depth > t->getMaxDistanceUnderWaterSurface();
    // Members are told only when the state changes. Since mInBand begins false, a bundle created
    // inside the band starts its members at its first update.
    if (outOfBand == !mInBand) return;
    mInBand = !outOfBand;
    const TemplateMessage message = mInBand ? 0 : 1;
    forEachMember([&](IObject* child, const EffectInfo*) { child->handleMessage(message, nullptr); });
}

void EffectBundle::addNumEmittersPlaying() {
    const EffectBundleTemplate* t = getEffectBundleTemplate();
    if (t != nullptr && t->getMinDistanceUnderWaterSurface() >= 0.0f) return;
    // The flag is cleared before the count rises, so this happens at the first start only;
    // decNumEmittersPlaying does not lower the count.
    if (mNumEmittersPlaying == 0) updateFlags(0, OFIsDisabled);
    // The count stops at the largest int instead of overflowing.
    if (mNumEmittersPlaying < INT32_MAX) ++mNumEmittersPlaying;
    ICompositeObject* parent = getParent();
    if (parent != nullptr && parent->getTemplate() != nullptr &&
        parent->getTemplate()->getClassID() == CID_EffectBundleTemplate) {
        // Recursive, so a start deep inside nested effect bundles wakes each enclosing one, up to
        // the first parent of another class or one with a band.
        if (auto* outer = dynamic_cast<EffectBundle*>(parent)) outer->addNumEmittersPlaying();
    }
}

}  // namespace vosk::zarn::world
