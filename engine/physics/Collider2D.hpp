#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

class b2Fixture;

namespace eng {

class Rigidbody2D;
struct BodyHost;
class PhysicsWorld;
class FieldSet;

// A body-local affine map (the collider object's placement seen from its body).
struct Affine2 {
    Vec2 origin{}, ex{1, 0}, ey{0, 1};
    Vec2 apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
    float det() const { return ex.x * ey.y - ex.y * ey.x; }
};

// One convex piece, circle or chain of a collider, in body-local coordinates.
struct ShapePiece {
    enum class Kind { Polygon, Circle, Loop, Edge } kind = Kind::Polygon;
    std::vector<Vec2> points;  // Polygon: convex, up to 8; Loop: closed CCW outline; Edge: open polyline
    Vec2 center{};
    float radius = 0;
};

// Base of every 2D collider. Without a Rigidbody2D on its object or above it,
// the collider is static (on a static body of its own object). Enabling and
// disabling the component adds and removes it from the world; removal reports
// the exit of every contact it had.
class Collider2D : public Component {
public:
    static void Fields(FieldSet& f);
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    float density() const { return density_; }

    // The body this collider is attached to (null when static or not in the world).
    Rigidbody2D* attachedRigidbody() const;
    bool inWorld() const;
    // World-space bounds of the attached shapes (empty box at the position when not in the world).
    struct Bounds { Vec2 min, max; Vec2 center() const { return (min + max) * 0.5f; } Vec2 size() const { return max - min; } };
    Bounds bounds() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(uint32_t layerMask = 0xffffffffu) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Pieces in body-local coordinates, given the collider's placement `m`.
    virtual void buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const = 0;
    uint32_t serial() const { return serial_; }

protected:
    Collider2D();
    PhysicsWorld* world() const;
    bool attached() const { return host_ != nullptr; }
    // Subclasses call this after changing their geometry at run time.
    void geometryChanged();

private:
    friend class PhysicsWorld;
    friend struct BodyHost;
    bool isTrigger_ = false;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    // World state.
    uint32_t serial_;
    BodyHost* host_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    uint64_t stamp_ = 0;
    int layer_ = 0;
    bool pending_ = false;
};

class BoxCollider2D : public Collider2D {
public:
    static void Fields(FieldSet& f);
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    void buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    static void Fields(FieldSet& f);
    float radius() const { return radius_; }
    void setRadius(float r);
    void buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const override;

private:
    float radius_ = 0.5f;
};

// A simple polygon, convex or not (concave ones are split into triangles).
class PolygonCollider2D : public Collider2D {
public:
    static void Fields(FieldSet& f);
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> p);
    void buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open polyline, solid from both sides.
class EdgeCollider2D : public Collider2D {
public:
    static void Fields(FieldSet& f);
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> p);
    void buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

// The solid area of a tile layer: the union of many cell polygons (squares,
// slopes), turned into a few closed outlines so that bodies slide over cell
// seams without catching. Queries treat the inside of an outline as solid.
class TilemapCollider2D : public Collider2D {
public:
    // Cell polygons in the object's local coordinates, each convex and CCW.
    void setCells(const std::vector<std::vector<Vec2>>& polygons);
    const std::vector<std::vector<Vec2>>& outlines() const { return outlines_; }
    // Whether a point in the object's local space (offset included) is inside the solid area.
    bool containsLocal(Vec2 p) const;
    void buildPieces(const Affine2& m, std::vector<ShapePiece>& out) const override;

private:
    std::vector<std::vector<Vec2>> outlines_;
    std::vector<std::pair<Vec2, Vec2>> boxes_;  // per outline, for quick rejection
    // Per outline, its edges by the columns of width kColumn their x-range
    // crosses, so that a point looks only at the edges above and below it
    // (a level's ground is one outline as long as the level).
    static constexpr float kColumn = 4;
    struct Columns {
        float x0 = 0;
        std::vector<std::vector<uint32_t>> edges;  // edge i runs from point i to point i + 1
    };
    std::vector<Columns> columns_;
};

// Merges convex CCW polygons into their boundary loops (CCW outside, CW holes),
// with collinear points removed. Shared edges vanish, including partly shared ones.
std::vector<std::vector<Vec2>> mergeOutlines(const std::vector<std::vector<Vec2>>& polygons);

}  // namespace eng
