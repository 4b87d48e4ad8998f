/*
 * An abstract interface between the geometry code and whichever renderer class is registered:
 * callers reach it through the standardMeshRenderer slot below, which stays null until a renderer
 * is installed. Meshes are entered and taken out by pointer, drawing is split into passes and
 * single-mesh calls, and the remaining calls are paired setters and getters for shared drawing
 * settings. Those settings belong to the one renderer, so a change affects every user of it.
 */
#pragma once
// The standard mesh renderer: one singleton that keeps the live meshes and the drawing settings.
// It draws nothing on the server.
#include <cstdint>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::rend {
class IRenderView;
}

namespace vosk::zarn::geom {

// Declarations are enough here because meshes, views and contexts are passed only by pointer.
class IStandardMesh;
class IRenderContext;

// The geometry module's singleton list pairs these two ids to fill the slot: the class to create
// and the interface to ask it for.
inline constexpr uint32_t IID_IStandardMeshRenderer = 0x822B03FF;
inline constexpr uint32_t CID_StandardMeshRenderer = 0x044C881C;

class IStandardMeshRenderer : public IBase {
public:
    virtual void update(float dt) = 0;
    virtual float getTime() = 0;
    virtual void init() = 0;
    virtual void drawFov(bool) = 0;
    virtual void drawOpaque(bool) = 0;
    virtual void drawTransparent(bool) = 0;
    virtual void drawSilhouettes() = 0;
    virtual void addMesh(IStandardMesh* mesh) = 0;
    virtual void removeMesh(IStandardMesh* mesh) = 0;
    virtual void drawMesh(IStandardMesh* mesh, rend::IRenderView* view, IRenderContext* context) = 0;
    virtual void drawAnimatedMesh(IStandardMesh* mesh, rend::IRenderView* view, IRenderContext* context) = 0;
    // Opens a bracket that endSeperateDraw closes; the closing call takes no view.
    virtual void beginSeperateDraw(rend::IRenderView* view, bool) = 0;
    virtual void endSeperateDraw() = 0;
    virtual void setEnable(bool on) = 0;
    virtual bool getEnable() = 0;
    virtual void setSwayEnable(bool on) = 0;
    virtual bool getSwayEnable() = 0;
    virtual void setCollisionSwayEnable(bool on) = 0;
    virtual bool getCollisionSwayEnable() = 0;
    virtual void setSwayLodDistance(float distance) = 0;
    virtual float getSwayLodDistance() = 0;
    virtual void setLodDistanceScale(float scale) = 0;
    virtual float getLodDistanceScale() = 0;
    virtual void setLightDirection(const Vec3& direction) = 0;
    // The vector getters return references, so the implementation must keep these values in
    // storage that outlives the call.
    virtual const Vec3& getLightDirection() = 0;
    virtual void setLightColor(const Vec3& color) = 0;
    virtual const Vec3& getLightColor() = 0;
    virtual void setShadowColor(const Vec3& color) = 0;
    virtual const Vec3& getShadowColor() = 0;
    virtual void setFogRange(const Vec2& range) = 0;
    virtual const Vec2& getFogRange() = 0;
    virtual void reloadLightmaps() = 0;
    virtual void loadLightmaps() = 0;
    virtual void unloadLightmaps() = 0;
    virtual void loadLightmapPalette() = 0;

protected:
    // Protected, so nobody can delete a renderer through this interface.
    ~IStandardMeshRenderer() = default;
};

// The "StandardMeshRenderer" singleton's slot.
inline IStandardMeshRenderer* standardMeshRenderer = nullptr;

}  // namespace vosk::zarn::geom
