#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "runtime_fixture.h"

namespace app {
namespace {

class StartScene : public testing_support::RuntimeTest {};

// The driver is the start scene's first object and "CameraRender" comes after it in the file: the
// driver's Awake must still find it, since the play camera follows it.
TEST_F(StartScene, TheDriverFindsItsRenderComponentAtStartUp) {
    Boot();
    ASSERT_NE(game(), nullptr);
    engine::GameObject* render = engine::World::Current()->Find("CameraRender");
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(game()->m_RenderComponent.Get(), &render->transform());
}

}  // namespace
}  // namespace app
