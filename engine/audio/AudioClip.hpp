#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/SynthDefinition.hpp"

namespace eng {

struct LoadContext;

// A sound the game can play: rendered from its definition the first time its
// samples are needed, then kept in memory.
class AudioClip {
public:
    explicit AudioClip(std::shared_ptr<const ClipDefinition> def);

    const std::string& name() const { return def_->name; }
    const ClipDefinition& definition() const { return *def_; }
    bool isMusic() const { return def_->isMusic(); }
    int sampleRate() const;
    int channels() const { return channels_; }
    size_t frames() const { return frames_; }
    double length() const;  // seconds
    // Interleaved 16-bit samples (renders on first use; safe from several threads).
    const std::vector<int16_t>& samples() const;
    bool rendered() const;

private:
    std::shared_ptr<const ClipDefinition> def_;
    int channels_;
    size_t frames_;
    mutable std::once_flag once_;
    mutable std::vector<int16_t> samples_;
    mutable std::atomic<bool> rendered_{false};
};

// What a designer field holds: a clip named by its definition file's stem
// ("coinCollect" for data/audio/coinCollect.json), or nothing.
struct AudioClipRef {
    std::shared_ptr<const AudioClip> clip;

    explicit operator bool() const { return bool(clip); }
    const AudioClip* operator->() const { return clip.get(); }
    const AudioClip* get() const { return clip.get(); }
    std::string name() const { return clip ? clip->name() : std::string(); }
    bool operator==(const AudioClipRef& o) const { return clip == o.clip; }
};

// A clip name in a prefab or scene; an unknown name is a LoadError at its place.
void readField(const nlohmann::json& j, AudioClipRef& v, LoadContext& ctx);

}  // namespace eng
