/*
 * Reads files below one root folder and caches the parsed JSON, and the templates built from it,
 * under the relative path exactly as the caller spelled it. A template request goes through the
 * document cache, so both share one parse. A file that cannot be read or parsed throws before it
 * is cached, so the next request tries again.
 */
#include "engine/core/Assets.hpp"

#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Error.hpp"
#include "engine/core/Loader.hpp"

namespace eng {

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

bool Assets::exists(const std::string& relative) const { return std::filesystem::is_regular_file(root_ / relative); }

std::string Assets::readText(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    if (!in) throw LoadError(relative, "", "cannot open the file");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json Assets::parseJson(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 1, col = 1;
        // The parser reports only a byte count, so line and column are recovered by walking the
        // text up to it. The second bound matters when the count runs past the text, as on an
        // unexpected end of input.
        for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // Cuts the library's own prefix, since the position is already given separately; a message
        // without this phrase is kept whole.
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        throw LoadError(file, "line " + std::to_string(line) + " column " + std::to_string(col), what);
    } catch (const nlohmann::json::out_of_range&) {
        // A literal such as 1e999 parses as a number no double can hold.
        throw LoadError(file, "", "a number too large for the game");
    }
}

const nlohmann::json& Assets::json(const std::string& relative) { return *document(relative); }

std::shared_ptr<const nlohmann::json> Assets::document(const std::string& relative) {
    auto it = json_.find(relative);
    if (it != json_.end()) return it->second;
    auto j = std::make_shared<const nlohmann::json>(parseJson(readText(relative), relative));
    return json_.emplace(relative, std::move(j)).first->second;
}

// Objects kept through storeShared are not dropped here.
void Assets::forget(const std::string& relative) {
    json_.erase(relative);
    prefabs_.erase(relative);
}

std::shared_ptr<const PrefabAsset> Assets::prefab(const std::string& relative) {
    auto it = prefabs_.find(relative);
    if (it != prefabs_.end()) return it->second;
    const auto& j = json(relative);
    if (!j.is_object()) throw LoadError(relative, "", "a template must be a JSON object");
    auto p = std::make_shared<const PrefabAsset>(relative, j);
    prefabs_.emplace(relative, p);
    return p;
}

std::filesystem::path Assets::defaultRoot() {
    char buf[4096];
    // readlink does not terminate the string, so one byte of the buffer is held back for the zero.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = 0;
        auto dir = std::filesystem::path(buf).parent_path();
        // The first candidate that contains a scenes folder wins; a bare data folder is not
        // enough. Otherwise the path fixed at build time is returned unchecked.
        for (auto d : {dir / "data", (dir / TAMBERLO_DATA_FROM_BIN).lexically_normal()})
            if (std::filesystem::is_directory(d / "scenes")) return d;
    }
    return TAMBERLO_DATA_DIR;
}

}  // namespace eng
