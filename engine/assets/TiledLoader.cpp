// Levels made in the Tiled editor (JSON maps, .tmj; tile sets embedded or .tsj).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <cstring>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/assets/TileMap.hpp"
#include "engine/assets/AssetsModule.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Loader.hpp"
#include "engine/physics/Collider2D.hpp"

namespace eng {

namespace {
namespace fs = std::filesystem;

// Folds ".." steps so the result is a data-relative path with forward slashes: "levels" and
// "../art/grass.svg" give "art/grass.svg".
std::string joinPath(const std::string& dir, const std::string& rel) {
    return (fs::path(dir) / rel).lexically_normal().generic_string();
}
std::string dirOf(const std::string& file) { return fs::path(file).parent_path().generic_string(); }

// "#AARRGGBB" (Tiled) to "#RRGGBBAA" (ours).
std::string tiledColor(const std::string& s) {
    // Nine characters are the hash and eight digits, alpha first: "#80FF0000" becomes "#FF000080".
    // Shorter colours carry no alpha and pass unchanged.
    if (s.size() == 9 && s[0] == '#') return "#" + s.substr(3) + s.substr(1, 2);
    return s;
}

// Every number of a map is finite and of a size a level can have; anything else
// (a hand-edited or damaged file) is a load error, never a value that reaches
// the physics or an allocation.
constexpr double kLargestNumber = 1e7;
// Thrown by checked(), which knows only the key; TiledBuilder::load() adds the place and turns it
// into a LoadError.
struct BadNumber {
    std::string key;
};
double checked(const Json& v, const char* key) {
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kLargestNumber) throw BadNumber{key};
    return d;
}
// A missing value or one that is not a number gives the fallback. The range check comes before the
// cast because converting an oversized double to an integer is undefined, and it lets callers
// narrow the result to int. Fractions are cut off: 2.9 reads as 2.
int64_t intOf(const Json& j, const char* key, int64_t fallback = 0) {
    if (!j.contains(key) || !j[key].is_number()) return fallback;
    checked(j[key], key);
    return j[key].is_number_integer() ? j[key].get<int64_t>() : int64_t(j[key].get<double>());
}
double numOf(const Json& j, const char* key, double fallback = 0) {
    return j.contains(key) && j[key].is_number() ? checked(j[key], key) : fallback;
}
// A missing key, a value of another kind and an empty string look the same to the caller, so this
// suits only fields where empty means absent.
std::string strOf(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// Properties of a prefab-built object, held back until every object of the map exists, because
// they may refer to objects that come later in the file. The object is not owned.
struct PendingOverride {
    GameObject* object;
    Json properties;  // converted custom properties
    std::string place;
};

// Builds one map and is then thrown away: the sort counter, id table and pending overrides only
// grow and are never reset, so a second load needs a new builder. Tile sets are read first,
// because layers check their ids against them; layers and objects are then built through the
// Loader; custom properties are applied last, when every object can be found by id. Along the way
// at_ follows the reading position for error messages.
class TiledBuilder {
public:
    TiledBuilder(Engine& e, const std::string& file) : engine_(e), assets_(e.assets()), file_(file), dir_(dirOf(file)) {}

    // Turns the low-level exceptions into LoadErrors that carry a place. A bad width on object 7
    // of layer Items is reported at layers["Items"].objects[id=7].width.
    void load() {
        try {
            build();
        } catch (const BadNumber& e) {
            fail(at_.empty() ? e.key : at_ + "." + e.key, "expected a finite number no larger than 1e7");
        } catch (const Json::exception& e) {
            // A value of the wrong kind where the reads above did not ask first.
            fail(at_, std::string("unexpected value: ") + e.what());
        }
    }

private:
    // The map's header, tile sets and settings are read before beginScene(), so an error in any of
    // them is raised before the new scene is begun.
    void build() {
        const Json& map = assets_.json(file_);
        if (!map.is_object()) fail("", "a Tiled map must be a JSON object");
        if (strOf(map, "orientation") != "orthogonal") fail("orientation", "only orthogonal maps are supported");
        if (map.value("infinite", false)) fail("infinite", "infinite maps are not supported; uncheck Infinite in the map properties");
        tileW_ = double(intOf(map, "tilewidth"));
        tileH_ = double(intOf(map, "tileheight"));
        cols_ = int(intOf(map, "width"));
        rows_ = int(intOf(map, "height"));
        if (tileW_ <= 0 || tileH_ <= 0 || cols_ <= 0 || rows_ <= 0) fail("", "the map needs width, height, tilewidth and tileheight");
        // Multiplied in 64 bits, since two sides of up to 1e7 each would overflow an int.
        if (int64_t(cols_) * rows_ > kLargestMapTiles) fail("", "the map has more than 4 million tiles");
        Json props = properties(map, "properties");
        // Pixels per world unit. By default one tile is one unit wide; with 32 pixel tiles and a
        // value of 16 each tile is two units wide.
        ppu_ = props.contains("pixelsPerUnit") && props["pixelsPerUnit"].is_number() ? props["pixelsPerUnit"].get<double>() : tileW_;
        if (ppu_ <= 0) fail("properties.pixelsPerUnit", "must be positive");
        mapHeightPx_ = double(rows_) * tileH_;

        // Needs ppu_ for tile sizes, and must precede the layers, whose tile ids are looked up in
        // the bank.
        loadTilesets(map);
        Json settings = sceneSettings(props);
        engine_.beginScene(settings);

        // Made after beginScene(), since it is given the engine's current scene.
        Loader loader(engine_.scene(), assets_);
        loader_ = &loader;
        if (props.contains("include")) buildIncludes(props["include"]);
        // "levels/Level_3.tmj" gives a root object named "Level_3".
        std::string rootName = fs::path(file_).stem().string();
        root_ = plainObject(rootName, nullptr);
        auto* info = root_->AddComponent<MapObject>();
        info->className = "map";
        info->size = {float(cols_ * tileW_ / ppu_), float(rows_ * tileH_ / ppu_)};
        info->properties = props;
        if (map.contains("layers")) buildLayers(map["layers"], root_, "layers");
        // Runs after all layers so that a reference may point to an object further down the file,
        // and before finish() so that the loader still sees these values.
        applyOverrides();
        loader.finish();
        loader_ = nullptr;
    }

    static constexpr int64_t kLargestMapTiles = 4'000'000;
    // Limits the recursion of buildLayers(). Top-level layers are at depth 0, so a list at depth
    // 33 is refused.
    static constexpr int kDeepestGroup = 32;

    [[noreturn]] void fail(const std::string& place, const std::string& what) const { throw LoadError(file_, place, what); }

    // Tiled measures y down from the map's top. In a map 320 pixels high with 32 pixels per unit,
    // y 64 becomes 8 units above the bottom.
    Vec2 toWorld(double px, double py) const { return {float(px / ppu_), float((mapHeightPx_ - py) / ppu_)}; }

    // Custom properties as { name: value }, with colours, files and object references converted.
    Json properties(const Json& node, const std::string& place, const std::string& baseDir = "") {
        // Relative file paths are resolved against baseDir, or the map's own folder when it is
        // empty; tiles of an external set pass the set's folder.
        Json out = Json::object();
        if (!node.contains("properties")) return out;
        const Json& list = node["properties"];
        if (!list.is_array()) fail(place, "expected a list of properties");
        for (const auto& p : list) {
            // A property written without a type counts as a string.
            std::string name = strOf(p, "name"), type = p.contains("type") ? strOf(p, "type") : "string";
            if (name.empty() || !p.contains("value")) fail(place, "a property needs a name and a value");
            const Json& v = p["value"];
            // Object references cannot be resolved yet, so they are kept as {"$object": id} for
            // overrideValues() to look up once the objects are built. Id 0 stands for no object.
            if (type == "color" && v.is_string()) out[name] = tiledColor(v.get<std::string>());
            else if (type == "file" && v.is_string())
                out[name] = v.get<std::string>().empty() ? "" : joinPath(baseDir.empty() ? dir_ : baseDir, v.get<std::string>());
            else if (type == "object") out[name] = Json{{"$object", v.is_number() ? v.get<int>() : 0}};
            else out[name] = v;
        }
        return out;
    }

    // The whole settings object is taken first and the single settings.NAME properties are laid
    // over it, so the single ones win when both set the same name.
    Json sceneSettings(const Json& props) {
        Json s = Json::object();
        if (props.contains("settings")) {
            const Json& v = props["settings"];
            // Parsing without exceptions gives a discarded value for bad text, which the object
            // test below then rejects with a proper place.
            Json parsed = v.is_string() ? Json::parse(v.get<std::string>(), nullptr, false) : v;
            if (!parsed.is_object()) fail("properties.settings", "expected a JSON object text");
            s = parsed;
        }
        // The prefix "settings." is nine characters long, so "settings.gravity" sets "gravity".
        for (auto it = props.begin(); it != props.end(); ++it)
            if (it.key().rfind("settings.", 0) == 0) s[it.key().substr(9)] = jsonValue(it.value());
        // World units: 100 by 20 square tiles at the default scale give [0, 0, 100, 20].
        if (!s.contains("mapBounds"))
            s["mapBounds"] = {0, 0, cols_ * tileW_ / ppu_, rows_ * tileH_ / ppu_};
        return s;
    }

    // Strings that hold JSON lists or objects ("[2, 1]") are read as such.
    static Json jsonValue(const Json& v) {
        // Only text starting with a bracket or brace is parsed, so "12" and "true" stay strings.
        // Text that looks like JSON but does not parse is kept as it was, not reported.
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            auto first = s.find_first_not_of(" \t");
            if (first != std::string::npos && (s[first] == '[' || s[first] == '{')) {
                Json parsed = Json::parse(s, nullptr, false);
                if (!parsed.is_discarded()) return parsed;
            }
        }
        return v;
    }

    void buildIncludes(const Json& inc) {
        if (!inc.is_string()) fail("properties.include", "expected comma separated scene part files");
        std::string list = inc.get<std::string>();
        size_t start = 0;
        // After a trailing comma start equals the size; that last empty piece is skipped below and
        // the loop ends on the missing comma.
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // For a piece of blanks only, the search finds nothing and the erase removes
            // everything. The next line then erases from position 0 of an empty string, which is
            // harmless.
            part.erase(0, part.find_first_not_of(" \t"));
            part.erase(part.find_last_not_of(" \t") + 1);
            if (!part.empty()) {
                if (!assets_.exists(part)) fail("properties.include", "no scene part \"" + part + "\"");
                loader_->buildScene(assets_.document(part), part);
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }

    // --- tile sets -------------------------------------------------------------

    void loadTilesets(const Json& map) {
        // Made even for a map without tile sets, because cellsOf() uses the bank without a null
        // check.
        bank_ = std::make_shared<TileBank>();
        if (!map.contains("tilesets")) return;
        const Json& list = map["tilesets"];
        for (size_t i = 0; i < list.size(); ++i) {
            std::string place = "tilesets[" + std::to_string(i) + "]";
            at_ = place;
            const Json& ref = list[i];
            TileBank::Set set;
            // Read from the map's own entry, before ts may switch to an external file: the first
            // id belongs to the map's use of the set, not to the set itself.
            set.firstGid = uint32_t(intOf(ref, "firstgid", 0));
            if (set.firstGid == 0) fail(place, "a tile set needs a firstgid");
            // Points at the embedded set or, with a source, at the external file. tsFile moves
            // along with it, because image paths are relative to the file that holds the set.
            const Json* ts = &ref;
            std::string tsFile = file_;
            if (ref.contains("source")) {
                std::string src = strOf(ref, "source");
                tsFile = joinPath(dir_, src);
                if (fs::path(src).extension() == ".tsx")
                    fail(place, "tile set \"" + src + "\" is XML; save it as JSON (.tsj)");
                if (!assets_.exists(tsFile)) fail(place, "missing tile set \"" + tsFile + "\"");
                ts = &assets_.json(tsFile);
            }
            readTileset(*ts, tsFile, place, set);
            bank_->sets.push_back(std::move(set));
        }
        // TileBank::find() searches from the back and depends on this order.
        std::sort(bank_->sets.begin(), bank_->sets.end(), [](auto& a, auto& b) { return a.firstGid < b.firstGid; });
    }

    // Works in two passes: an atlas image is first cut into tilecount tiles, then the "tiles"
    // entries add to or replace what the first pass set. A set made of single pictures only has
    // the second pass.
    void readTileset(const Json& ts, const std::string& tsFile, const std::string& place, TileBank::Set& set) {
        std::string tsDir = dirOf(tsFile);
        set.name = strOf(ts, "name");
        int tw = int(intOf(ts, "tilewidth", int64_t(tileW_))), th = int(intOf(ts, "tileheight", int64_t(tileH_)));
        int count = int(intOf(ts, "tilecount", 0));
        // Grows both lists together so that they stay equally long. Ids may have gaps; skipped
        // ones remain marked as not present. Growing can move the tiles, so references are taken
        // only after this call.
        auto ensure = [&](size_t id) {
            if (set.tiles.size() <= id) {
                set.tiles.resize(id + 1);
                set.present.resize(id + 1, false);
            }
        };
        if (ts.contains("image")) {  // one picture cut into tiles
            // At least one column, as the tile position below divides by it.
            int columns = std::max<int>(1, int(intOf(ts, "columns", 1)));
            int margin = int(intOf(ts, "margin")), spacing = int(intOf(ts, "spacing"));
            std::string image = joinPath(tsDir, strOf(ts, "image"));
            for (int id = 0; id < count; ++id) {
                ensure(size_t(id));
                TileInfo& t = set.tiles[size_t(id)];
                t.image = image;
                // With 4 columns, 32 pixel tiles, margin 1 and spacing 2, tile 5 is in column 1 of
                // row 1, so srcX is 1 + 1 * 34 = 35.
                t.srcX = margin + (id % columns) * (tw + spacing);
                t.srcY = margin + (id / columns) * (th + spacing);
                t.srcWidth = tw;
                t.srcHeight = th;
                t.size = {float(tw / ppu_), float(th / ppu_)};
                set.present[size_t(id)] = true;
            }
        }
        if (!ts.contains("tiles")) return;
        for (const auto& tj : ts["tiles"]) {
            if (!tj.contains("id") || !tj["id"].is_number_integer()) fail(place, "a tile needs an id");
            size_t id = tj["id"].get<size_t>();
            ensure(id);
            TileInfo& t = set.tiles[id];
            set.present[id] = true;
            std::string tilePlace = place + ".tiles[id=" + std::to_string(id) + "]";
            if (tj.contains("image")) {
                // A tile's own picture replaces the atlas image, and its pixel size also decides
                // the drawn size, so tiles of one set may differ in size.
                t.image = joinPath(tsDir, strOf(tj, "image"));
                int iw = int(intOf(tj, "imagewidth", tw)), ih = int(intOf(tj, "imageheight", th));
                t.srcWidth = iw;
                t.srcHeight = ih;
                t.size = {float(iw / ppu_), float(ih / ppu_)};
            } else if (t.image.empty()) {
                // Without any picture the tile still needs a size, because its collision shapes
                // are measured against it.
                t.size = {float(tw / ppu_), float(th / ppu_)};
            }
            t.properties = properties(tj, tilePlace + ".properties", tsDir);
            if (t.properties.contains("solid") && t.properties["solid"].is_boolean()) t.solid = t.properties["solid"].get<bool>();
            if (tj.contains("objectgroup") && tj["objectgroup"].contains("objects")) {
                // Back to pixels, since shapes are measured down from the picture's top. The size
                // must be final by now.
                double hPx = t.size.y * ppu_;
                for (const auto& o : tj["objectgroup"]["objects"]) {
                    auto poly = shapeOf(o, hPx);
                    // Points, zero-sized boxes and two-point polygons enclose no area and are
                    // dropped.
                    if (poly.size() >= 3) t.shapes.push_back(std::move(poly));
                }
                t.hasShapes = true;  // an empty group: the tile has no solid part
            }
        }
    }

    // A collision object of a tile, in units from the picture's bottom-left corner, y up.
    std::vector<Vec2> shapeOf(const Json& o, double pictureHeightPx) const {
        double x = numOf(o, "x"), y = numOf(o, "y"), w = numOf(o, "width"), h = numOf(o, "height");
        std::vector<std::pair<double, double>> px;
        if (o.contains("polygon")) {
            // Polygon vertices are relative to the object's own position.
            for (const auto& p : o["polygon"]) px.push_back({x + numOf(p, "x"), y + numOf(p, "y")});
        } else if (o.value("ellipse", false)) {
            // An ellipse is approximated by twelve points on its outline, one every 30 degrees.
            for (int i = 0; i < 12; ++i) {
                double a = 2 * 3.14159265358979 * i / 12;
                px.push_back({x + w / 2 + std::cos(a) * w / 2, y + h / 2 + std::sin(a) * h / 2});
            }
        } else if (w > 0 && h > 0) {
            px = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        }
        std::vector<Vec2> out;
        // With a 32 pixel picture and 32 pixels per unit, a box from y 16 to 32 ends up between
        // 0.5 and 0, the lower half of the tile.
        for (auto [a, b] : px) out.push_back({float(a / ppu_), float((pictureHeightPx - b) / ppu_)});
        return out;
    }

    // --- layers ----------------------------------------------------------------

    GameObject* plainObject(const std::string& name, Transform* parent) {
        return loader_->build(Json{{"name", name}}, file_, parent);
    }

    std::string resolvePrefab(const std::string& cls, const std::string& place) {
        // A slash or the .json ending marks a path, so "prefabs/level/Coin" becomes
        // "prefabs/level/Coin.json". Anything else is a bare file name, looked up in the index.
        if (cls.find('/') != std::string::npos || cls.ends_with(".json")) {
            std::string p = cls.ends_with(".json") ? cls : cls + ".json";
            if (!assets_.exists(p)) fail(place, "unknown prefab \"" + cls + "\"");
            return p;
        }
        // The folder is scanned at the first bare name and the index is kept for the rest of this
        // load, so maps that use only paths skip the scan.
        if (prefabIndex_.empty()) {
            std::error_code ec;
            fs::path dir = assets_.path("prefabs");
            if (fs::is_directory(dir, ec))
                for (auto& e : fs::recursive_directory_iterator(dir, ec))
                    if (e.is_regular_file() && e.path().extension() == ".json")
                        prefabIndex_[e.path().stem().string()].push_back(
                            fs::relative(e.path(), assets_.root()).generic_string());
            // Directory order is unspecified; sorting makes the message about an ambiguous name
            // list the same two files each time.
            for (auto& [k, v] : prefabIndex_) std::sort(v.begin(), v.end());
        }
        auto it = prefabIndex_.find(cls);
        if (it == prefabIndex_.end()) fail(place, "unknown prefab \"" + cls + "\"");
        if (it->second.size() > 1)
            fail(place, "prefab name \"" + cls + "\" is ambiguous (" + it->second[0] + ", " + it->second[1] +
                            "); write its path");
        return it->second[0];
    }

    // The properties the loader itself reads must have the right type.
    void checkLayerProperties(const Json& props, const std::string& place) {
        // Complains only when the key is present. An absent one reads as null and fails the type
        // test, but the contains() check lets it pass.
        auto need = [&](const char* key, bool ok, const char* what) {
            if (props.contains(key) && !ok) fail(place + ".properties." + key, std::string("expected ") + what);
        };
        need("solid", props.value("solid", Json()).is_boolean(), "true or false");
        need("depth", props.value("depth", Json()).is_number(), "a number");
        need("sortingLayer", props.value("sortingLayer", Json()).is_string(), "a sorting layer name");
        need("sortingOrder", props.value("sortingOrder", Json()).is_number_integer(), "a whole number");
        need("layer", props.value("layer", Json()).is_string(), "a layer name");
        need("prefab", props.value("prefab", Json()).is_string(), "a prefab name or path");
    }

    // Creates the object behind a layer of any kind and gives it its position and physics layer;
    // the builders then add their components. The layer's class takes precedence over a prefab
    // property.
    GameObject* layerObject(const Json& layer, Transform* parent, const std::string& place, const Json& props) {
        checkLayerProperties(props, place);
        std::string name = strOf(layer, "name");
        std::string cls = strOf(layer, "class");
        if (cls.empty() && props.contains("prefab") && props["prefab"].is_string()) cls = props["prefab"].get<std::string>();
        GameObject* o;
        if (!cls.empty()) {
            o = loader_->build(Json{{"prefab", resolvePrefab(cls, place + ".class")}}, file_, parent);
            // Set after the build, so the layer's name replaces the one from the prefab.
            o->name = name;
            Json rest = props;
            // Keys the loader uses itself are removed, or applyOverrides() would look for
            // component fields with those names.
            rest.erase("prefab");
            for (const char* k : {"layer", "depth", "sortingLayer", "sortingOrder", "solid"}) rest.erase(k);
            overrides_.push_back({o, rest, place + ".properties"});
        } else {
            o = plainObject(name, parent);
        }
        float depth = props.contains("depth") && props["depth"].is_number() ? props["depth"].get<float>() : 0.0f;
        // Layer offsets count downwards in Tiled, hence the minus sign on y.
        Vec2 off{float(numOf(layer, "offsetx") / ppu_), float(-numOf(layer, "offsety") / ppu_)};
        o->transform.setLocalPosition({off.x, off.y, depth});
        if (props.contains("layer")) {
            // A negative number stands for an unknown name here, and a value that is not a string
            // is led to the same error.
            int l = props["layer"].is_string() ? Layers::NameToLayer(props["layer"].get<std::string>()) : -1;
            if (l < 0) fail(place + ".properties.layer", "unknown layer " + props["layer"].dump());
            o->layer = l;
        }
        return o;
    }

    template <class L>
    void readLayerLook(L& c, const Json& layer, const Json& props, const std::string& place) {
        c.opacity = float(numOf(layer, "opacity", 1));
        c.visible = layer.value("visible", true);
        c.parallax = {float(numOf(layer, "parallaxx", 1)), float(numOf(layer, "parallaxy", 1))};
        c.depth = props.contains("depth") && props["depth"].is_number() ? props["depth"].get<float>() : 0.0f;
        c.sortingLayer = props.contains("sortingLayer") && props["sortingLayer"].is_string()
                             ? props["sortingLayer"].get<std::string>()
                             : "";
        // Counts tile and image layers in file order, through groups as well. It advances even
        // when an explicit order replaces it, so three layers of which the second asks for 50 get
        // 0, 50 and 2.
        c.sortingOrder = sortCounter_++;
        if (props.contains("sortingOrder")) {
            if (!props["sortingOrder"].is_number_integer()) fail(place + ".properties.sortingOrder", "expected a whole number");
            c.sortingOrder = props["sortingOrder"].get<int>();
        }
        c.properties = props;
    }

    // Groups recurse with their own object as the parent, so a group's offset reaches its layers
    // through the transform. Places nest the same way, as in layers["Back"].layers["Hills"].
    void buildLayers(const Json& layers, GameObject* parent, const std::string& base, int depth = 0) {
        if (!layers.is_array()) fail(base, "expected a list of layers");
        if (depth > kDeepestGroup) fail(base, "layer groups nested more than 32 deep");
        for (size_t i = 0; i < layers.size(); ++i) {
            const Json& layer = layers[i];
            std::string type = strOf(layer, "type");
            std::string place = base + "[\"" + strOf(layer, "name") + "\"]";
            // Set before the properties are read, and again for each layer, since a nested group
            // leaves it at its last child.
            at_ = place;
            Json props = properties(layer, place + ".properties");
            if (type == "tilelayer") buildTileLayer(layer, parent, place, props);
            else if (type == "objectgroup") buildObjectLayer(layer, parent, place, props);
            else if (type == "imagelayer") buildImageLayer(layer, parent, place, props);
            else if (type == "group") {
                GameObject* g = layerObject(layer, &parent->transform, place, props);
                if (layer.contains("layers")) buildLayers(layer["layers"], g, place + ".layers", depth + 1);
            } else fail(place, "unknown layer type \"" + type + "\"");
        }
    }

    // Returns exactly w * h values with their flip bits kept, from either a plain list or base64
    // text. Each id that is not empty must belong to a tile set.
    std::vector<uint32_t> cellsOf(const Json& layer, const std::string& place, int w, int h) {
        if (layer.contains("chunks")) fail(place, "chunked (infinite) layers are not supported");
        if (!layer.contains("data")) fail(place + ".data", "expected the layer's tile ids");
        std::vector<uint32_t> cells;
        const Json& data = layer["data"];
        std::string enc = strOf(layer, "encoding");
        if (data.is_array()) {
            for (const auto& v : data) {
                if (!v.is_number_unsigned() && !v.is_number_integer()) fail(place + ".data", "expected tile ids");
                // Flip bits make ids large: tile 1 flipped horizontally is 2147483649. They are
                // therefore read as full 32-bit values, without the 1e7 limit of intOf().
                cells.push_back(v.get<uint32_t>());
            }
        } else if (data.is_string() && enc == "base64") {
            if (!strOf(layer, "compression").empty())
                fail(place, "compressed layer data is not supported; save tile layers as CSV");
            std::string bytes = base64(data.get<std::string>(), place);
            // Each id is four bytes, lowest first: 05 00 00 80 is 0x80000005, tile 5 flipped
            // horizontally.
            for (size_t k = 0; k + 3 < bytes.size(); k += 4)
                cells.push_back(uint32_t(uint8_t(bytes[k])) | uint32_t(uint8_t(bytes[k + 1])) << 8 |
                                uint32_t(uint8_t(bytes[k + 2])) << 16 | uint32_t(uint8_t(bytes[k + 3])) << 24);
        } else {
            fail(place + ".data", "expected the layer's tile ids");
        }
        // TileLayer::gidAt() checks only the column and row before indexing, so a shorter list
        // would be read past its end.
        if (cells.size() != size_t(w) * size_t(h)) fail(place + ".data", "expected width × height tile ids");
        // Compared without flip bits; a cell whose remaining id is 0 is empty and needs no tile.
        for (size_t k = 0; k < cells.size(); ++k)
            if ((cells[k] & kGidMask) && !bank_->find(cells[k]))
                fail(place + ".data", "tile id " + std::to_string(cells[k] & kGidMask) + " is in no tile set");
        return cells;
    }

    std::string base64(const std::string& in, const std::string& place) const {
        std::string out;
        // bits is the number of collected bits not yet written, minus 8, so a byte is ready once
        // it reaches 0. It runs -2, 4, 2, 0 over four characters, which yields three bytes: "TWFu"
        // decodes to "Man".
        int val = 0, bits = -8;
        for (char ch : in) {
            if (ch == '=' || ch == '\n' || ch == '\r' || ch == ' ') continue;
            const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            const char* p = std::strchr(abc, ch);
            // strchr also finds the terminating zero, so a zero character in the text needs the
            // second test to be refused.
            if (!p || !*p) fail(place + ".data", "bad base64 data");
            val = (val << 6) + int(p - abc);
            bits += 6;
            if (bits >= 0) {
                out.push_back(char((val >> bits) & 0xff));
                bits -= 8;
            }
        }
        return out;
    }

    void buildTileLayer(const Json& layer, GameObject* parent, const std::string& place, const Json& props) {
        GameObject* o = layerObject(layer, &parent->transform, place, props);
        auto* tl = o->AddComponent<TileLayer>();
        // A layer without its own size takes the map's.
        tl->width = int(intOf(layer, "width", cols_));
        tl->height = int(intOf(layer, "height", rows_));
        tl->cellSize = {float(tileW_ / ppu_), float(tileH_ / ppu_)};
        tl->cells = cellsOf(layer, place, tl->width, tl->height);
        // Shared with the component, which keeps the tile data alive after the builder is gone.
        tl->bank = bank_;
        if (layer.contains("tintcolor") && layer["tintcolor"].is_string())
            Color::FromHex(tiledColor(layer["tintcolor"].get<std::string>()).c_str(), tl->tint);
        readLayerLook(*tl, layer, props, place);
        // Layers shorter than the map sit at its top rows, as in the editor.
        Vec3 p = o->transform.localPosition();
        // Cells are placed from the layer's own bottom row, so with 20 map rows, 5 layer rows and
        // one-unit tiles the object moves up by 15. This adds to the layer offset already set; a
        // full-height layer does not move.
        p.y += float((rows_ - tl->height) * tileH_ / ppu_);
        o->transform.setLocalPosition(p);
        bool solid = props.contains("solid") && props["solid"].is_boolean() && props["solid"].get<bool>();
        if (solid) {
            // An explicit layer was already applied by layerObject() and is kept. If no layer is
            // called "Ground", the object falls back to layer 0.
            if (!props.contains("layer")) o->layer = std::max(0, Layers::NameToLayer("Ground"));
            // The polygons are computed from the cells, bank and cell size, so all three must be
            // set before this.
            o->AddComponent<TilemapCollider2D>()->setCells(tl->solidCells());
        }
    }

    void buildImageLayer(const Json& layer, GameObject* parent, const std::string& place, const Json& props) {
        GameObject* o = layerObject(layer, &parent->transform, place, props);
        auto* il = o->AddComponent<ImageLayer>();
        std::string image = strOf(layer, "image");
        // An empty name stays empty; joined with the folder it would turn into a path to the
        // folder itself.
        il->image = image.empty() ? "" : joinPath(dir_, image);
        il->size = {float(numOf(layer, "imagewidth") / ppu_), float(numOf(layer, "imageheight") / ppu_)};
        il->repeatX = layer.value("repeatx", false);
        il->repeatY = layer.value("repeaty", false);
        readLayerLook(*il, layer, props, place);
        // The picture's top-left corner is at the map's top-left (plus the layer offset).
        Vec3 p = o->transform.localPosition();
        // Local y 0 is the map's bottom, so the map's full height in world units is added to the
        // layer offset.
        p.y += float(mapHeightPx_ / ppu_);
        o->transform.setLocalPosition(p);
    }

    void buildObjectLayer(const Json& layer, GameObject* parent, const std::string& place, const Json& props) {
        GameObject* lo = layerObject(layer, &parent->transform, place, props);
        if (!layer.contains("objects")) return;
        Vec3 lp = lo->transform.localPosition();
        for (const auto& obj : layer["objects"]) buildMapObject(obj, lo, place, Vec2{lp.x, lp.y});
    }

    void buildMapObject(const Json& obj, GameObject* layerObj, const std::string& layerPlace, Vec2 layerOffset) {
        // The id itself may be the bad number, so the place names only the list until the id has
        // been read.
        at_ = layerPlace + ".objects";
        int id = int(intOf(obj, "id"));
        std::string place = layerPlace + ".objects[id=" + std::to_string(id) + "]";
        at_ = place;
        if (obj.contains("template")) fail(place, "object templates (.tx) are not supported; detach the template");
        // The class may be stored under either key; "type" wins when both are filled.
        std::string cls = strOf(obj, "type");
        if (cls.empty()) cls = strOf(obj, "class");
        std::string name = strOf(obj, "name");
        double x = numOf(obj, "x"), y = numOf(obj, "y"), w = numOf(obj, "width"), h = numOf(obj, "height");
        // Radians for the anchor calculation below; the object itself gets its angle in degrees.
        double rot = numOf(obj, "rotation") * 3.14159265358979 / 180.0;  // clockwise on screen
        uint32_t gid = uint32_t(intOf(obj, "gid"));
        // The anchor: a rectangle's centre, a tile object's centre, or the point itself.
        double cx = 0, cy = 0;
        // Tiled places a tile object by its bottom-left corner and a rectangle by its top-left
        // one. A 32 by 32 object at (64, 128) therefore has its centre at (80, 112) as a tile and
        // at (80, 144) as a rectangle.
        if (gid) { cx = w / 2; cy = -h / 2; }
        else if (w > 0 && h > 0 && !obj.contains("polyline") && !obj.contains("polygon")) { cx = w / 2; cy = h / 2; }
        // Tiled rotates an object about its origin, so the way to the centre is rotated too. A 40
        // by 20 rectangle at (100, 100) turned by 90 degrees has its centre at (90, 120).
        double ax = x + cx * std::cos(rot) - cy * std::sin(rot), ay = y + cx * std::sin(rot) + cy * std::cos(rot);
        Vec2 wpos = toWorld(ax, ay) - layerOffset;
        // Clockwise with y down becomes a negative, clockwise angle with y up.
        float angle = float(-numOf(obj, "rotation"));
        Json props = properties(obj, place + ".properties");

        GameObject* o;
        Json desc = {{"position", {wpos.x, wpos.y, 0}}, {"rotation", angle}};
        if (!name.empty()) desc["name"] = name;
        if (!cls.empty()) {
            desc["prefab"] = resolvePrefab(cls, place + ".type");
            o = loader_->build(desc, file_, &layerObj->transform);
            // Only prefab-built objects get field overrides. A plain object just keeps its
            // properties on its MapObject.
            overrides_.push_back({o, props, place + ".properties"});
        } else {
            // Gives unnamed plain objects a recognisable name, such as "Object 7".
            if (name.empty()) desc["name"] = "Object " + std::to_string(id);
            o = loader_->build(desc, file_, &layerObj->transform);
        }
        auto* mo = o->AddComponent<MapObject>();
        mo->id = id;
        mo->className = cls;
        mo->size = {float(w / ppu_), float(h / ppu_)};
        mo->gid = gid;
        if (gid) {
            if (!bank_->find(gid)) fail(place + ".gid", "tile id " + std::to_string(gid & kGidMask) + " is in no tile set");
            mo->bank = bank_;
        }
        mo->properties = props;
        const char* pts = obj.contains("polyline") ? "polyline" : obj.contains("polygon") ? "polygon" : nullptr;
        if (pts) {
            mo->closed = std::string(pts) == "polygon";
            int k = 0;
            for (const auto& p : obj[pts]) {
                // Local points (the object's own rotation applies through its transform).
                Vec2 local{float(numOf(p, "x") / ppu_), float(-numOf(p, "y") / ppu_)};
                // Relative to the object's position, which for lines and polygons is their own
                // origin and not a centre, so y only changes sign.
                mo->points.push_back(local);
                // A child per vertex, so turning marks and waypoints can be referenced.
                if (cls.empty()) {
                    // The names "0", "1" and so on must stay equal to the point's index, because
                    // overrideValues() builds its waypoint paths from them.
                    GameObject* v = plainObject(std::to_string(k), &o->transform);
                    v->transform.setLocalPosition({local.x, local.y, 0});
                }
                ++k;
            }
        }
        // Hidden objects are fully built and only deactivated, so others can still refer to them.
        if (!obj.value("visible", true)) o->SetActive(false);
        // References are resolved by id, so a repeated one would be ambiguous. Objects without an
        // id all read as 0 and clash here as well.
        if (byId_.contains(id)) fail(place, "two objects have id " + std::to_string(id));
        byId_[id] = o;
    }

    // --- custom properties as field overrides ----------------------------------

    std::string pathOf(GameObject* o) {
        // A referenced object gets a name its siblings do not share, so the path is exact.
        Transform* parent = o->transform.parent();
        // An object without a parent is compared with the scene's root objects instead.
        const auto& sib = parent ? parent->children() : engine_.scene().rootTransforms();
        int same = 0;
        for (Transform* t : sib)
            if (t->gameObject().name == o->name) ++same;
        // The count includes the object itself, so more than one means a shared name. The object
        // is really renamed, for example from "Door" to "Door#12"; after that the name is distinct
        // and a second call leaves it alone.
        if (same > 1 || o->name.empty()) {
            auto* mo = o->GetComponent<MapObject>();
            o->name = (o->name.empty() ? "Object" : o->name) + "#" + std::to_string(mo ? mo->id : 0);
        }
        std::string path;
        // Climbs to the top and puts each name in front, giving paths such as
        // "/Level_3/Items/Door#12".
        for (Transform* t = &o->transform; t; t = t->parent()) path = "/" + t->gameObject().name + path;
        return path;
    }

    // The values a property may stand for, tried in order. A reference to a plain
    // polyline is first offered as the list of its vertices (waypoints), then as the object.
    std::vector<Json> overrideValues(const Json& v, const std::string& place) {
        // Ordinary values have a single reading; only object references can have more.
        if (!(v.is_object() && v.contains("$object"))) return {jsonValue(v)};
        int id = v["$object"].get<int>();
        // Tiled writes 0 for an unset reference, which becomes null.
        if (id == 0) return {nullptr};
        auto it = byId_.find(id);
        if (it == byId_.end()) fail(place, "no object with id " + std::to_string(id));
        GameObject* target = it->second;
        std::string path = pathOf(target);
        auto* mo = target->GetComponent<MapObject>();
        // Only plain objects have a child per vertex, so an object with a class is offered as
        // itself alone.
        if (mo && !mo->points.empty() && mo->className.empty()) {
            Json list = Json::array();
            for (size_t k = 0; k < mo->points.size(); ++k) list.push_back(path + "/" + std::to_string(k));
            return {list, path};
        }
        return {path};
    }

    // Turns each held-back property into a one-field override and hands it to the loader. A key
    // with a dot names its component; a bare key is searched for among the object's components and
    // must belong to exactly one type.
    void applyOverrides() {
        for (auto& po : overrides_) {
            for (auto it = po.properties.begin(); it != po.properties.end(); ++it) {
                std::string key = it.key();
                std::string place = po.place + "." + key;
                // Split at the last dot: "Mover.speed" is field "speed" of component "Mover".
                size_t dot = key.rfind('.');
                std::string comp, field;
                if (dot != std::string::npos) {
                    comp = key.substr(0, dot);
                    field = key.substr(dot + 1);
                } else {
                    field = key;
                    std::vector<std::string> owners;
                    for (auto& c : po.object->components())
                        if (c->type() && c->type()->findField(field)) owners.push_back(c->type()->name);
                    std::sort(owners.begin(), owners.end());
                    // Two components of the same type count as one owner, so they do not make the
                    // key ambiguous.
                    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
                    if (owners.empty()) fail(place, "unknown property \"" + key + "\": no component of the prefab has this field");
                    if (owners.size() > 1)
                        fail(place, "property \"" + key + "\" is ambiguous (" + owners[0] + ", " + owners[1] +
                                        "); write Component." + key);
                    comp = owners[0];
                }
                auto values = overrideValues(it.value(), place);
                for (size_t k = 0; k < values.size(); ++k) {
                    // Has the shape {"Mover": {"speed": 3}}.
                    Json set = {{comp, {{field, values[k]}}}};
                    try {
                        // The first value the loader accepts wins. A field that refuses the
                        // waypoint list is tried again with the object's path, and only the error
                        // of the last attempt is passed on.
                        loader_->applyOverrides(*po.object, set, file_, po.place);
                        break;
                    } catch (const LoadError&) {
                        if (k + 1 == values.size()) throw;
                    }
                }
            }
        }
    }

    Engine& engine_;
    Assets& assets_;
    std::string file_, dir_;
    std::string at_;  // where the reading is, for a number out of range
    // Points to a local of build(), so the helpers that use it may only be called from there.
    Loader* loader_ = nullptr;
    GameObject* root_ = nullptr;
    double tileW_ = 0, tileH_ = 0, ppu_ = 1, mapHeightPx_ = 0;
    int cols_ = 0, rows_ = 0;
    int sortCounter_ = 0;
    std::shared_ptr<TileBank> bank_;
    // Prefab file name without extension, to the paths of all files with that name.
    std::map<std::string, std::vector<std::string>> prefabIndex_;
    // Filled as objects are built and complete only after the last layer; the pointers are not
    // owned.
    std::map<int, GameObject*> byId_;
    std::vector<PendingOverride> overrides_;
};

bool isLevelName(const std::string& name) {
    // Static, so the expression is compiled once. "Level_10" and "Bonus_Level_2" match, "Level_1b"
    // does not.
    static const std::regex re("^(Bonus_)?Level_[0-9]+$");
    return std::regex_match(name, re);
}

}  // namespace

void loadTiledLevel(Engine& engine, const std::string& path) { TiledBuilder(engine, path).load(); }

// Claims a name only if it has the level form and its map exists. tiledScenes() refuses that form,
// so no name is claimed by both.
SceneSource tiledLevels() {
    return {"tiled",
            [](Engine& e, const std::string& name) { return isLevelName(name) && e.assets().exists("levels/" + name + ".tmj"); },
            [](Engine& e, const std::string& name) { loadTiledLevel(e, "levels/" + name + ".tmj"); }};
}

// A map in scenes/ with a level-style name such as "Level_3" is not found through this source.
SceneSource tiledScenes() {
    return {"tiled scene",
            [](Engine& e, const std::string& name) { return !isLevelName(name) && e.assets().exists("scenes/" + name + ".tmj"); },
            [](Engine& e, const std::string& name) { loadTiledLevel(e, "scenes/" + name + ".tmj"); }};
}

}  // namespace eng
