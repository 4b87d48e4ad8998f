#pragma once
// The object drawer: geometries of sort mode 8 are drawn as their objects are added, the others
// are drawn front to back by distance to the camera, and those of sort mode 2 back to front after
// them.
#include <map>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObjectDrawer.h"

namespace vosk::zarn::geom {
class IGeometry;
}

namespace vosk::zarn::world {

class ObjectDrawer final : public IObjectDrawer, public RefCounted {
public:
    struct RenderObject {
        IObject* object;
        geom::IGeometry* geometry;
    };

    // Holds the global render view, if there is one.
    ObjectDrawer();
    ObjectDrawer(const ObjectDrawer&) = delete;
    ObjectDrawer& operator=(const ObjectDrawer&) = delete;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void drawVisible(float time) override;
    void drawAll() override;
    void drawSingle(IObject* object) override;
    void drawVisibleSelectedGeoms(float time) override;
    std::vector<IObject*>& getVisibleObjects(int which) override { return which == 0 ? mVisible : mVisibleNoCollision; }
    void setRenderView(rend::IRenderView* view) override;
    rend::IRenderView* getRenderView() override { return mRenderView; }
    void setRenderContext(geom::IRenderContext* context) override;
    geom::IRenderContext* getRenderContext() override { return mRenderContext; }

    // Whether visual updates run while the game is paused: shared by every drawer.
    static bool getVisualUpdateSwitch() { return sVisualUpdates; }
    static void setVisualUpdateSwitch(bool on) { sVisualUpdates = on; }

private:
    ~ObjectDrawer();
    Vec3 cameraPosition() const;
    void addObject(IObject* object);
    void addChilds(IObject* object);
    void draw();
    void visualUpdates(std::vector<IObject*>& objects, float time);
    // Empties `out` and fills it with the visible objects with, or without, collision in the view.
    void findVisible(bool collision, std::vector<IObject*>& out);
    void addVisible(const std::vector<IObject*>& objects, bool collision);
    void drawSorted();
    void addSelectedGeoms(const std::vector<IObject*>& objects);

    std::multimap<float, RenderObject> mFrontToBack;
    std::multimap<float, RenderObject> mBackToFront;
    rend::IRenderView* mRenderView = nullptr;
    geom::IRenderContext* mRenderContext = nullptr;
    std::vector<IObject*> mVisible;
    std::vector<IObject*> mVisibleNoCollision;

    static inline bool sVisualUpdates = true;
};

}  // namespace vosk::zarn::world
