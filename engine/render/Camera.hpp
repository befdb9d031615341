#pragma once
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Drawable.hpp"

namespace eng {

class Engine;

class FieldSet;

// A plane n·p + d = 0 whose normal points into the view volume.
struct Plane {
    Vec3 normal;
    float distance = 0;
    float GetDistanceToPoint(Vec3 p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z + distance; }
};
// An axis-aligned box by centre and full size.
struct Bounds {
    Vec3 center, size;
};
// True when the box is at least partly inside all six planes.
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box);

// The orthographic camera: it looks along +z and sees `orthographicSize`
// world units above and below its position. Screen points are in pixels with
// the origin at the bottom-left corner; their z is the distance from the camera.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float nearClipPlane = 0.3f, farClipPlane = 1000;

    static void Fields(FieldSet& f);
    Camera();
    ~Camera() override;

    // The oldest enabled camera tagged "MainCamera" in the scene; nullptr
    // when there is none. One short list of every camera, filtered by scene:
    // a search of the scene's components would walk all of them each frame.
    static Camera* main(const Scene& scene);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
    // A whole number of output pixels per world unit, so pictures on the
    // world's grid keep one size and meet without seams. Rounded up: the view
    // is at most `orthographicSize` high, never shows beyond what was asked.
    float pixelsPerUnit() const;
    // Half the height and width of what is seen, in world units.
    float viewHalfHeight() const { return float(pixelHeight()) / (2 * pixelsPerUnit()); }
    float viewHalfWidth() const { return float(pixelWidth()) / (2 * pixelsPerUnit()); }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;  // 0..1 across the view
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // What the camera sees, in world units.
    WorldRect viewBounds() const;
    // Left, right, bottom, top, near, far.
    std::array<Plane, 6> CalculateFrustumPlanes() const;

    // Output pixels, origin top-left (the renderer's own space).
    Vec2 worldToPixel(Vec2 world) const;

private:
    // The position moved to the nearest whole output pixel, so the world
    // shifts by whole pixels as the camera glides.
    Vec3 pixelCentre() const;
    size_t index_;
};

// Screen size in output pixels (the window, or the off-screen frame when headless).
struct Screen {
    static int width(const Engine& engine);
    static int height(const Engine& engine);
};

}  // namespace eng
