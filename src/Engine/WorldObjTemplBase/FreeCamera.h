#pragma once
// The free camera and its template, so far what its replication needs: the camera object that a
// player's view follows, with the id of the player it follows, which makes its networkable
// component when its template names a networkable info. It flies and serves as death camera later.
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"

namespace vosk::zarn::world {

class FreeCameraTemplate : public BundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_FreeCameraTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
};

class FreeCamera : public Bundle {
public:
    explicit FreeCamera(const FreeCameraTemplate* objectTemplate);

    // The simple object's update does not run for a free camera.
    void handleUpdate(float, unsigned int) override {}
    // Makes the free camera's networkable component when the template names an info.
    void initNetworkableComp() override;

    // The player whose view the camera follows, -1 for none.
    int getFollowPlayerId() const { return mFollowPlayerId; }
    void setFollowPlayerId(int id) { mFollowPlayerId = id; }

protected:
    ~FreeCamera() override = default;

private:
    int mFollowPlayerId = -1;
};

}  // namespace vosk::zarn::world
