/*
 * Enters the geometry classes in the list of creatable classes and brings their shared memory and
 * console commands up and down. getClassList only hands out ids, names and create functions; it
 * builds no object. init prepares the memory and registers the commands last, while close releases
 * the memory and then unregisters the commands, so a step added to init needs its counterpart in
 * close.
 */
#include "Engine/GeomBase/BaseModule.h"

#include "Engine/GeomBase/AnimatedMesh.h"
#include "Engine/GeomBase/GeometryTemplateManager.h"
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/GeomBase/ParticleSystem.h"
#include "Engine/GeomBase/SimpleGeom.h"
#include "Engine/GeomBase/SkeletonCollisionMesh.h"
#include "Engine/GeomBase/StandardMesh.h"
#include "Engine/GeomBase/StandardMeshRenderer.h"
#include "Engine/GeomBase/TreeMesh.h"
#include "Engine/GeomBase/TreeRenderer.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::geom {

// Appends to the caller's list and leaves entries already in it alone. A class missing here cannot
// be found through this list, even if its header is included above.
void BaseModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_GeometryTemplateManager, "vosk.zarn.geom.GeometryTemplateManager.Standard",
                       &GeometryTemplateManager::create});
    classes.push_back({CID_ParticleSystemTemplate, "vosk.zarn.geom.GeometryTemplate.ParticleSystemTemplate",
                       &ParticleSystemTemplate::create});
    classes.push_back({CID_TreeMeshTemplate, "vosk.zarn.geom.GeometryTemplate.TreeMesh", &TreeMeshTemplate::create});
    classes.push_back({CID_TreeRenderer, "vosk.zarn.geom.TreeRenderer.Standard", &TreeRenderer::create});
    classes.push_back({CID_SimpleGeom, "vosk.zarn.geom.Geometry.SimpleGeom", &SimpleGeom::create});
    classes.push_back(
        {CID_SimpleGeomTemplate, "vosk.zarn.geom.GeometryTemplate.SimpleGeom", &SimpleGeomTemplate::create});
    classes.push_back(
        {CID_StandardMeshTemplate, "vosk.zarn.geom.GeometryTemplate.StandardMesh", &StandardMeshTemplate::create});
    classes.push_back(
        {CID_StandardMeshRenderer, "vosk.zarn.geom.StandardMeshRenderer.Standard", &StandardMeshRenderer::create});
    classes.push_back({CID_GenericHeightMap, "vosk.zarn.geom.HeightMap", &HeightMap::create});
    classes.push_back({CID_SkeletonCollisionMeshTemplate, "vosk.zarn.geom.GeometryTemplate.SkeletonCollisionMesh",
                       &SkeletonCollisionMeshTemplate::create});
    classes.push_back(
        {CID_AnimatedMeshTemplate, "vosk.zarn.geom.GeometryTemplate.AnimatedMesh", &AnimatedMeshTemplate::create});
}

bool BaseModule::init() {
    StandardMesh::initMemory();
    AnimatedMesh::initMemory();
    SkeletonCollisionMesh::initMemory();
    ParticleSystem::initMemory();
    // ParticleSystem has two separate set-ups, and close undoes both.
    ParticleSystem::initParticleSystemMemory();
    mainConsoleObjects.registerConsoleObjects(baseCommandList());
    return true;
}

bool BaseModule::close() {
    StandardMesh::closeMemory();
    AnimatedMesh::closeMemory();
    SkeletonCollisionMesh::closeMemory();
    ParticleSystem::closeMemory();
    ParticleSystem::closeParticleSystemMemory();
    // baseCommandList returns the same list object that init passed on. This only withdraws the
    // commands; the command objects themselves live until the program ends.
    mainConsoleObjects.unregisterConsoleObjects(baseCommandList());
    return true;
}

}  // namespace vosk::zarn::geom
