#pragma once
// The geometry base module: registers the geometry template manager, the tree mesh template and
// the tree renderer, the generic height map, the skeleton collision mesh, standard mesh and
// animated mesh templates, the standard mesh renderer and simple geometry, keeps the instance
// pools of skeleton collision, standard and animated meshes, and registers the geometry base
// commands.
#include <list>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::geom {

class IAnimatedMeshTemplate;
class ITreeMeshTemplate;
class ISimpleGeomTemplate;
class IStandardMeshTemplate;
class ITreeMesh;
class ISimpleGeom;

class BaseModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

// Sets three level-of-detail distances of the active standard mesh template at once.
class HelperClass {
public:
    void setLodRange(int lod0, float distance0, int lod1, float distance1, int lod2, float distance2);
};
extern HelperClass* const helperClass;

// The active geometry template, or the active object's geometry, in one interface; null when
// there is none or it lacks the interface. No reference is added.
IAnimatedMeshTemplate* getAnimatedMeshTemplate();
ITreeMeshTemplate* getTreeMeshTemplate();
ISimpleGeomTemplate* getSimpleGeomTemplate();
IStandardMeshTemplate* getStandardMeshTemplate();
IScaleable* getScaleableTemplate();
ITreeMesh* getTreeMesh();
ISimpleGeom* getSimpleGeom();
IStandardMesh* getStandardMesh();
IScaleable* getScaleable();

// The module's commands, in registration order.
std::list<ConsoleObject*>& baseCommandList();

}  // namespace vosk::zarn::geom
