#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Instances.hpp"
#include "engine/core/Math.hpp"

namespace eng {

// One tile of a tile set, as the renderer and the collider need it.
struct TileInfo {
    std::string image;               // data-relative path ("art/tiles/grass.svg"); empty: no picture
    int srcX = 0, srcY = 0;          // source rectangle in the image, pixels (atlas tile sets)
    int srcWidth = 0, srcHeight = 0; // 0: the whole image
    Vec2 size{1, 1};                 // drawn size in world units; drawn from the cell's bottom-left corner
    nlohmann::json properties = nlohmann::json::object();
    // Collision polygons in world units, relative to the tile picture's bottom-left corner, y up.
    // Empty with hasShapes false: the whole cell is solid.
    std::vector<std::vector<Vec2>> shapes;
    bool hasShapes = false;
    bool solid = true;               // tile property "solid": false makes a tile never solid
};

// The tiles of every tile set of a map, by global id.
struct TileBank {
    struct Set {
        std::string name;
        uint32_t firstGid = 1;
        std::vector<TileInfo> tiles;  // by local id
        std::vector<bool> present;
    };
    std::vector<Set> sets;  // sorted by firstGid
    const TileInfo* find(uint32_t gid) const;  // flip bits are ignored; nullptr for 0 or unknown
};

// Flip flags stored in the high bits of a cell's global id, as Tiled writes them.
constexpr uint32_t kFlipHorizontal = 0x80000000u;
constexpr uint32_t kFlipVertical = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
constexpr uint32_t kGidMask = 0x0fffffffu;

// A tile layer of a level map, for the renderer (and the tile collider).
// Cell (col, row) has row 0 at the top as in the map file; in the object's
// local space the map's bottom-left corner is (0, 0) and y points up.
class TileLayer : public Component, public Instances<TileLayer> {
public:
    int width = 0, height = 0;        // in cells
    Vec2 cellSize{1, 1};              // world units
    std::vector<uint32_t> cells;      // global ids with flip bits, row by row from the top
    std::shared_ptr<const TileBank> bank;
    float opacity = 1;
    bool visible = true;
    Color tint{};
    Vec2 parallax{1, 1};              // scroll factor against the camera (1: moves with the world)
    float depth = 0;                  // also the layer object's z
    std::string sortingLayer;         // property "sortingLayer"
    int sortingOrder = 0;             // property "sortingOrder"; default: the layer's place in the map
    nlohmann::json properties = nlohmann::json::object();

    uint32_t gidAt(int col, int row) const;
    const TileInfo* tileAt(int col, int row) const;
    Vec2 cellOrigin(int col, int row) const {  // bottom-left corner, local space
        return {float(col) * cellSize.x, float(height - 1 - row) * cellSize.y};
    }
    // The solid polygons of every cell (local space), for the tile collider.
    std::vector<std::vector<Vec2>> solidCells() const;
};

// A picture layer (backdrops).
class ImageLayer : public Component, public Instances<ImageLayer> {
public:
    std::string image;
    Vec2 size{};                      // world units
    float opacity = 1;
    bool visible = true;
    Vec2 parallax{1, 1};
    bool repeatX = false, repeatY = false;
    float depth = 0;
    std::string sortingLayer;
    int sortingOrder = 0;
    nlohmann::json properties = nlohmann::json::object();
};

// What a map object was in the level file: its id, class, size and custom
// properties; points of polylines and polygons in local space.
class MapObject : public Component {
public:
    int id = 0;
    std::string className;
    Vec2 size{};
    std::vector<Vec2> points;
    bool closed = false;              // a polygon rather than a polyline
    uint32_t gid = 0;                 // tile objects (with flip bits)
    std::shared_ptr<const TileBank> bank;
    nlohmann::json properties = nlohmann::json::object();
    const TileInfo* tile() const { return gid && bank ? bank->find(gid) : nullptr; }
};

class Engine;
// How a level map is read (data/levels/Level_N.tmj, Bonus_Level_N.tmj; JSON format):
// - Orthogonal, finite maps; tile layer data as CSV or uncompressed base64. One map tile is one
//   world unit unless the map property pixelsPerUnit says otherwise. The map's bottom-left corner
//   is the world origin, y up. Everything is built under one root object named after the file.
// - Map properties: include (comma separated scene part files built first: HUD, camera, managers),
//   settings.NAME (scene settings such as settings.gravity = "[0, -9.81]"; JSON text is parsed)
//   or settings (one JSON object text). settings.mapBounds defaults to [0, 0, width, height].
// - Every layer becomes an object named after it. Layer properties: depth (z, for parallax
//   backdrops), sortingLayer, sortingOrder (default: the order in the map), layer (a physics layer
//   name), prefab (or the layer's class) to build the layer object from a prefab; Tiled's own
//   parallax factors, opacity, visibility, tint and offsets are kept for the renderer.
// - Tile layers with solid = true get a TilemapCollider2D (physics layer "Ground" unless told).
//   A tile's collision shapes (Tiled's tile collision editor) replace the full square; a tile
//   with the property solid = false never collides.
// - Objects whose class (type) names a prefab — a path "prefabs/level/Coin.json" or a file name
//   "Coin" found under data/prefabs — build it at the object's centre (points: the point itself),
//   named after the object when it has a name. Custom properties set its fields: "Component.field"
//   or "field" when one component of the prefab root has it. Object properties become references
//   (to a plain polyline: the list of its vertices when the field is a list); colour properties
//   colours; text holding JSON ("[1, 2]") its value. Objects without a class are plain objects;
//   polylines and polygons get one child per vertex ("0", "1", ...) for waypoints and turning
//   marks. Every built object carries a MapObject with its id, class, size and properties.
// Builds a Tiled map (JSON, data-relative path) into the current scene; the
// scene's settings come from the map's properties. Throws LoadError.
void loadTiledLevel(Engine& engine, const std::string& path);

}  // namespace eng
