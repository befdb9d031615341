/*
 * Turns sprites into textures at the pixel size asked for, keeps them in a cache, and draws them,
 * plain shapes and overlays through an SDL renderer. A cache miss is rasterised on the spot, by a
 * short-lived pool of threads in prepare, or by one background thread; the workers produce
 * surfaces, and the calling thread makes the textures from them. beginFrame comes first in a
 * frame: it advances the counter that ages the caches and takes in what the background thread
 * finished. With a software renderer, tints that hold from one frame to the next are baked into
 * copies, which share the byte count that trimCache works against.
 */
#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace eng {

// Ids come from a counter that starts at 1 and goes up, so a new texture does not take the id of a
// destroyed one. The tint caches rely on this, since they are keyed by id and can outlast the
// texture.
Texture::Texture(SDL_Texture* t, int w, int h, std::shared_ptr<const bool> rendererAlive, bool opaque)
    : tex_(t), w_(w), h_(h), opaque_(opaque), alive_(std::move(rendererAlive)) {
    static std::atomic<uint64_t> next{0};
    id_ = ++next;
}

// Textures are shared and may outlive the renderer, and SDL destroys a renderer's textures along
// with it. The shared flag tells a late destructor to leave the handle alone.
Texture::~Texture() {
    if (tex_ && alive_ && *alive_) SDL_DestroyTexture(tex_);
}

namespace {
// Rasterising on worker threads leaves the freed surfaces in those threads'
// malloc arenas, resident until given back: tens of megabytes after a
// scene's first frame.
void giveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Clamped first, so a value above 1 does not wrap round the byte: 0.8 gives 204, and 1.5 gives
// 255.
Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Red is in the top byte and alpha in the lowest, unlike the ARGB pixels. Opaque white is
// 0xffffffff, which draw compares with to skip the baking.
uint32_t packed(Color c) {
    return uint32_t(channel(c.r)) << 24 | uint32_t(channel(c.g)) << 16 | uint32_t(channel(c.b)) << 8 | channel(c.a);
}

// Each channel times its factor as SDL's modulated blit computes it, so a
// baked picture gives the pixels the modulated draw gave.
void multiplyPixels(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, uint32_t rgba) {
    // The factors unpack from packed()'s order, the pixels from ARGB. Division truncates: a
    // channel of 200 under a factor of 204 gives 200 * 204 / 255 = 160.
    const uint32_t mr = rgba >> 24, mg = (rgba >> 16) & 0xff, mb = (rgba >> 8) & 0xff, ma = rgba & 0xff;
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(src + size_t(y) * size_t(srcPitch));
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(dstPitch));
        for (int x = 0; x < w; ++x) {
            const uint32_t p = in[x];
            const uint32_t a = (p >> 24) * ma / 255, r = ((p >> 16) & 0xff) * mr / 255;
            const uint32_t g = ((p >> 8) & 0xff) * mg / 255, b = (p & 0xff) * mb / 255;
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

// An opaque picture drawn at full alpha is copied, not blended: backdrops
// and ground fill cover most of the screen, and blending them is most of
// the software renderer's frame.
void applyTint(const Texture& tex, Color c) {
    // The modulation stays on the SDL texture after the draw, so it is set again here before each
    // copy; otherwise a picture would keep the tint of its last use.
    SDL_Texture* t = tex.sdl();
    uint8_t a = channel(c.a);
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, a);
    SDL_SetTextureBlendMode(t, tex.opaque() && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// A format without an alpha mask counts as opaque. One that cannot be scanned directly answers
// false, which costs a blend at worst, while a wrong true would paint transparent pixels solid.
bool surfaceOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

SDL_Rect snap(const RectF& r) {
    RectI p = Renderer::pixelRect({r.x, r.y}, {r.x + r.w, r.y + r.h});
    return {p.x, p.y, p.w, p.h};
}

// Mirrors in place. The horizontal pass swaps whole 32-bit pixels and so leaves other depths as
// they are; the caller passes ARGB8888. The vertical pass swaps rows from the outside in, and the
// middle row of an odd height stays put.
void flipPixels(SDL_Surface* s, bool flipX, bool flipY) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto* px = static_cast<uint8_t*>(s->pixels);
    const int bpp = s->format->BytesPerPixel;
    if (flipX) {
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(px + y * s->pitch);
            if (bpp == 4) std::reverse(row, row + s->w);
        }
    }
    if (flipY) {
        std::vector<uint8_t> tmp(size_t(s->pitch));
        for (int y = 0; y < s->h / 2; ++y) {
            uint8_t* a = px + y * s->pitch;
            uint8_t* b = px + (s->h - 1 - y) * s->pitch;
            std::copy(a, a + s->pitch, tmp.data());
            std::copy(b, b + s->pitch, a);
            std::copy(tmp.begin(), tmp.end(), b);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}
}  // namespace

namespace {
// The picture as ARGB pixels at this size; safe on any thread (the renderer is not touched).
SDL_Surface* rasteriseSurface(const SpriteAsset& a, int w, int h, bool flipX, bool flipY) {
    // The stream reads the asset's bytes where they lie, so they must stay in memory until it is
    // closed. An SVG is rasterised straight at the size asked for; other formats are decoded at
    // their own size and scaled below. The caller owns the surface returned.
    SDL_RWops* rw = SDL_RWFromConstMem(a.source().data(), int(a.source().size()));
    SDL_Surface* raw = a.isSvg() ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!raw) {
        log::error("render: cannot rasterise " + a.path() + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return nullptr;
    if (!a.isSvg() && (s->w != w || s->h != h)) {
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // Without this the scaled blit would blend the picture onto the blank surface instead of
        // copying its colour and alpha.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(s, nullptr, scaled, nullptr);
        SDL_FreeSurface(s);
        s = scaled;
    }
    flipPixels(s, flipX, flipY);
    return s;
}
}  // namespace

// One thread that rasterises queued pictures; the renderer's thread makes
// the textures from what comes back, at the start of a frame.
class Renderer::Aside {
public:
    // Carries a request to the worker and the result back. Whoever takes a finished job owns its
    // surface, which is null if rasterising failed.
    struct Job {
        Key key;
        const SpriteAsset* sprite;  // pictures live as long as the process
        SDL_Surface* surface = nullptr;
    };
    Aside() : thread_([this] { run(); }) {}
    // The flag is set under the lock, so the worker cannot miss it between its test and its wait.
    // The picture being rasterised is finished before join returns, those still queued are
    // dropped, and finished surfaces that nobody took are freed.
    ~Aside() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        for (Job& j : done_) SDL_FreeSurface(j.surface);
    }
    void push(const Key& k, const SpriteAsset* a) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({k, a});
        }
        wake_.notify_one();
    }
    // Swaps in an empty list, so the lock is held for a moment only. The surfaces now belong to
    // the caller.
    std::vector<Job> takeDone() {
        std::lock_guard lock(mutex_);
        return std::exchange(done_, {});
    }

private:
    // The lock is released while a picture is rasterised, so push and takeDone on the renderer's
    // thread do not wait for it. The stop flag is tested before the queue, which lets shutdown
    // skip the remaining work.
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            Job j = queue_.front();
            queue_.pop_front();
            lock.unlock();
            // The flip bits are those keyOf sets: 1 for horizontal, 2 for vertical.
            j.surface = rasteriseSurface(*j.sprite, j.key.w, j.key.h, j.key.flips & 1, j.key.flips & 2);
            lock.lock();
            done_.push_back(j);
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Job> done_;
    bool stop_ = false;
    // Declared last, so the mutex, the condition and the queues exist before the thread starts to
    // use them.
    std::thread thread_;
};

// Edges rounded one by one, so neighbouring rectangles meet without seams.
RectI Renderer::pixelRect(Vec2 tl, Vec2 br) {
    // For example, spans 0 to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21. Rounding the
    // widths instead would make both 10 wide and end the second at 20, a pixel short of a
    // neighbour starting at 20.8.
    int x0 = int(std::lround(tl.x)), y0 = int(std::lround(tl.y));
    int x1 = int(std::lround(br.x)), y1 = int(std::lround(br.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

// If SDL cannot describe the renderer it is treated as not software, so no tints are baked. The
// blend mode set here is what lets fillRect and drawRect honour alpha.
Renderer::Renderer(SDL_Renderer* r, Assets& assets) : r_(r), assets_(assets), alive_(std::make_shared<bool>(true)) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    updateOutputSize(1);
}

// The worker is joined first. The caches are emptied while the flag still says alive, so their
// textures are really destroyed, which needs the SDL renderer to exist still. Textures held
// elsewhere then see false and skip their own destruction.
Renderer::~Renderer() {
    aside_.reset();
    cache_.clear();
    tinted_.clear();
    *alive_ = false;
}

void Renderer::updateOutputSize(float density) {
    SDL_GetRendererOutputSize(r_, &width_, &height_);
    density_ = density > 0 ? density : 1;
}


// Turning it off waits for the picture in progress and frees results not yet collected. The
// pending list has to be cleared as well, or queueAside would take those pictures for queued and
// refuse them later.
void Renderer::setRasteriseAside(bool on) {
    if (on == bool(aside_)) return;
    if (on) {
        aside_ = std::make_unique<Aside>();
        return;
    }
    aside_.reset();  // what was still queued is rasterised again when asked for
    pending_.clear();
}

// Finds the cached size closest to the one wanted. Distance is the sum of the logarithms of the
// two side ratios, so half and double are equally far: for 100x100, a 160x160 copy scores about
// 0.94 and beats a 50x50 one at 1.39. Failed pictures are passed over. The result points into the
// cache, so use it before anything is trimmed.
Renderer::Entry* Renderer::nearest(const Key& k) {
    auto list = sizes_.find(pictureOf(k));
    if (list == sizes_.end()) return nullptr;
    Entry* best = nullptr;
    float bestScore = 0;
    for (const Key& other : list->second) {
        auto it = cache_.find(other);
        if (it == cache_.end() || !it->second.tex) continue;
        float score = std::fabs(std::log(float(other.w) / float(k.w))) + std::fabs(std::log(float(other.h) / float(k.h)));
        if (!best || score < bestScore) {
            best = &it->second;
            bestScore = score;
        }
    }
    return best;
}

// The worker must exist; callers test for it. A key stays pending until collectAside takes its
// result, so asking for the same picture frame after frame queues it once.
void Renderer::queueAside(const Key& k, const SpriteAsset& a) {
    if (std::find(pending_.begin(), pending_.end(), k) != pending_.end()) return;
    pending_.push_back(k);
    aside_->push(k, &a);
}

// A picture may have been rasterised directly while it was queued; the cached one then stays and
// the late surface is freed. Freed memory is given back once nothing is pending, not after each
// batch of a long queue.
void Renderer::collectAside() {
    if (!aside_) return;
    std::vector<Aside::Job> done = aside_->takeDone();
    for (Aside::Job& j : done) {
        std::erase(pending_, j.key);
        if (cache_.count(j.key)) {
            SDL_FreeSurface(j.surface);
            continue;
        }
        remember(j.key, adoptRasterised(j.surface));
    }
    if (!done.empty() && pending_.empty()) giveBackFreedMemory();
}

// Takes ownership of the surface and frees it once the texture is made. Null, from a failed
// rasterisation, passes through uncounted.
TexturePtr Renderer::adoptRasterised(SDL_Surface* s) {
    if (!s) return nullptr;
    ++rasterisations_;
    TexturePtr t = textureFromSurface(s);
    SDL_FreeSurface(s);
    return t;
}

TexturePtr Renderer::rasterise(const SpriteAsset& a, int w, int h, bool flipX, bool flipY) {
    return adoptRasterised(rasteriseSurface(a, w, h, flipX, flipY));
}

// The size is clamped through the references, so the caller goes on to rasterise at the same size
// the key names. Flips are part of the key: both together give 3.
Renderer::Key Renderer::keyOf(const SpriteAsset& a, int& w, int& h, bool flipX, bool flipY) {
    // Beyond this a sprite is far bigger than any screen: clamp rather than eat memory.
    w = std::min(w, kLargestPictureSide);
    h = std::min(h, kLargestPictureSide);
    return Key{a.id(), w, h, uint8_t((flipX ? 1 : 0) | (flipY ? 2 : 0))};
}

// Callers check that the key is not cached yet, because the bytes are added before the insertion.
// The size counts four bytes a pixel, so 100x50 is 20000, and sizes_ gains the key so that nearest
// can find it.
void Renderer::remember(const Key& k, TexturePtr tex) {
    Entry e;
    e.tex = std::move(tex);
    e.lastUsed = frame_;
    e.bytes = size_t(k.w) * size_t(k.h) * 4;
    cacheBytes_ += e.bytes;
    // A failed picture is remembered too, so the error is logged once.
    if (cache_.emplace(k, std::move(e)).second) sizes_[pictureOf(k)].push_back(k);
}

// Sorts the requests into those already cached or repeated, those handed to the background thread,
// and those rasterised now. The last group blocks the caller until it is done. With `ahead`
// nothing is needed yet, so if there is a background thread it gets every new picture.
void Renderer::prepare(const std::vector<Want>& wants, bool ahead) {
    struct Job {
        Key key;
        const SpriteAsset* sprite;
        bool flipX, flipY;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    for (const Want& w : wants) {
        if (!w.sprite || w.w <= 0 || w.h <= 0) continue;
        int pw = w.w, ph = w.h;
        Key k = keyOf(*w.sprite, pw, ph, w.flipX, w.flipY);
        if (cache_.count(k) || std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == k; })) continue;
        // Another size of it is at hand: that one is drawn while this one is made aside.
        if (aside_ && (ahead || nearest(k))) {
            queueAside(k, *w.sprite);
            continue;
        }
        jobs.push_back({k, w.sprite, w.flipX, w.flipY});
    }
    if (jobs.empty() || (jobs.size() < 2 && !ahead)) return;  // one picture for now: rasterised where it is drawn
    // hardware_concurrency may answer 0, hence the floor of one. The cap is eight threads and no
    // more than there are jobs: 3 jobs on 16 cores use 3 threads, two started here and the calling
    // one.
    const unsigned threads = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), std::min<unsigned>(8, unsigned(jobs.size())));
    std::atomic<size_t> next{0};
    // Each index from the shared counter goes to one thread, and the job list does not grow
    // meanwhile, so the surfaces can be written without a lock.
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            Job& j = jobs[i];
            j.surface = rasteriseSurface(*j.sprite, j.key.w, j.key.h, j.flipX, j.flipY);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // Textures are made here, on the thread that owns the renderer, in the order asked.
    for (Job& j : jobs) remember(j.key, adoptRasterised(j.surface));
    giveBackFreedMemory();
}

// A hit may be a remembered failure, so callers must expect null; the picture is not tried again
// while that entry stays cached. With `nearestMeanwhile`, a miss draws another cached size until
// the background thread delivers the exact one.
TexturePtr Renderer::spriteTexture(const Sprite& sprite, int w, int h, bool flipX, bool flipY, bool nearestMeanwhile) {
    if (!sprite || w <= 0 || h <= 0) return nullptr;
    Key k = keyOf(*sprite.asset, w, h, flipX, flipY);
    auto it = cache_.find(k);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        it->second.drawn = true;
        return it->second.tex;
    }
    if (nearestMeanwhile && aside_)
        if (Entry* n = nearest(k)) {
            queueAside(k, *sprite.asset);
            // Marked as used, so that trimming does not take the borrowed size while it is still
            // on screen.
            n->lastUsed = frame_;
            n->drawn = true;
            return n->tex;
        }
    remember(k, rasterise(*sprite.asset, w, h, flipX, flipY));
    // The entry exists even when rasterising failed, since remember stores the null texture too.
    Entry& e = cache_.find(k)->second;
    e.drawn = true;
    return e.tex;
}

// Looks only at what is cached and queues nothing. If the exact size is remembered as failed the
// answer is null, not another size.
TexturePtr Renderer::nearestCached(const SpriteAsset& a, int w, int h, bool flipX, bool flipY, float maxRatio) {
    if (w <= 0 || h <= 0) return nullptr;
    Key k = keyOf(a, w, h, flipX, flipY);
    Entry* n = nullptr;
    if (auto it = cache_.find(k); it != cache_.end()) n = &it->second;
    else n = nearest(k);
    if (!n || !n->tex) return nullptr;
    const float rw = float(n->tex->width()) / float(k.w), rh = float(n->tex->height()) / float(k.h);
    // Each side is tested both ways, too large and too small. With a maxRatio of 2 and 100 pixels
    // wanted, textures from 50 to 200 pixels pass.
    if (std::max(rw, 1 / rw) > maxRatio || std::max(rh, 1 / rh) > maxRatio) return nullptr;
    n->lastUsed = frame_;
    n->drawn = true;
    return n->tex;
}

// An exception while loading is logged and becomes null, the same answer a failed rasterisation
// gives, so callers have one case to handle.
TexturePtr Renderer::svgTexture(const std::string& relativePath, int w, int h) {
    try {
        return spriteTexture(Sprite::load(assets_, relativePath), w, h);
    } catch (const std::exception& ex) {
        log::error(std::string("render: ") + ex.what());
        return nullptr;
    }
}

// The surface stays the caller's; a converted copy is freed here. Opacity is measured now, while
// the pixels are at hand, because applyTint uses it to choose between copying and blending.
TexturePtr Renderer::textureFromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = nullptr;
    bool opaque = false;
    if (software_) {
        // Streaming, so that its pixels can be read back when a tint is baked in.
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
            if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
            if (t && SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch) != 0) {
                SDL_DestroyTexture(t);
                t = nullptr;
            }
            if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
            opaque = surfaceOpaque(argb);
            if (argb != surface) SDL_FreeSurface(argb);
        }
    } else {
        t = SDL_CreateTextureFromSurface(r_, surface);
        opaque = surfaceOpaque(surface);
    }
    if (!t) {
        log::error(std::string("render: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<Texture>(t, surface->w, surface->h, alive_, opaque);
}

// Reads the source's pixels back through a lock, which relies on the software renderer exposing a
// streaming texture's own memory; draw calls this for that renderer only. Null means no copy could
// be made, and draw then falls back to modulation.
TexturePtr Renderer::tinted(const Texture& tex, uint32_t rgba) {
    TintKey k{tex.id(), rgba};
    auto it = tinted_.find(k);
    if (it != tinted_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex;
    }
    const int w = tex.width(), h = tex.height();
    void* srcPx = nullptr;
    int srcPitch = 0;
    if (SDL_LockTexture(tex.sdl(), nullptr, &srcPx, &srcPitch) != 0) return nullptr;
    TexturePtr out;
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* dstPx = nullptr;
    int dstPitch = 0;
    if (t && SDL_LockTexture(t, nullptr, &dstPx, &dstPitch) == 0) {
        multiplyPixels(static_cast<const uint8_t*>(srcPx), srcPitch, static_cast<uint8_t*>(dstPx), dstPitch, w, h, rgba);
        SDL_UnlockTexture(t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        // The copy is opaque only if the source is and the tint's alpha is full; then it too can
        // be copied without blending.
        out = std::make_shared<Texture>(t, w, h, alive_, tex.opaque() && (rgba & 0xff) == 0xff);
    } else if (t) {
        SDL_DestroyTexture(t);
    }
    // The source is released whether or not the copy succeeded, because it has to be drawable
    // again straight away.
    SDL_UnlockTexture(tex.sdl());
    if (!out) return nullptr;
    Entry e;
    e.tex = out;
    e.lastUsed = frame_;
    e.bytes = size_t(w) * size_t(h) * 4;
    cacheBytes_ += e.bytes;
    tinted_.emplace(k, std::move(e));
    return out;
}

// Trimming the heap is itself costly, so it is done only when cached bytes were actually released.
void Renderer::trimCache(size_t budget) {
    const size_t before = cacheBytes_;
    trimEntries(budget);
    if (cacheBytes_ < before) giveBackFreedMemory();
}

void Renderer::trimEntries(size_t budget) {
    // A baked tint goes a second after its last use.
    constexpr uint64_t kTintKeepFrames = 60;
    // This runs whatever the budget. A tint last used in frame 100 is kept through frame 160 and
    // dropped in 161.
    std::erase_if(tinted_, [&](const auto& kv) {
        if (kv.second.lastUsed + kTintKeepFrames >= frame_) return false;
        cacheBytes_ -= kv.second.bytes;
        return true;
    });
    std::erase_if(tintSeen_, [&](const auto& kv) { return kv.second.last + kTintKeepFrames < frame_; });
    if (cacheBytes_ <= budget) return;
    // Least recently used first; pictures rasterised ahead and not drawn yet
    // only after all the others, or warming would be undone before the
    // player gets there.
    struct Old {
        bool ahead;
        uint64_t used;
        Key key;
    };
    std::vector<Old> old;
    // Pictures used in this frame or the one before are not candidates, so the cache can stay over
    // budget when what is on screen needs more.
    for (auto& [k, e] : cache_)
        if (e.lastUsed + 1 < frame_) old.push_back({!e.drawn, e.lastUsed, k});
    // Drawn pictures sort before undrawn ones, then the longest unused come first; the sprite's id
    // breaks ties.
    std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) {
        if (a.ahead != b.ahead) return b.ahead;
        if (a.used != b.used) return a.used < b.used;
        return a.key.sprite < b.key.sprite;
    });
    for (const Old& o : old) {
        const Key& k = o.key;
        if (cacheBytes_ <= budget) break;
        auto it = cache_.find(k);
        cacheBytes_ -= it->second.bytes;
        cache_.erase(it);
        // sizes_ must list the same keys as cache_, so the key leaves both, and a picture with no
        // sizes left loses its list.
        auto list = sizes_.find(pictureOf(k));
        std::erase(list->second, k);
        if (list->second.empty()) sizes_.erase(list);
    }
}

// `src` is the part of the picture to draw, or null for the whole. A negative width or height
// mirrors the picture. The angle is in degrees, clockwise on screen, about `pivot`, given as a
// fraction of the rectangle.
void Renderer::draw(const Texture& tex, const RectF& dst, Color tint, const RectI* src, float angle, Vec2 pivot,
                    bool flipX, bool flipY) {
    if (dst.w == 0 || dst.h == 0 || tint.a <= 0) return;
    // On the CPU a modulated blend costs several times a plain one: a tint
    // that holds (the HUD's buttons at 0.8) is baked into a copy of the
    // picture. One that changes every frame (a fade) is not: a copy a frame
    // would cost as much as the blend, and memory besides.
    if (const uint32_t rgba = packed(tint); software_ && rgba != 0xffffffffu) {
        // By picture and tint, so one picture drawn at two tints (a button
        // and its pressed copy) has both baked.
        auto [seen, first] = tintSeen_.try_emplace(TintKey{tex.id(), rgba});
        // `since` is the frame the current unbroken run began. A tint first drawn in frame 10 is
        // modulated there and baked from frame 11 on. If it skips a frame the run starts again,
        // and several draws within one frame do not count as holding.
        if (first || seen->second.last + 1 < frame_) seen->second.since = frame_;
        seen->second.last = frame_;
        if (seen->second.since < frame_)
            if (TexturePtr baked = tinted(tex, rgba)) return draw(*baked, dst, Color{}, src, angle, pivot, flipX, flipY);
    }
    applyTint(tex, tint);
    SDL_Rect s;
    if (src) s = {src->x, src->y, src->w, src->h};
    // Upright, unmirrored pictures land on whole pixels; the others keep their fractional position
    // in the call at the end.
    if (angle == 0 && !flipX && !flipY && dst.w > 0 && dst.h > 0) {
        SDL_Rect d = snap(dst);
        // Drawn at its own size (text): keep that size wherever it lands, a copy rather than a stretch.
        const int sw = src ? src->w : tex.width(), sh = src ? src->h : tex.height();
        // For example, a picture 20 wide at x = -0.5 has edges that round to -1 and 20, which is
        // 21 pixels; this sets it back to 20.
        if (std::fabs(dst.w - float(sw)) < 1e-3f) d.w = sw;
        if (std::fabs(dst.h - float(sh)) < 1e-3f) d.h = sh;
        SDL_RenderCopy(r_, tex.sdl(), src ? &s : nullptr, &d);
        return;
    }
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    // SDL gets a positive size and a flip instead: x 100 with width -40 becomes x 60, width 40,
    // mirrored. The pivot is then measured from the new left edge.
    if (d.w < 0) {
        d.x += d.w;
        d.w = -d.w;
        flipX = !flipX;
    }
    if (d.h < 0) {
        d.y += d.h;
        d.h = -d.h;
        flipY = !flipY;
    }
    SDL_FPoint c{d.w * pivot.x, d.h * pivot.y};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(r_, tex.sdl(), src ? &s : nullptr, &d, angle, &c, SDL_RendererFlip(flip));
}

// Shows part of a picture, as for a progress bar or a cooldown dial. The straight fills cut the
// target and the source by the same share, so the picture is uncovered and not squeezed.
void Renderer::drawFilled(const Texture& tex, const RectF& dst, Color tint, const Fill& fill) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0 || tint.a <= 0) return;
    if (amount >= 1) {
        draw(tex, dst, tint);
        return;
    }
    if (fill.method != FillMethod::Radial360) {
        RectF d = dst;
        RectI s{0, 0, tex.width(), tex.height()};
        if (fill.method == FillMethod::Horizontal) {
            d.w = dst.w * amount;
            // At least one source column is kept, so a very small amount still has something to
            // draw. A picture 100 wide at 0.25 shows 25 columns.
            s.w = std::max(1, int(std::lround(tex.width() * amount)));
            if (fill.origin == 1) {  // from the right
                d.x = dst.x + dst.w - d.w;
                s.x = tex.width() - s.w;
            }
        } else {
            d.h = dst.h * amount;
            s.h = std::max(1, int(std::lround(tex.height() * amount)));
            if (fill.origin == 0) {  // from the bottom
                d.y = dst.y + dst.h - d.h;
                s.y = tex.height() - s.h;
            }
        }
        draw(tex, d, tint, &s);
        return;
    }
    // Radial: a fan from the centre through the swept part of the rectangle's
    // outline; corners inside the sweep keep the edges straight.
    const float hw = dst.w / 2, hh = dst.h / 2;
    const float cx = dst.x + hw, cy = dst.y + hh;
    static constexpr float kStart[4] = {90, 0, 270, 180};  // bottom, right, top, left (y down)
    const float start = kStart[std::clamp(fill.origin, 0, 3)];
    // With y pointing down, growing angles turn clockwise on screen. Origin 0 at amount 0.25
    // sweeps clockwise from 90 to 180 degrees, from the bottom to the left.
    const float sweep = amount * 360.0f * (fill.clockwise ? 1.0f : -1.0f);
    std::vector<float> angles{start, start + sweep};
    const float cornerAngles[4] = {std::atan2(hh, hw) * kRad2Deg, std::atan2(hh, -hw) * kRad2Deg,
                                   std::atan2(-hh, -hw) * kRad2Deg, std::atan2(-hh, hw) * kRad2Deg};
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    // Each corner is tried at several whole turns because the sweep can leave the range of atan2.
    // Clockwise from the top, a full sweep runs from 270 to 630, and a square's top-left corner at
    // -135 falls inside it as 585. The strict comparison keeps a corner at either end from being
    // added twice.
    for (float a : cornerAngles)
        for (int k = -2; k <= 2; ++k) {
            float v = a + 360.0f * float(k);
            if (v > lo && v < hi) angles.push_back(v);
        }
    std::sort(angles.begin(), angles.end());
    if (!fill.clockwise) std::reverse(angles.begin(), angles.end());
    SDL_Color col{channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
    auto vertex = [&](float px, float py) {
        SDL_Vertex v;
        v.position = {px, py};
        v.color = col;
        // Texture coordinates follow the position in the full rectangle, so the picture stays
        // still while the sweep moves.
        v.tex_coord = {(px - dst.x) / dst.w, (py - dst.y) / dst.h};
        return v;
    };
    std::vector<SDL_Vertex> verts{vertex(cx, cy)};
    for (float a : angles) {
        float c = std::cos(a * kDeg2Rad), s = std::sin(a * kDeg2Rad);
        // The distance from the centre to the outline along this ray: the nearer of the vertical
        // and horizontal sides, with 1e30 for a side the ray runs parallel to. In a 100x50
        // rectangle it is 50 at 0 degrees and 25 at 90.
        float t = std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f, std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f);
        verts.push_back(vertex(cx + c * t, cy + s * t));
    }
    std::vector<int> idx;
    // Triangles share the centre, vertex 0. A quarter sweep of a square has three outline points,
    // its corner among them, and so two triangles.
    for (size_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
    // An earlier draw may have left its tint on the texture; it is cleared so that the vertex
    // colours alone apply.
    SDL_SetTextureColorMod(tex.sdl(), 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.sdl(), 255);
    SDL_SetTextureBlendMode(tex.sdl(), SDL_BLENDMODE_BLEND);  // the vertex colours carry the alpha
    SDL_RenderGeometry(r_, tex.sdl(), verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

void Renderer::fillRect(const RectF& dst, Color c) {
    SDL_SetRenderDrawColor(r_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_Rect d = snap(dst);
    SDL_RenderFillRect(r_, &d);
}

void Renderer::drawRect(const RectF& dst, Color c) {
    SDL_SetRenderDrawColor(r_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_Rect d = snap(dst);
    SDL_RenderDrawRect(r_, &d);
}

// A nested clip can only shrink the one around it: x 80, width 50 inside 0 to 100 leaves a width
// of 20. Rectangles that do not meet give size 0, which stays empty for clips nested deeper.
void Renderer::pushClip(const RectI& rect) {
    RectI r = rect;
    if (!clips_.empty()) {
        const RectI& p = clips_.back();
        int x0 = std::max(r.x, p.x), y0 = std::max(r.y, p.y);
        int x1 = std::min(r.x + r.w, p.x + p.w), y1 = std::min(r.y + r.h, p.y + p.h);
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(r);
    applyClip();
}

// Popping an empty stack is allowed and leaves drawing unclipped.
void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    const RectI& c = clips_.back();
    // SDL reads an empty rectangle as "no clipping"; keep nothing visible instead.
    SDL_Rect r = c.w > 0 && c.h > 0 ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(r_, &r);
}

// Lower orders are drawn first, so higher ones end up on top. The sort is stable, which keeps
// overlays of equal order in the sequence they were added. The id returned is what removeOverlay
// takes.
int Renderer::addOverlay(int order, Overlay draw) {
    int id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(draw)});
    std::stable_sort(overlays_.begin(), overlays_.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return id;
}

void Renderer::removeOverlay(int id) {
    std::erase_if(overlays_, [id](auto& o) { return o.id == id; });
}

// The counter moves before the finished pictures are collected, so they are stamped with the new
// frame. Clips left over from the last frame are dropped before clearing.
void Renderer::beginFrame(Color clear) {
    ++frame_;
    collectAside();
    clips_.clear();
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, channel(clear.r), channel(clear.g), channel(clear.b), 255);
    SDL_RenderClear(r_);
}

void Renderer::drawOverlays() {
    // An overlay may add or remove overlays while drawing; walk a copy.
    auto list = overlays_;
    // Because of the copy, an overlay removed during the pass is still drawn this once, so what it
    // uses must still exist, and one added appears at the next pass.
    for (auto& o : list) {
        o.draw(*this);
        // A clip the overlay left pushed must not cut off the next one.
        if (!clips_.empty()) {
            clips_.clear();
            applyClip();
        }
    }
}

// Returns ARGB pixels row by row without padding, at the size last stored by updateOutputSize. An
// empty result means a zero-sized output or a failed read.
std::vector<uint32_t> Renderer::readPixels() {
    std::vector<uint32_t> px(size_t(width_) * size_t(height_));
    if (px.empty()) return px;
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), width_ * 4) != 0) {
        log::error(std::string("render: cannot read the frame: ") + SDL_GetError());
        px.clear();
    }
    return px;
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) {
    auto px = readPixels();
    if (px.empty()) return false;
    for (auto& p : px) p |= 0xff000000u;  // the frame is opaque
    // This surface borrows px's memory without copying it, so px must outlive it. Converting to
    // RGB24 then drops the alpha channel from the file.
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), width_, height_, 32, width_ * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* rgb = argb ? SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    bool ok = false;
    if (rgb) {
        std::error_code ec;
        // A failure to create the folder is not reported here; it shows as a failed save just
        // below.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        ok = IMG_SavePNG(rgb, file.string().c_str()) == 0;
    }
    if (!ok) log::error("render: cannot write the screenshot " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(argb);
    return ok;
}

}  // namespace eng
