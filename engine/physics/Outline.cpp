// Turns many small cell polygons into a few outlines (the tile-layer collider).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider2D.hpp"

namespace eng {

namespace {
// A power of two only shifts a float's exponent, so positions on the grid survive the round trip
// exactly: 1.5 becomes 6144 and comes back as 1.5.
constexpr double kQuant = 4096.0;  // vertices closer than 1/4096 unit are one

// Integer grid point. Exact equality and a strict order are what the sorting, the map keys and the
// reversed-edge lookups below rely on; float positions would miss matches.
struct P {
    int64_t x, y;
    bool operator==(const P&) const = default;
    bool operator<(const P& o) const { return x < o.x || (x == o.x && y < o.y); }
};
P quant(Vec2 v) { return {int64_t(std::llround(v.x * kQuant)), int64_t(std::llround(v.y * kQuant))}; }
Vec2 unquant(P p) { return {float(double(p.x) / kQuant), float(double(p.y) / kQuant)}; }
// Twice the signed area of the triangle o, a, b: positive when b lies to the left of o to a, zero
// when the three are collinear. With integers the zero test needs no tolerance.
int64_t cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

struct CellKey {
    int64_t cx, cy;
    bool operator==(const CellKey&) const = default;
};
struct CellHash {
    size_t operator()(CellKey k) const { return size_t(k.cx * 73856093) ^ size_t(k.cy * 19349663); }
};
constexpr int64_t kCell = int64_t(kQuant);  // spatial hash cell: one unit
}  // namespace

// Cancels every edge piece that is walked in both directions and joins the rest into loops. Outer
// boundaries come out counter-clockwise and holes clockwise. Two unit squares side by side give
// one loop of four corners: the shared edge cancels, and its two end points are dropped as
// collinear.
std::vector<std::vector<Vec2>> mergeOutlines(const std::vector<std::vector<Vec2>>& polygons) {
    // 1. Directed edges of every polygon, counter-clockwise.
    std::vector<std::pair<P, P>> edges;
    std::vector<P> vertices;
    for (const auto& poly : polygons) {
        std::vector<P> q;
        for (Vec2 v : poly) {
            P p = quant(v);
            // Repeated grid points would make zero-length edges, and the division for t below
            // would then be by zero.
            if (q.empty() || !(q.back() == p)) q.push_back(p);
        }
        while (q.size() > 1 && q.front() == q.back()) q.pop_back();
        if (q.size() < 3) continue;
        int64_t area = 0;
        for (size_t i = 0; i < q.size(); ++i) area += cross({0, 0}, q[i], q[(i + 1) % q.size()]);
        if (area == 0) continue;
        // Two neighbours walk their shared edge in opposite directions only when both have the
        // same winding, so clockwise input is turned round.
        if (area < 0) std::reverse(q.begin(), q.end());
        for (size_t i = 0; i < q.size(); ++i) edges.push_back({q[i], q[(i + 1) % q.size()]});
        vertices.insert(vertices.end(), q.begin(), q.end());
    }
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    std::unordered_map<CellKey, std::vector<P>, CellHash> grid;
    // Floor division, because plain integer division rounds towards zero: -1 has to land in cell
    // -1, not in cell 0 with the positive values.
    auto cellOf = [](int64_t v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); };
    for (P v : vertices) grid[{cellOf(v.x), cellOf(v.y)}].push_back(v);

    // 2. Split edges at vertices lying on them, so partly shared edges cancel too.
    std::map<std::pair<P, P>, int> count;
    for (auto [a, b] : edges) {
        std::vector<std::pair<double, P>> cuts;
        int64_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        for (int64_t cx = cellOf(x0); cx <= cellOf(x1); ++cx)
            for (int64_t cy = cellOf(y0); cy <= cellOf(y1); ++cy) {
                auto it = grid.find({cx, cy});
                if (it == grid.end()) continue;
                for (P v : it->second) {
                    // Inside the edge's bounding box and collinear with it, as the next test
                    // checks, means the vertex lies on the edge itself.
                    if (v == a || v == b || v.x < x0 || v.x > x1 || v.y < y0 || v.y > y1) continue;
                    if (cross(a, b, v) != 0) continue;
                    double t = double((v.x - a.x) * (b.x - a.x) + (v.y - a.y) * (b.y - a.y)) /
                               double((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
                    cuts.push_back({t, v});
                }
            }
        // The pieces must chain from a to b in order, so the cuts are sorted by their position
        // along the edge, 0 at a and 1 at b.
        std::sort(cuts.begin(), cuts.end(), [](auto& l, auto& r) { return l.first < r.first; });
        P from = a;
        for (auto& [t, v] : cuts) {
            ++count[{from, v}];
            from = v;
        }
        ++count[{from, b}];
    }
    // 3. An edge met in both directions is inside the union.
    for (auto& [e, n] : count) {
        auto rev = count.find({e.second, e.first});
        if (rev == count.end()) continue;
        int m = std::min(n, rev->second);
        // Both directions are reduced together, so when the loop reaches the reversed entry later,
        // the smaller count is 0 and nothing is taken twice.
        n -= m;
        rev->second -= m;
    }
    std::map<P, std::vector<P>> out;
    for (auto& [e, n] : count)
        for (int i = 0; i < n; ++i) out[e.first].push_back(e.second);

    // 4. Walk the boundary; where loops touch at a corner, keep the sharpest left turn.
    std::vector<std::vector<Vec2>> loops;
    for (auto& [start, nexts] : out) {
        while (!nexts.empty()) {
            std::vector<P> loop{start};
            P prev = start, cur = nexts.back();
            nexts.pop_back();
            size_t guard = 0;
            while (!(cur == start) && guard++ < 1000000) {
                loop.push_back(cur);
                // This lookup may insert an entry while `out` is being walked; std::map keeps its
                // iterators and references valid through that.
                auto& cand = out[cur];
                if (cand.empty()) break;
                size_t best = 0;
                double bestTurn = -1e9;
                for (size_t i = 0; i < cand.size(); ++i) {
                    double dx0 = double(cur.x - prev.x), dy0 = double(cur.y - prev.y);
                    double dx1 = double(cand[i].x - cur.x), dy1 = double(cand[i].y - cur.y);
                    // Signed turn from the incoming to the outgoing direction, left positive.
                    // Heading (1, 0), a turn to (0, 1) gives +pi/2 and one to (0, -1) gives -pi/2,
                    // so the first wins.
                    double turn = std::atan2(dx0 * dy1 - dy0 * dx1, dx0 * dx1 + dy0 * dy1);
                    if (turn > bestTurn) {
                        bestTurn = turn;
                        best = i;
                    }
                }
                P next = cand[best];
                cand.erase(cand.begin() + long(best));
                prev = cur;
                cur = next;
            }
            // 5. Drop collinear points.
            std::vector<P> clean;
            size_t n = loop.size();
            for (size_t i = 0; i < n; ++i) {
                // The neighbours come from the unfiltered loop and wrap round, so the start point
                // is tested like the others.
                P a = loop[(i + n - 1) % n], b = loop[i], c = loop[(i + 1) % n];
                if (cross(a, b, c) != 0) clean.push_back(b);
            }
            if (clean.size() < 3) continue;
            std::vector<Vec2> f;
            for (P p : clean) f.push_back(unquant(p));
            loops.push_back(std::move(f));
        }
    }
    return loops;
}

}  // namespace eng
