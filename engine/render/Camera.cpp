/*
 * Converts between world, viewport and pixel coordinates for an orthographic camera and builds the
 * planes used for culling. Conversions start from a camera position snapped to the pixel grid and
 * a whole number of pixels per unit, so the view moves in whole pixel steps. Living cameras
 * register themselves in one shared list, which main() searches for a scene's active camera.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> c;
    return c;
}
}  // namespace

int Screen::width(const Engine& e) {
    // Until the renderer reports a positive size, the window size from the options stands in for
    // it.
    if (auto* r = Renderer::of(e); r && r->width() > 0) return r->width();
    return e.options().windowWidth;
}
int Screen::height(const Engine& e) {
    if (auto* r = Renderer::of(e); r && r->height() > 0) return r->height();
    return e.options().windowHeight;
}

// If even the corner farthest along a plane's normal is behind that plane, the whole box is
// outside. A box that just touches a plane has distance 0 and still counts as visible.
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box) {
    Vec3 h = box.size * 0.5f;
    for (const Plane& p : planes) {
        // The box corner farthest along the normal.
        Vec3 v{box.center.x + (p.normal.x >= 0 ? h.x : -h.x), box.center.y + (p.normal.y >= 0 ? h.y : -h.y),
               box.center.z + (p.normal.z >= 0 ? h.z : -h.z)};
        if (p.GetDistanceToPoint(v) < 0) return false;
    }
    return true;
}

void Camera::Fields(FieldSet& f) {
    f("orthographicSize", &Camera::orthographicSize)("backgroundColor", &Camera::backgroundColor)(
        "nearClipPlane", &Camera::nearClipPlane)("farClipPlane", &Camera::farClipPlane);
}

Camera::Camera() {
    index_ = cameras().size();
    cameras().push_back(this);
}

// Removes itself in constant time by moving the last camera into its slot. That camera's index_
// must be updated too, or its own destructor would overwrite the wrong slot.
Camera::~Camera() {
    auto& c = cameras();
    c[index_] = c.back();
    c[index_]->index_ = index_;
    c.pop_back();
}

Camera* Camera::main(const Scene& scene) {
    Camera* best = nullptr;
    for (Camera* c : cameras()) {
        if (&c->scene() != &scene) continue;
        if (!c->isActiveAndEnabled() || !c->gameObject().CompareTag("MainCamera")) continue;
        // Oldest first, so the choice does not depend on the registry's order.
        if (!best || c->handleSlot() < best->handleSlot()) best = c;
    }
    return best;
}

int Camera::pixelWidth() const { return std::max(1, Screen::width(scene().engine())); }
int Camera::pixelHeight() const { return std::max(1, Screen::height(scene().engine())); }

float Camera::pixelsPerUnit() const {
    // The lower bound on the size avoids dividing by zero. A height of 720 with size 7 gives
    // 51.43, which rounds up to 52 pixels per unit.
    const float exact = float(pixelHeight()) / (2 * std::max(1e-4f, orthographicSize));
    // The tolerance keeps float noise in a size (5.0000005) from costing a pixel.
    return std::max(1.0f, std::ceil(exact - 1e-3f));
}

// At 50 pixels per unit, x = 1.013 becomes 50.65 pixels, rounds to 51 and returns as 1.02. Depth
// is not snapped.
Vec3 Camera::pixelCentre() const {
    Vec3 c = transform().position();
    const float s = pixelsPerUnit();
    return {std::round(c.x * s) / s, std::round(c.y * s) / s, c.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec3 c = pixelCentre();
    float halfH = viewHalfHeight(), halfW = viewHalfWidth();
    return {(w.x - c.x) / (2 * halfW) + 0.5f, (w.y - c.y) / (2 * halfH) + 0.5f, w.z - c.z};
}

// Inverse of WorldToViewportPoint(): 0.5 is the view's centre, and z is the depth relative to the
// camera. Both must use the same snapped centre to round-trip.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 c = pixelCentre();
    float halfH = viewHalfHeight(), halfW = viewHalfWidth();
    return {c.x + (v.x - 0.5f) * 2 * halfW, c.y + (v.y - 0.5f) * 2 * halfH, c.z + v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec3 v = WorldToViewportPoint(w);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint({s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z});
}

Vec2 Camera::worldToPixel(Vec2 w) const {
    // Straight from whole pixels, so a point on the world's grid lands on a whole pixel.
    Vec3 c = transform().position();
    const float s = pixelsPerUnit();
    // Here y grows downwards from the top edge, unlike WorldToScreenPoint(), where it grows
    // upwards.
    return {w.x * s - std::round(c.x * s) + float(pixelWidth()) * 0.5f,
            float(pixelHeight()) * 0.5f - (w.y * s - std::round(c.y * s))};
}

WorldRect Camera::viewBounds() const {
    Vec3 c = pixelCentre();
    float halfH = viewHalfHeight(), halfW = viewHalfWidth();
    return {c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH};
}

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const {
    WorldRect v = viewBounds();
    float z = transform().position().z;
    // Normals point into the view, as TestPlanesAABB() expects, in the order left, right, bottom,
    // top, near, far. The camera looks along +z.
    return {Plane{{1, 0, 0}, -v.xMin}, Plane{{-1, 0, 0}, v.xMax},         Plane{{0, 1, 0}, -v.yMin},
            Plane{{0, -1, 0}, v.yMax}, Plane{{0, 0, 1}, -(z + nearClipPlane)}, Plane{{0, 0, -1}, z + farClipPlane}};
}

}  // namespace eng
