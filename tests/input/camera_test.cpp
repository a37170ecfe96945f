/*
 * Checks how cameras convert between world, screen and clip space, and which cameras are drawn, in
 * what order and with which layers. Tests place cameras through one helper, set their projection
 * fields and compare against points worked out by hand or against a trip there and back. The
 * screen size is shared state that feeds the conversions: tests that do not set it expect 1080 x
 * 1920 at their start. In screen points, z is the distance along the camera's view, not a
 * depth-buffer value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/screen_projection.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

class Cameras : public testsupport::HeadlessWorld {
 protected:
  // The rotation is in degrees. Left at zero, the camera looks along +z, which is why the board
  // cameras stand at z = -10 to see the plane z = 0.
  Camera* Make(const std::string& name, Vec3 at, Vec3 euler = {}) {
    auto* o = Object::Create(name);
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
};

// The tolerance is absolute and applies to each axis alone, so for screen points it covers pixels
// in x and y but world units in z.
void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(Cameras, AnOrthographicBoardCameraMapsTheScreenOntoItsSize) {
  auto* cam = Make("Camera2D", {0, 1, -10});
  cam->orthographic = true;
  // This is half the visible height. Around a camera at y = 1 the view runs from -4 to 6, and half
  // the width is 5 * 1080 / 1920 = 2.8125, or 5 * 1536 / 2048 = 3.75.
  cam->orthographicSize = 5;
  struct Case {
    int w, h;
    float halfWidth;
  };
  for (Case c : {Case{1080, 1920, 2.8125f}, Case{1536, 2048, 3.75f}}) {
    Screen::SetSize(c.w, c.h);
    EXPECT_EQ(cam->pixelWidth(), c.w);
    EXPECT_EQ(cam->pixelHeight(), c.h);
    const float cx = c.w / 2.0f, cy = c.h / 2.0f;
    ExpectNear(cam->ScreenToWorldPoint({cx, cy, 10}), {0, 1, 0}, 1e-5f, "centre");
    ExpectNear(cam->ScreenToWorldPoint({static_cast<float>(c.w), static_cast<float>(c.h), 10}),
               {c.halfWidth, 6, 0}, 1e-4f, "top right");
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-c.halfWidth, -4, 0}, 1e-4f, "bottom left");
    for (Vec3 p : {Vec3{0.3f, -2.2f, 0}, Vec3{-1.7f, 3.9f, 0}, Vec3{2.1f, 0.4f, 5}}) {
      Vec3 s = cam->WorldToScreenPoint(p);
      // The camera stands at z = -10, so the point at z = 5 must report a distance of 15.
      EXPECT_NEAR(s.z, p.z + 10, 1e-4f);
      ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-4f, "round trip");
    }
  }
}

TEST_F(Cameras, APerspectiveCameraRoundTripsAtTheDistanceAlongItsView) {
  auto* cam = Make("Main", {0.5f, 3, -8}, {15, -10, 0});
  cam->fieldOfView = 50;
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
    Screen::SetSize(w, h);
    for (Vec3 s : {Vec3{540, 960, 4}, Vec3{10, 1800, 12.5f}, Vec3{1000, 30, 40}}) {
      Vec3 world = cam->ScreenToWorldPoint(s);
      // Looser than the world trip below, because this error is measured in pixels and not in
      // world units.
      ExpectNear(cam->WorldToScreenPoint(world), s, 2e-2f, "screen round trip");
    }
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-2, 1, 3}, Vec3{4, -3, 20}}) {
      Vec3 s = cam->WorldToScreenPoint(p);
      ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f, "world round trip");
    }
  }
}

TEST_F(Cameras, APerspectiveViewEdgeFollowsTheFieldOfView) {
  Screen::SetSize(1000, 1000);
  auto* cam = Make("Cam", {0, 0, 0});
  cam->fieldOfView = 90;
  // At 90 degrees the half height equals the distance, since tan 45 is 1. At distance 2 the view
  // reaches 2 units each way, so (2, 2) is the top right pixel corner. At distance 3 the left edge
  // is at x = -3.
  ExpectNear(cam->WorldToScreenPoint({2, 2, 2}), {1000, 1000, 2}, 1e-3f, "corner at 45 degrees");
  ExpectNear(cam->ScreenToWorldPoint({0, 500, 3}), {-3, 0, 3}, 1e-5f, "left edge");
  // The renderer's convention: camera space looks down -z.
  ExpectNear(cam->viewMatrix().MultiplyPoint({0, 0, 5}), {0, 0, -5}, 1e-6f, "view");
  // The camera sits unrotated at the origin, so this point lies on its near plane, which must come
  // out at depth -1 in normalized coordinates.
  Vec3 ndc = (cam->projectionMatrix() * cam->viewMatrix()).MultiplyPoint({0, 0, cam->nearClipPlane});
  EXPECT_NEAR(ndc.z, -1.0f, 1e-5f);
}

// The draw list projects corners four at a time; each must get the bits the one-point path
// gives it, in front of the camera, in its plane and behind it.
TEST_F(Cameras, FourPointsAtOnceLandWhereEachLandsAlone) {
  Screen::SetSize(1080, 1920);
  auto* flat = Make("Flat", {0.25f, -1, -10});
  flat->orthographic = true;
  flat->orthographicSize = 5;
  auto* deep = Make("Deep", {0.5f, 3, -8}, {15, -10, 0});
  deep->fieldOfView = 50;
  // The number of points must stay a multiple of four, because the loop hands ProjectFour a block
  // of four each time and would otherwise read past the end.
  const Vec3 points[] = {{0, 0, 0}, {-2, 1, 3}, {4, -3, 20}, {1e-3f, 2e4f, -5},
                         {0.5f, 3, -8} /* the deep camera's own place */, {0, 0, -30}, {3, 3, -7.5f}, {-0.f, 0.f, 1}};
  for (const Camera* cam : {flat, deep}) {
    const ScreenProjection projection = cam->screenProjection();
    for (std::size_t first = 0; first < std::size(points); first += 4) {
      Vec3 four[4];
      projection.ProjectFour(points + first, four);
      for (std::size_t i = 0; i < 4; ++i) {
        const Vec3 alone = projection(points[first + i]);
        SCOPED_TRACE(cam->object()->name() + " point " + std::to_string(first + i));
        // Compares bytes, not values: == would accept 0 for -0 and would reject two identical
        // NaNs, which a point in the camera's own plane may give.
        EXPECT_EQ(std::memcmp(&four[i], &alone, sizeof alone), 0)
            << four[i].x << ' ' << four[i].y << ' ' << four[i].z << " against " << alone.x << ' ' << alone.y << ' ' << alone.z;
      }
    }
  }
}

TEST_F(Cameras, AViewportRectTakesItsPartOfTheScreen) {
  auto* cam = Make("Right", {0, 0, -10});
  cam->orthographic = true;
  cam->orthographicSize = 4;
  // On 1080 x 1920 this is 540 x 960 pixels starting at (540, 480), so its centre is (810, 960).
  // The 4 units up to the top edge span 480 pixels, which gives 1440.
  cam->rect = {0.5f, 0.25f, 0.5f, 0.5f};
  EXPECT_EQ(cam->pixelWidth(), 540);
  EXPECT_EQ(cam->pixelHeight(), 960);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {810, 960, 10}, 1e-3f, "viewport centre");
  ExpectNear(cam->WorldToScreenPoint({0, 4, 0}), {810, 1440, 10}, 1e-3f, "viewport top");
  // A rect reaching off the screen is clipped to it.
  cam->rect = {0.5f, 0, 1, 1};
  // Half the screen plus a full width would end at 1620 pixels. Cut at 1080, 540 remain.
  EXPECT_EQ(cam->pixelWidth(), 540);
}

TEST_F(Cameras, EnabledCamerasComeInDepthOrderWithTheLayersTheyShow) {
  auto* back = Make("Back", {});
  auto* front = Make("Front", {});
  auto* off = Make("Off", {});
  auto* hidden = Make("Hidden", {});
  back->depth = -1;
  front->depth = 2;
  // There are two ways to drop out of the list: the component is disabled, or its object is
  // inactive.
  off->SetEnabled(false);
  hidden->object()->SetActive(false);
  EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Camera*>{back, front}));

  front->cullingLayers = {"CameraTestOnly"};
  const int only = Layers::NameToLayer("CameraTestOnly");
  EXPECT_TRUE(front->ShowsLayer(only));
  EXPECT_FALSE(front->ShowsLayer(0));
  EXPECT_TRUE(back->ShowsLayer(31));
  // The layers form a 32-bit mask, so 31 is the last valid number. Shifting by 32 is undefined in
  // C++, so the range has to be checked first.
  EXPECT_FALSE(back->ShowsLayer(32));

  // A name first met here still gets its number.
  front->cullingLayers = {"Default", "CameraTestFresh"};
  // The camera's list names this layer before its number is asked for, so the mask must not depend
  // on which of the two comes first.
  const int fresh = Layers::NameToLayer("CameraTestFresh");
  EXPECT_TRUE(front->ShowsLayer(0));
  EXPECT_TRUE(front->ShowsLayer(fresh));
  EXPECT_FALSE(front->ShowsLayer(only));
  EXPECT_EQ(front->shownLayers(), (1u << 0) | (1u << fresh));

  // No layer at all: a camera that only clears, or not even that.
  front->cullingLayers.clear();
  // An empty list means no layers. It differs from a list never set, with which the back camera
  // above shows layer 31.
  EXPECT_EQ(front->shownLayers(), 0u);
  EXPECT_FALSE(front->ShowsLayer(0));
}

TEST_F(Cameras, CamerasOfOneDepthFollowTheHierarchyAsItChanges) {
  auto* a = Make("A", {});
  auto* b = Make("B", {});
  auto* c = Make("C", {});
  EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Camera*>{a, b, c}));
  // Depths are equal here, so moving C to the front of its siblings is enough to move it to the
  // front of the list.
  c->object()->transform().SetSiblingIndex(0);
  EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Camera*>{c, a, b}));
  a->object()->transform().SetParent(&b->object()->transform());
  EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Camera*>{c, b, a})) << "a child comes after its parent";
  c->SetEnabled(false);
  b->depth = -1;
  EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Camera*>{b, a}));
  c->SetEnabled(true);
  // Switched on again, C returns to its place in the hierarchy ahead of A and is not appended. B
  // leads only through its lower depth.
  EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Camera*>{b, c, a}));
  Object::DestroyImmediate(b->object());
  EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Camera*>{c})) << "gone with its parent";
}

TEST_F(Cameras, TheScreenRefusesImpossibleSizes) {
  // One bad side refuses the whole size: the height of 100 would be valid, yet it stays at 1920.
  // The negative density likewise leaves the default in place, and both refusals are logged.
  Screen::SetSize(0, 100);
  Screen::SetDpi(-3);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_EQ(Screen::dpi(), Screen::kDefaultDpi);
  EXPECT_TRUE(log->Contains("Screen: size 0 x 100 refused"));
  EXPECT_TRUE(log->Contains("Screen: density"));
}

}  // namespace
