#pragma once
#include <memory>
#include <string>

#include "engine/core/Assets.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Registry.hpp"
#include "engine/render/Sprite.hpp"

namespace game {

// A catalogue asset loaded once per data folder and shared read-only by every
// component that names it. `T` is a whole catalogue (AllPetsDefaultData ...)
// or one entry of one (ChestDefaultData, named "catalogues/chests.json#2").
template <class T>
class CatalogueRef {
public:
    CatalogueRef() = default;
    CatalogueRef(std::string path, std::shared_ptr<const T> data) : path_(std::move(path)), data_(std::move(data)) {}

    const T* get() const { return data_.get(); }
    const T* operator->() const { return data_.get(); }
    const T& operator*() const { return *data_; }
    explicit operator bool() const { return bool(data_); }
    const std::string& path() const { return path_; }
    const std::shared_ptr<const T>& shared() const { return data_; }

private:
    std::string path_;
    std::shared_ptr<const T> data_;
};

// The reference itself is wrong (no such file, no such entry, another kind of
// catalogue), as opposed to a fault inside the catalogue file.
class CatalogueNotFound : public eng::LoadError {
public:
    using eng::LoadError::LoadError;
};

// Loads (once; later calls share the first result) and validates a catalogue.
// The first catalogue loaded from a data folder also checks the rules that
// tie the shipped catalogues together (see CatalogueValidator.hpp).
// Throws LoadError naming the file and the entry.
template <class T>
CatalogueRef<T> LoadCatalogue(eng::Assets& assets, const std::string& path);

// Checks every catalogue of the data folder together, once per folder (the
// game does it at start-up); a failure is reported again on every later call.
void CheckCatalogueFolder(eng::Assets& assets);

// Reads a catalogue from JSON without caching it: the kind check, every field
// and the catalogue's own rules. Catalogues it refers to are loaded through
// the cache of `assets`.
template <class T>
T ParseCatalogue(const eng::Json& j, const std::string& file, eng::Assets& assets);

// Prefab and scene fields name a catalogue by its path: "catalogues/pets.json".
// False for null (no catalogue).
bool readCataloguePath(const eng::Json& j, std::string& path, eng::LoadContext& ctx);
template <class T>
void readField(const eng::Json& j, CatalogueRef<T>& v, eng::LoadContext& ctx) {
    std::string path;
    if (!readCataloguePath(j, path, ctx)) {
        v = {};
        return;
    }
    try {
        v = LoadCatalogue<T>(*ctx.assets, path);
    } catch (const CatalogueNotFound& e) {
        ctx.fail(e.what());
    }
}

}  // namespace game
