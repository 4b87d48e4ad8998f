/*
 * Starts the ROAM module on top of the patch terrain start-up, then gives each test a fixture that
 * turns height samples into a live terrain. buildRoamMap writes the samples to a file, points a
 * new template at it and asks that template for the geometry. The fixture records the templates
 * and terrains it makes and releases them in its destructor, so tests must not release them.
 */
#pragma once
// What the ROAM terrain tests share: the patch terrain fixture (modules, game folder, channels,
// height files) with the ROAM terrain module started as start-up does, and ROAM templates and
// terrains kept until the test ends.
#include "../GeomPatchTerrain/TerrainSupport.h"
#include "Engine/GeomRoamTerrain/RoamTerrain.h"
#include "Engine/GeomRoamTerrain/RoamTerrainModule.h"
#include "Engine/GeomRoamTerrain/RoamTerrainTemplate.h"

namespace korrin_test {

using vosk::zarn::geom::BinTree;
using vosk::zarn::geom::BinTriPatch;
using vosk::zarn::geom::RoamTerrain;
using vosk::zarn::geom::RoamTerrainTemplate;

// The function-local static runs its lambda on the first call only, so a fixture built for each
// test still registers the module once.
inline void startRoamTerrain() {
    static bool done = [] {
        startPatchTerrain();
        auto* module = new geom::RoamTerrainModule();
        classManager->registerServer(module);
        module->init();
        module->release();
        return true;
    }();
    (void)done;
}

class RoamFixture : public TerrainFixture {
protected:
    RoamFixture() { startRoamTerrain(); }
    ~RoamFixture() override {
        geometryTemplateManager->setActive(nullptr);
        // Terrains go first because each holds a reference to its template.
        for (IGeometry* g : mRoamGeometries) g->release();
        for (RoamTerrainTemplate* t : mRoamTemplates) t->release();
        setTerrainBase(nullptr);
    }

    RoamTerrainTemplate* makeRoamTemplate(const std::string& stem, float worldSize, float yScale = 0.6f) {
        auto* t = new RoamTerrainTemplate();
        mRoamTemplates.push_back(t);
        t->setName("R");
        t->setFile(stem);
        t->setWorldSize(worldSize);
        t->setYScale(yScale);
        return t;
    }
    RoamTerrain* buildRoam(RoamTerrainTemplate* t) {
        IGeometry* g = t->createGeometry();
        // A refused terrain is not recorded, so the destructor never calls release on null.
        if (g == nullptr) return nullptr;
        mRoamGeometries.push_back(g);
        return static_cast<RoamTerrain*>(g);
    }
    RoamTerrain* buildRoamMap(const std::vector<uint16_t>& heights, float worldSize, float yScale = 0.6f,
                              const std::string& stem = "roam") {
        // The template takes the stem without ".raw". Two maps in one test need different stems,
        // or the second overwrites the first's file.
        writeFile(mDir / (stem + ".raw"), heightFile(heights));
        return buildRoam(makeRoamTemplate(stem, worldSize, yScale));
    }

    std::vector<RoamTerrainTemplate*> mRoamTemplates;
    std::vector<IGeometry*> mRoamGeometries;
};

}  // namespace korrin_test
