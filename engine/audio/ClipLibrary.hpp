#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace eng {

// The clips defined under a data folder's audio/ directory, by name. One
// library per data folder is shared by the whole process, so however many
// engines a test program builds, each clip is parsed and rendered once.
class ClipLibrary {
public:
    static ClipLibrary& forDataRoot(const std::filesystem::path& dataRoot);

    explicit ClipLibrary(std::filesystem::path dataRoot);

    // Reads every definition again; files whose text did not change keep their
    // clips (and rendered samples). Throws LoadError for a bad file or a name
    // defined twice.
    void refresh();
    bool loaded() const { return loaded_; }

    AudioClipRef find(std::string_view name) const;
    std::vector<AudioClipRef> all() const;
    // Renders every clip not rendered yet, on up to `threads` threads, the
    // longest first; `then` runs for each clip on the thread that rendered it.
    void renderAll(unsigned threads, const std::function<void(const AudioClipRef&)>& then = {}) const;

    // One definition file on its own (tools and tests). `displayPath` names it in errors.
    static std::shared_ptr<const ClipDefinition> loadFile(const std::filesystem::path& file,
                                                          const std::string& displayPath);
    // The same from the file's text; `name` is the clip's name (the file's stem).
    static std::shared_ptr<const ClipDefinition> parse(const std::string& text, const std::string& name,
                                                       const std::string& displayPath);
    // Ten minutes of samples is already 50 MB; more is a slip of the tempo or a start time.
    static constexpr double kLongestClipSeconds = 600;

private:
    struct Entry {
        std::string text;
        std::shared_ptr<const AudioClip> clip;
    };
    std::filesystem::path root_;
    std::map<std::string, Entry> byFile_;                           // "audio/x.json" -> entry
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> byName_;
    bool loaded_ = false;
    mutable std::mutex mutex_;
};

}  // namespace eng
