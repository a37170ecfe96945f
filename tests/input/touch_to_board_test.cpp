/*
 * Follows one touch from a screen pixel to the object under it. The camera turns a world point
 * into a pixel, the pixel is fed as a finger, and the touch read back goes through the same camera
 * to a physics query filtered by layer.
 */
#include <gtest/gtest.h>

#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics2d/body2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

class TouchToBoard : public testsupport::HeadlessWorld {};

// The link input's road: a finger's pixel, the board camera, the point query, the circle layer.
TEST_F(TouchToBoard, AFingerOverACircleFindsThatCircleOnTheCircleLayer) {
  // Without gravity the circle stays put during the frame that delivers the touch.
  Physics2D::SetGravity({0, 0});
  auto* camObject = Object::Create("Camera2D");
  camObject->transform().SetPosition({0, 0, -10});
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  const int circleLayer = Layers::NameToLayer("Circle");
  auto* circle = Object::Create("Circle");
  circle->SetLayer(circleLayer);
  circle->transform().SetPosition({1, -2, 0});
  circle->transform().SetLocalScale({0.6f, 0.6f, 1});
  circle->AddComponent<CircleCollider2D>();
  circle->AddComponent<Body2D>();
  auto* other = Object::Create("Backdrop");
  other->transform().SetPosition({1, -2, 0});
  // This larger circle covers the same point but is not put on the circle layer, so the query
  // alone cannot tell the two apart; the layer check must.
  other->AddComponent<CircleCollider2D>()->SetRadius(3);

  // The point lies 0.1 off the centre on both axes, about 0.14 away and well inside the radius of
  // 0.3.
  Vec3 pixel = cam->WorldToScreenPoint({1.1f, -2.1f, 0});
  InputFeed::FingerDown(0, pixel.xy());
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  Vec3 world = cam->ScreenToWorldPoint({Input::touch(0).position.x, Input::touch(0).position.y, 0});
  std::vector<Object*> onCircleLayer;
  for (Collider2D* c : Physics2D::OverlapPointAll(world.xy()))
    if (c->layer() == circleLayer) onCircleLayer.push_back(c->object());
  EXPECT_EQ(onCircleLayer, std::vector<Object*>{circle});
}

}  // namespace
