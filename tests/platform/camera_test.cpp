#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace vel {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.input().SetScreenSize(540, 960);
    engine.RegisterScene("s", [this](Scene& s) {
      eye = s.CreateRoot("Main Camera");
      eye->SetPosition({0, 0, -10});
      camera = eye->AddComponent<Camera>();
      camera->SetOrthographicSize(5);
    });
    engine.LoadScene("s");
    engine.Step();
  }
  Engine engine;
  GameObject* eye = nullptr;
  Camera* camera = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, WorldToScreenAndBackIsTheIdentityWithinAPixel) {
  ASSERT_EQ(Camera::main(engine), camera);
  EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
  struct Pose {
    Vec3 position;
    float size;
  };
  for (Pose pose :
       {Pose{{0, 0, -10}, 5}, Pose{{1.5f, -2.25f, -10}, 1.3f}, Pose{{-40, 7, -3}, 11}}) {
    eye->SetPosition(pose.position);
    camera->SetOrthographicSize(pose.size);
    for (Vec3 screen : {Vec3{0, 0, 10}, Vec3{539, 959, 10}, Vec3{123.5f, 777.25f, 10}}) {
      const Vec3 world = camera->ScreenToWorldPoint(screen);
      ExpectNear(camera->WorldToScreenPoint(world), screen, 1.0f);
    }
  }
}

TEST_F(CameraTest, OrthographicSizeAndPositionChangeTheConversion) {
  // Size 5 on a 960-pixel-high screen: 96 pixels per world unit, the view centred.
  ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, 1e-3f);
  ExpectNear(camera->WorldToScreenPoint({1, 2, 0}), {366, 672, 10}, 1e-3f);
  // Half the size: twice the pixels per unit about the same centre.
  camera->SetOrthographicSize(2.5f);
  ExpectNear(camera->WorldToScreenPoint({1, 2, 0}), {462, 864, 10}, 1e-3f);
  // Moving the camera moves the world the other way on the screen.
  eye->SetPosition({1, 2, -10});
  ExpectNear(camera->WorldToScreenPoint({1, 2, 0}), {270, 480, 10}, 1e-3f);
  ExpectNear(camera->ScreenToWorldPoint({270 + 192, 480, 0}), {2, 2, -10}, 1e-4f);
  // A target size of its own (an off-screen render) changes the aspect and the scale.
  camera->SetTargetSize(1024, 1280);
  EXPECT_FLOAT_EQ(camera->aspect(), 0.8f);
  ExpectNear(camera->WorldToScreenPoint({2, 2, 0}), {512 + 256, 640, 10}, 1e-3f);
  camera->SetTargetSize(0, 0);
  EXPECT_EQ(camera->pixelWidth(), 540);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraAndBadSizesAreRefused) {
  GameObject* second = engine.scene()->CreateRoot("Second");
  Camera* other = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(engine), other);
  second->SetActive(false);
  EXPECT_EQ(Camera::main(engine), nullptr);

  camera->SetOrthographicSize(0);
  camera->SetOrthographicSize(-1);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 5);
}

}  // namespace
}  // namespace vel
