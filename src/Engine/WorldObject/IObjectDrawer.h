#pragma once
// Turns the world's objects into draw calls for one render view.
#include <cstdint>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::rend {
class IRenderView;
}
namespace vosk::zarn::geom {
class IRenderContext;
}

namespace vosk::zarn::world {

class IObject;

inline constexpr uint32_t IID_IObjectDrawer = 50044;
inline constexpr uint32_t CID_ObjectDrawer = 50045;

class IObjectDrawer : public IBase {
public:
    // The visible objects of the view with their visual updates, then their geometries.
    virtual void drawVisible(float time) = 0;
    // Every object of the grid with its children.
    virtual void drawAll() = 0;
    virtual void drawSingle(IObject* object) = 0;
    // The visible objects whose geometry is a standard or a tree mesh, without visual updates.
    virtual void drawVisibleSelectedGeoms(float time) = 0;
    // The objects of the last drawVisible: 0 those with collision, other values those without.
    virtual std::vector<IObject*>& getVisibleObjects(int which) = 0;
    virtual void setRenderView(rend::IRenderView* view) = 0;
    virtual rend::IRenderView* getRenderView() = 0;
    virtual void setRenderContext(geom::IRenderContext* context) = 0;
    virtual geom::IRenderContext* getRenderContext() = 0;

protected:
    ~IObjectDrawer() = default;
};

}  // namespace vosk::zarn::world
