/*
 * Turns collider components into body-local shape pieces and passes their life cycle and run-time
 * changes on to the engine's PhysicsWorld. Setters store the new value first and touch the world
 * only while the collider has a host. Each buildPieces adds the offset in the collider's own space
 * and then applies the placement map, so the offset turns and scales with the object. Queries
 * about attachment, bounds and points flush the world first, so a collider enabled since the last
 * step already counts.
 */
#include "engine/physics/Collider2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Loader.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace eng {

namespace {
uint32_t g_serial = 0;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise points: the unit square from (0,0) sums to 2 and
// gives 1.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Compares the turn at each corner with the previous one, so either winding passes. Nearly
// straight corners are skipped and do not break convexity.
bool isConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]);
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

// Ear clipping of a simple polygon (CCW) into triangles.
std::vector<std::vector<Vec2>> triangulate(std::vector<Vec2> p) {
    std::vector<std::vector<Vec2>> out;
    // The ear test below takes a positive cross product as a convex corner, which holds only for
    // counter-clockwise order.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    auto inside = [](Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
        return cross(b - a, q - a) > 0 && cross(c - b, q - b) > 0 && cross(a - c, q - c) > 0;
    };
    size_t guard = 0;
    // Each pass clips one corner or stops, so five corners take two passes and end as three
    // triangles.
    while (p.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // A reflex or straight corner cannot be an ear.
            if (cross(b - a, c - b) <= 1e-9f) continue;
            bool ear = true;
            // Points are compared by value, so a repeated copy of a corner does not block its own
            // ear.
            for (size_t k = 0; k < p.size() && ear; ++k)
                if (p[k] != a && p[k] != b && p[k] != c && inside(p[k], a, b, c)) ear = false;
            if (!ear) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + long(i));
            clipped = true;
            // The erase shifts the indices, so the search starts again from the first corner.
            break;
        }
        if (!clipped) break;  // not simple; keep what we have
    }
    if (p.size() == 3) out.push_back(p);
    return out;
}
}  // namespace

Collider2D::Collider2D() : serial_(++g_serial) {}
Collider2D::~Collider2D() = default;

void Collider2D::Fields(FieldSet& f) {
    f("isTrigger", &Collider2D::isTrigger_)
        ("offset", &Collider2D::offset_)
        ("friction", &Collider2D::friction_)
        ("bounciness", &Collider2D::bounciness_)
        ("density", &Collider2D::density_);
}

// Null when the engine has no physics world. The life cycle hooks and queries check for that; the
// setters rely on host_ being set instead.
PhysicsWorld* Collider2D::world() const { return PhysicsWorld::of(scene().engine()); }

void Collider2D::OnEnable() {
    if (auto* w = world()) w->colliderEnabled(*this);
}
void Collider2D::OnDisable() {
    if (auto* w = world()) w->colliderDisabled(*this);
}
void Collider2D::OnDestroy() {
    if (auto* w = world()) w->colliderDestroyed(*this);
}

void Collider2D::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    // Changing the trigger flag rebuilds the collider, while friction and bounciness only update
    // the material.
    if (host_) world()->rebuildCollider(*this);
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    geometryChanged();
}

void Collider2D::setFriction(float f) {
    friction_ = f;
    if (host_) world()->updateMaterial(*this);
}

void Collider2D::setBounciness(float b) {
    bounciness_ = b;
    if (host_) world()->updateMaterial(*this);
}

void Collider2D::geometryChanged() {
    if (host_) world()->updateGeometry(*this);
}

// Colliders enabled since the last step join the world on first need.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (pending_)
        if (auto* w = world()) w->flush();
    return host_ ? host_->rb : nullptr;
}

bool Collider2D::inWorld() const {
    if (pending_)
        if (auto* w = world()) w->flush();
    // Fixtures decide, not the host: an attached collider without any shape counts as outside the
    // world.
    return !fixtures_.empty();
}

Collider2D::Bounds Collider2D::bounds() const {
    if (!inWorld()) {
        // This fallback is the object's position alone, without the collider's offset.
        Vec2 p = transform().position().xy();
        return {p, p};
    }
    b2AABB box{{0, 0}, {0, 0}};
    // The first box replaces the zero one; combining with it would stretch bounds of 5..6 to 0..6.
    bool first = true;
    for (b2Fixture* f : fixtures_)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB b;
            f->GetShape()->ComputeAABB(&b, f->GetBody()->GetTransform(), i);
            if (first) box = b;
            else box.Combine(b);
            first = false;
        }
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    auto* w = world();
    if (w) w->flush();
    return w && w->colliderContainsPoint(*this, p);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    auto* w = world();
    return w && w->touching(*this, other);
}

bool Collider2D::IsTouchingLayers(uint32_t mask) const {
    auto* w = world();
    return w && w->touchingLayers(*this, mask);
}

// --- shapes ------------------------------------------------------------------

void BoxCollider2D::Fields(FieldSet& f) {
    Collider2D::Fields(f);
    f("size", &BoxCollider2D::size_);
}

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    geometryChanged();
}

void BoxCollider2D::buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const {
    // Corners run counter-clockwise from the lower left. Size (2,1) with offset (1,0) spans x 0..2
    // and y -0.5..0.5 before the map.
    Vec2 h = size_ * 0.5f, o = offset();
    ShapePiece p;
    p.points = {m.apply(o + Vec2{-h.x, -h.y}), m.apply(o + Vec2{h.x, -h.y}), m.apply(o + Vec2{h.x, h.y}),
                m.apply(o + Vec2{-h.x, h.y})};
    out.push_back(std::move(p));
}

void CircleCollider2D::Fields(FieldSet& f) {
    Collider2D::Fields(f);
    f("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    geometryChanged();
}

void CircleCollider2D::buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const {
    ShapePiece p;
    p.kind = ShapePiece::Kind::Circle;
    p.center = m.apply(offset());
    // The piece stays a circle under uneven scale, so the longer axis wins: radius 0.5 with axis
    // lengths 2 and 3 becomes 1.5.
    p.radius = radius_ * std::max(m.ex.magnitude(), m.ey.magnitude());
    out.push_back(std::move(p));
}

void PolygonCollider2D::Fields(FieldSet& f) {
    Collider2D::Fields(f);
    f("points", &PolygonCollider2D::points_);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> p) {
    points_ = std::move(p);
    geometryChanged();
}

void PolygonCollider2D::buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const {
    // Fewer than three points enclose no area, so no piece comes out.
    if (points_.size() < 3) return;
    std::vector<Vec2> local;
    for (Vec2 q : points_) local.push_back(q + offset());
    std::vector<std::vector<Vec2>> parts;
    // A convex outline within Box2D's vertex limit stays whole. A convex one above it is split as
    // well, since triangles always fit.
    if (isConvex(local) && local.size() <= size_t(b2_maxPolygonVertices)) parts.push_back(local);
    else parts = triangulate(local);
    for (auto& part : parts) {
        ShapePiece p;
        for (Vec2 q : part) p.points.push_back(m.apply(q));
        out.push_back(std::move(p));
    }
}

void EdgeCollider2D::Fields(FieldSet& f) {
    Collider2D::Fields(f);
    f("points", &EdgeCollider2D::points_);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> p) {
    points_ = std::move(p);
    geometryChanged();
}

void EdgeCollider2D::buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const {
    ShapePiece p;
    p.kind = ShapePiece::Kind::Edge;
    for (Vec2 q : points_) p.points.push_back(m.apply(q + offset()));
    out.push_back(std::move(p));
}

// Rebuilds boxes_ and columns_ in step with outlines_, because containsLocal uses one index for
// all three.
void TilemapCollider2D::setCells(const std::vector<std::vector<Vec2>>& polygons) {
    outlines_ = mergeOutlines(polygons);
    boxes_.clear();
    columns_.clear();
    for (const auto& loop : outlines_) {
        Vec2 lo = loop.front(), hi = loop.front();
        for (Vec2 q : loop) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        boxes_.push_back({lo, hi});
        Columns cols;
        cols.x0 = lo.x;
        // The extra column takes points on the right border: width 8 gives three columns, the last
        // starting at x0 + 8.
        cols.edges.resize(size_t(std::floor((hi.x - lo.x) / kColumn)) + 1);
        for (size_t i = 0; i < loop.size(); ++i) {
            Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
            if (a.x == b.x) continue;  // upright: never crossed by an upright ray
            // An edge is listed in every column it spans: from 3 to 9 past the left border, it
            // goes into columns 0, 1 and 2.
            size_t c0 = size_t(std::floor((std::min(a.x, b.x) - lo.x) / kColumn));
            size_t c1 = std::min(cols.edges.size() - 1, size_t(std::floor((std::max(a.x, b.x) - lo.x) / kColumn)));
            for (size_t c = c0; c <= c1; ++c) cols.edges[c].push_back(uint32_t(i));
        }
        columns_.push_back(std::move(cols));
    }
    if (attached()) world()->rebuildCollider(*this);
}

bool TilemapCollider2D::containsLocal(Vec2 p) const {
    // Outlines are stored without the offset, which buildPieces adds, so the point is moved back
    // instead.
    p -= offset();
    // Even-odd over every outline (holes are outlines inside outlines),
    // counting the edges an upright ray from the point crosses: only those
    // in the point's column.
    bool inside = false;
    for (size_t k = 0; k < outlines_.size(); ++k) {
        auto [lo, hi] = boxes_[k];
        // Besides saving work, this keeps p.x at or right of x0, so the column below is never
        // negative. A NaN coordinate is rejected too.
        if (!(p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y)) continue;
        const auto& loop = outlines_[k];
        const Columns& cols = columns_[k];
        const size_t c = std::min(cols.edges.size() - 1, size_t(std::floor((p.x - cols.x0) / kColumn)));
        for (uint32_t i : cols.edges[c]) {
            Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
            // The uneven comparison counts a corner shared by two edges once and rules out
            // division by zero. In a square from 0 to 2, the point (1,1) lies below only the top
            // edge: one flip, inside. A surrounding hole outline flips it back.
            if ((a.x > p.x) != (b.x > p.x) && p.y < (b.y - a.y) * (p.x - a.x) / (b.x - a.x) + a.y) inside = !inside;
        }
    }
    return inside;
}

void TilemapCollider2D::buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const {
    // A negative determinant, as from scale (-1,1), turns the winding around. Reversing the points
    // keeps outer loops counter-clockwise and holes clockwise.
    bool mirrored = m.det() < 0;
    for (const auto& loop : outlines_) {
        ShapePiece p;
        p.kind = ShapePiece::Kind::Loop;
        for (Vec2 q : loop) p.points.push_back(m.apply(q + offset()));
        if (mirrored) std::reverse(p.points.begin(), p.points.end());
        out.push_back(std::move(p));
    }
}

}  // namespace eng
