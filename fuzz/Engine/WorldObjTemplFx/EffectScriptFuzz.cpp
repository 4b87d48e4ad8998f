// Arbitrary text run as effect template script lines on a console with the world, template base and
// effect modules' commands. One object of each effect template made is built and updated (of a
// sprite particle template two, on the update list: one kept, one let go); an effect bundle gets the
// template messages 0 to 5 and input with values that are not numbers or infinite, and is updated
// over a terrain with water; an emitter is started, asked for its interval and stopped; a mesh
// particle is stepped by 0, 1/30 and 100 seconds (its node registered with a node manager); then every
// effect template is saved, the saved lines are read back on a fresh template manager and saved, and
// read back and saved once more. A saved line the console refuses, or a last save that differs from
// the one before it, aborts: what the effect kinds write must read back to the same templates.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <limits>

#include "Engine/Core/ClassManager.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/Emitter.h"
#include "Engine/WorldObjTemplFx/LensFlare.h"
#include "Engine/WorldObjTemplFx/LensFlareTemplate.h"
#include "Engine/WorldObjTemplFx/Light.h"
#include "Engine/WorldObjTemplFx/ObjTemplFxModule.h"
#include "Engine/WorldObjTemplFx/Particle.h"
#include "Engine/WorldObjTemplFx/SpriteParticle.h"
#include "Engine/WorldPhysics/Physics.h"
#include "../WorldObjTemplBase/TemplateScriptRun.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// The effect kinds whose objects are built and updated; each kind's objects join as they are built
// out.
bool isBuiltKind(uint32_t classId) {
    return classId == CID_LightTemplate || classId == CID_SpriteParticleNewTemplate || classId == CID_EmitterTemplate ||
           classId == CID_EffectBundleTemplate || classId == CID_LensFlareTemplate || classId == CID_ParticleTemplate;
}

// A template of a kind the effect module gave its kind word.
bool isEffectTemplate(const IObjectTemplate& t) {
    const std::string& kind = objectTemplateManager->getClassNameFromTemplateClassID(t.getClassID());
    for (const char* word : {"EffectBundle", "Emitter", "LensFlare", "Light", "Particle", "SpriteParticle"})
        if (kind == word) return true;
    return false;
}

// Messages 0 to 5, input that presses nothing and input that presses everything, updates above,
// in and below the water.
void exerciseBundle(EffectBundle& bundle) {
    bundle.init();
    for (TemplateMessage message = 0; message <= 5; ++message) bundle.handleMessage(message, nullptr);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 1.0f};
    for (float value : values) {
        io::PlayerInput input;
        for (int action : {io::PIFire, io::PIAction, io::PIUse}) input.set(action, value);
        bundle.handlePlayerInput(nullptr, input, 0.0f);
    }
    for (float y : {80.0f, 69.0f, 60.0f, -1e30f, 80.0f}) {
        bundle.setAbsolutePosition(Pos3(0.0f, y, 0.0f));
        bundle.handleUpdate(0.4f, 0);
    }
}

void exerciseEmitter(Emitter& emitter) {
    emitter.init();
    emitter.handleMessage(0, nullptr);
    const EmitterTemplate* t = emitter.getEmitterTemplate();
    if (t != nullptr) {
        for (float age : {0.0f, 5.0f, 1e30f}) {
            emitter.setAge(age);
            (void)emitter.calcInvItensity(*t, 3.0f);
        }
    }
    emitter.handleMessage(1, nullptr);
}

// One object of each built kind's template, at most sixteen, updated for three steps, then deleted.
void buildAndUpdate() {
    std::vector<IObject*> objects;
    for (uint32_t id = 0; objects.size() < 16; ++id) {
        const IObjectTemplate* t = objectTemplateManager->getTemplate(id);
        if (t == nullptr) break;
        if (!isBuiltKind(t->getClassID())) continue;
        IObject* object = t->createObject();
        if (object == nullptr) continue;
        object->setAbsolutePosition(Pos3(float(id), 1.0f, 0.0f));
        if (auto* light = dynamic_cast<Light*>(object)) (void)light->getAmbient();
        if (auto* flare = dynamic_cast<LensFlare*>(object)) {
            flare->setVisibility(1.0f);
            flare->update();
            if (LensFlareGeom* geometry = flare->getGeometry()) {
                geometry->setOcclusionQuadPos(Vec4(float(id), 2.0f, 3.0f, 1.0f));
                gLensFlareDB.draw(nullptr, id & 3u);
            }
        }
        objects.push_back(object);
        if (auto* bundle = dynamic_cast<EffectBundle*>(object)) exerciseBundle(*bundle);
        if (auto* emitter = dynamic_cast<Emitter*>(object)) exerciseEmitter(*emitter);
        if (auto* particle = dynamic_cast<Particle*>(object)) {
            particle->init();
            for (float dt : {0.0f, 1.0f / 30.0f, 100.0f}) particle->handleUpdate(dt, 0);
        }
        if (auto* sprite = dynamic_cast<SpriteParticleNew*>(object)) {
            sprite->init();
            sprite->updateFlags(OFHasUpdate, 0);
            auto* letGo = dynamic_cast<SpriteParticleNew*>(t->createObject());
            if (letGo == nullptr) continue;
            letGo->init();
            letGo->removeParticleSystem();
            letGo->updateFlags(OFHasUpdate, 0);
            objects.push_back(letGo);
        }
    }
    for (int step = 0; step < 3; ++step)
        for (IObject* object : objects) object->handleUpdate(1.0f / 30.0f, 0);
    static_cast<ObjectManager*>(objectManager)->deleteAllRegisteredObjects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        template_script::setUpWorld();
        // The water of the null terrain stands at 70.
        geom::terrainBase = static_cast<geom::ITerrain*>(geom::NullTerrain::create(geom::IID_ITerrain, nullptr));
        // Particles register their nodes.
        physicsNodeManager = new PhysicsNodeManager();
        // Its classes for the class manager, its pools and its commands on the main console; the
        // kind words go to each fresh template manager.
        auto* effects = new ObjTemplFxModule();
        classManager->registerServer(effects);
        effects->init();
        effects->release();
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    template_script::runSaveAndReadBackTwice(data, size, &registerEffectTemplateClasses, &isEffectTemplate,
                                             &buildAndUpdate);
    template_script::endInput();
    return 0;
}
