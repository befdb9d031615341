#include "engine/render/RenderSystem.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SortingLayers.hpp"

namespace eng {

// --- drawables --------------------------------------------------------------
namespace {
std::vector<Drawable*>& drawables() {
    static std::vector<Drawable*> d;
    return d;
}
uint64_t g_drawableSequence = 0;
}  // namespace

Drawable::Drawable() : sequence_(++g_drawableSequence), index_(drawables().size()) { drawables().push_back(this); }

Drawable::~Drawable() {
    auto& d = drawables();
    d[index_] = d.back();
    d[index_]->index_ = index_;
    d.pop_back();
}

const std::vector<Drawable*>& Drawable::all() { return drawables(); }

Component* Drawable::drawableComponent() {
    // Not in the constructor: the component part may not be built yet there.
    if (!componentKnown_) {
        component_ = dynamic_cast<Component*>(this);
        componentKnown_ = true;
    }
    return component_;
}

WorldRect DrawItem::bounds() const {
    Vec2 p[4] = {origin, origin + axisX, origin + axisY, origin + axisX + axisY};
    WorldRect r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (Vec2 v : p) {
        r.xMin = std::min(r.xMin, v.x);
        r.yMin = std::min(r.yMin, v.y);
        r.xMax = std::max(r.xMax, v.x);
        r.yMax = std::max(r.yMax, v.y);
    }
    return r;
}

// --- the system ---------------------------------------------------------------
namespace {
// Whether the renderer's OpenGL implementation is a CPU rasteriser (Mesa's
// llvmpipe or softpipe, SwiftShader ...). Only OpenGL renderers are asked.
bool rasterisesOnCpu(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string_view(info.name).find("opengl") != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    std::string n(reinterpret_cast<const char*>(name));
    log::info("render: OpenGL renderer " + n);
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (n.find(cpu) != std::string::npos) return true;
    return false;
}
}  // namespace

bool gpuPresent(const std::filesystem::path& devices) {
#if defined(__linux__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(devices / "dri", ec))
        if (e.path().filename().string().starts_with("renderD")) return true;
    return std::filesystem::exists(devices / "nvidia0", ec);
#else
    (void)devices;
    return true;  // no cheap way to tell: the driver is asked instead
#endif
}

namespace {
// The picture cache's budget from data/settings.json ("render": {"textureBudgetMB"}).
size_t budgetFromSettings(Assets& assets) {
    constexpr double kWithoutSettingsMB = 64;
    if (!assets.exists("settings.json")) return size_t(kWithoutSettingsMB * double(1u << 20));
    const auto& s = assets.json("settings.json");
    if (!s.contains("render") || !s["render"].is_object() || !s["render"].contains("textureBudgetMB"))
        return size_t(kWithoutSettingsMB * double(1u << 20));
    const auto& v = s["render"]["textureBudgetMB"];
    if (!v.is_number() || !(v.get<double>() > 0))
        throw LoadError("settings.json", "render.textureBudgetMB", "expected a positive number of megabytes");
    return size_t(v.get<double>() * double(1u << 20));
}
}  // namespace

Renderer* Renderer::of(const Engine& engine) {
    auto* rs = engine.system<RenderSystem>();
    return rs ? rs->rendererIfAny() : nullptr;
}

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    const auto& o = engine.options();
    int w = std::max(16, o.windowWidth), h = std::max(16, o.windowHeight);
    SortingLayers::loadFrom(engine.assets());
    textureBudget_ = budgetFromSettings(engine.assets());
    if (!o.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            videoInitialised_ = true;
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            window_ = SDL_CreateWindow(o.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        }
        if (window_) {
            // An OpenGL driver that rasterises on the CPU (no GPU) costs far more
            // than SDL's own software renderer presenting through shared memory.
            // Without a GPU device that is known before any GL context is made:
            // making one only to ask loads the CPU rasteriser (libLLVM, ~60 MB).
            // SDL_RENDER_DRIVER still chooses the renderer when it is set.
            const bool forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
            SDL_Renderer* r = nullptr;
            if (forced || gpuPresent()) {
                r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
                if (r && !forced && rasterisesOnCpu(r)) {
                    log::info("render: OpenGL runs on the CPU here; drawing with the software renderer");
                    SDL_DestroyRenderer(r);
                    r = nullptr;
                }
            } else {
                log::info("render: no GPU here; drawing with the software renderer");
            }
            if (!r) {
                // Straight into the window's shared-memory surface: SDL would
                // otherwise make a GL context to decide whether to go through a
                // texture instead (SDL_FRAMEBUFFER_ACCELERATION still overrides).
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
            if (r) {
                renderer_ = std::make_unique<Renderer>(r, engine_.assets());
                renderer_->setRasteriseAside(true);
            }
        }
        if (!renderer_) {
            log::error(std::string("render: no window (") + SDL_GetError() + "); drawing off-screen");
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }
    if (!renderer_) {
        // Off-screen: the software renderer on a plain surface needs no display
        // and gives the same pixels on every run.
        target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* r = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
        if (!r) {
            log::error(std::string("render: cannot draw off-screen: ") + SDL_GetError());
            return;
        }
        renderer_ = std::make_unique<Renderer>(r, engine_.assets());
    }
}

RenderSystem::~RenderSystem() {
    if (renderer_) {
        SDL_Renderer* r = renderer_->sdl();
        renderer_.reset();
        SDL_DestroyRenderer(r);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (target_) SDL_FreeSurface(target_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void RenderSystem::sceneStarting(const nlohmann::json&) {
    lastExactScale_ = 0;
    warmed_ = false;
}

void RenderSystem::toggleFullscreen() {
    if (!window_) return;
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Without a window manager nobody gives the window its old size back.
    if (full && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

void RenderSystem::handleEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    bool alt = e.key.keysym.mod & KMOD_ALT;
    if (e.key.keysym.sym == SDLK_F11 || (alt && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)))
        toggleFullscreen();
}

// While the view's scale keeps changing (a zoom steps through whole pixels
// per unit every few frames) pictures are rasterised at sizes a sixteenth of
// an octave apart and stretched a little; once it has held still for a few
// frames they are rasterised at the exact size, so they blit one to one.
float RenderSystem::chooseRasterScale(float exact) {
    constexpr int kSettleFrames = 10;
    const bool first = lastExactScale_ == 0;
    if (first || std::fabs(exact - lastExactScale_) >= 1e-4f * exact) {
        framesAtScale_ = first ? kSettleFrames : 0;
        lastExactScale_ = exact;
    } else if (framesAtScale_ < kSettleFrames) {
        ++framesAtScale_;
    }
    if (framesAtScale_ >= kSettleFrames) return exact;
    return std::exp2(std::round(std::log2(exact) * 16) / 16);
}

bool RenderSystem::place(const Camera& cam, const DrawItem& d, float s, Placed& p) const {
    const float rs = rasterScale_;
    p.worldW = d.axisX.magnitude();
    p.worldH = d.axisY.magnitude();
    if (p.worldW <= 0 || p.worldH <= 0) return false;
    p.fx = d.flipX;
    p.fy = d.flipY;
    Vec2 ax = d.axisX;
    // A mirrored transform (a 180° turn about y, or a negative scale) shows
    // the picture flipped; read it as a flip of x with the axis turned back.
    if (ax.x * d.axisY.y - ax.y * d.axisY.x < 0) {
        p.fx = !p.fx;
        ax = -ax;
    }
    p.angle = std::atan2(ax.y, ax.x) * kRad2Deg;  // counter-clockwise in the world
    if (std::fabs(std::fabs(p.angle) - 180) < 0.01f) {
        p.fx = !p.fx;
        p.fy = !p.fy;
        p.angle = 0;
    }
    // Atlas tiles show a part of the picture: rasterise the whole at the scale the part needs.
    const float du = std::max(1e-4f, d.u1 - d.u0), dv = std::max(1e-4f, d.v1 - d.v0);
    p.part = d.u0 > 0 || d.v0 > 0 || d.u1 < 1 || d.v1 < 1;
    p.upright = std::fabs(p.angle) < 0.01f;
    // Upright pictures land on whole pixels, each edge rounded on its own so
    // neighbours meet without seams. Once the view holds still the picture
    // is rasterised at exactly that pixel size, so it is copied one to one
    // instead of stretched by a pixel.
    if (p.upright) {
        WorldRect b = d.bounds();
        p.px = Renderer::pixelRect(cam.worldToPixel({b.xMin, b.yMax}), cam.worldToPixel({b.xMax, b.yMin}));
        if (p.px.w <= 0 || p.px.h <= 0) return false;
    }
    p.exact = p.upright && rs == s;
    p.crop = false;
    if (!p.exact) {
        p.rw = std::max(1, int(std::lround(p.worldW * rs / du)));
        p.rh = std::max(1, int(std::lround(p.worldH * rs / dv)));
        return true;
    }
    // A picture moving by fractions of a pixel covers one pixel more or less
    // now and then. It is rasterised once at the larger size and its last
    // column or row is left out when it covers one less: a walker would
    // otherwise be rasterised again at every other step. Small atlas tiles
    // (on the grid, so of one size anyway) keep the size they cover.
    constexpr float kTwoSizesArea = 256.0f * 256.0f;
    const float fullW = p.worldW * s / du, fullH = p.worldH * s / dv;
    if (p.part && fullW * fullH <= kTwoSizesArea) {
        p.rw = std::max(1, int(std::lround(float(p.px.w) / du)));
        p.rh = std::max(1, int(std::lround(float(p.px.h) / dv)));
        return true;
    }
    p.crop = true;
    p.rw = std::max({1, int(std::ceil(fullW - 1e-3f)), int(std::lround(float(p.px.w) / du))});
    p.rh = std::max({1, int(std::ceil(fullH - 1e-3f)), int(std::lround(float(p.px.h) / dv))});
    return true;
}

void RenderSystem::drawPlaced(const Camera& cam, const DrawItem& d, const Placed& p, float s, TexturePtr tex) {
    if (!tex) {
        Sprite sprite;
        sprite.asset = std::shared_ptr<const SpriteAsset>(std::shared_ptr<const SpriteAsset>(), d.sprite);  // not owning
        tex = renderer_->spriteTexture(sprite, p.rw, p.rh, p.fx, p.fy, true);
    }
    if (!tex) return;
    RectI src;
    if (p.part) {
        const int tw = tex->width(), th = tex->height();
        int x0 = int(std::lround(d.u0 * float(tw))), x1 = int(std::lround(d.u1 * float(tw)));
        int y0 = int(std::lround(d.v0 * float(th))), y1 = int(std::lround(d.v1 * float(th)));
        // The part as wide as its place on screen, where the picture has room.
        if (p.exact && x0 + p.px.w <= tw) x1 = x0 + p.px.w;
        if (p.exact && y0 + p.px.h <= th) y1 = y0 + p.px.h;
        if (p.fx) std::tie(x0, x1) = std::pair(tw - x1, tw - x0);
        if (p.fy) std::tie(y0, y1) = std::pair(th - y1, th - y0);
        src = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    }
    if (p.crop && !p.part) src = {0, 0, std::min(p.px.w, tex->width()), std::min(p.px.h, tex->height())};
    const RectI* srcp = p.part || p.crop ? &src : nullptr;
    if (p.upright) {
        renderer_->draw(*tex, RectF{float(p.px.x), float(p.px.y), float(p.px.w), float(p.px.h)}, d.color, srcp);
        return;
    }
    Vec2 c = cam.worldToPixel(d.origin + (d.axisX + d.axisY) * 0.5f);
    float w = p.worldW * s, h = p.worldH * s;
    renderer_->draw(*tex, RectF{c.x - w / 2, c.y - h / 2, w, h}, d.color, srcp, -p.angle);
}

void RenderSystem::collect(const Camera& cam, const WorldRect& view, std::vector<DrawItem>& out, bool upcoming) {
    Scene* scene = &engine_.scene();
    index_.update(*scene);
    near_.clear();
    index_.query(view, near_);
    for (Drawable* d : near_) {
        size_t before = out.size();
        if (upcoming) d->collectUpcomingItems(view, out);
        else d->collectDrawItems(view, out);
        for (size_t i = before; i < out.size(); ++i) out[i].sequence = (d->drawableSequence() << 20) + (i - before);
    }
    mapLayers_.collect(*scene, engine_.assets(), cam, view, out);
}

// Once the view of a new scene has settled (after its opening zoom), the
// pictures of what lies around it are rasterised ahead, so scrolling
// through the level finds them cached: side by side now without a window,
// on the worker thread with one.
void RenderSystem::warm(const Camera& cam, const WorldRect& view, float s) {
    warmed_ = true;
    constexpr float kScreensAside = 12, kScreensAbove = 3;
    const float w = view.width(), h = view.height();
    const WorldRect around{view.xMin - kScreensAside * w, view.yMin - kScreensAbove * h, view.xMax + kScreensAside * w,
                           view.yMax + kScreensAbove * h};
    std::vector<DrawItem> items;
    collect(cam, around, items, true);
    wants_.clear();
    Placed p;
    for (const DrawItem& d : items)
        if (d.sprite && d.bounds().overlaps(around) && place(cam, d, s, p)) wants_.push_back({d.sprite, p.rw, p.rh, p.fx, p.fy});
    renderer_->prepare(wants_, true);
}

void RenderSystem::drawWorld(Camera& cam) {
    const float s = cam.pixelsPerUnit();
    rasterScale_ = chooseRasterScale(s);
    WorldRect view = cam.viewBounds();
    const auto t0 = std::chrono::steady_clock::now();
    items_.clear();
    stats_ = {};
    collect(cam, view, items_);
    stats_.asked = near_.size();
    // Drop what the camera cannot see (drawables may hand over more than that).
    auto keep = std::remove_if(items_.begin(), items_.end(),
                               [&](const DrawItem& d) { return !d.sprite || !d.bounds().overlaps(view); });
    stats_.culled = size_t(items_.end() - keep);
    items_.erase(keep, items_.end());
    // Back to front; within one depth, pictures of the same texture together.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z) return a.z > b.z;
        if (a.sprite->id() != b.sprite->id()) return a.sprite->id() < b.sprite->id();
        return a.sequence < b.sequence;
    });
    stats_.listSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    placed_.resize(items_.size());
    stretched_.assign(items_.size(), nullptr);
    wants_.clear();
    // During a zoom a picture cached at a size near enough is stretched
    // rather than rasterised again: a zoom would otherwise rasterise every
    // picture on screen at each step, backdrops of megabytes included.
    constexpr float kZoomStretch = 1.19f;  // a quarter of an octave
    const bool zooming = rasterScale_ != s;
    for (size_t i = 0; i < items_.size(); ++i) {
        Placed& p = placed_[i];
        p.shown = place(cam, items_[i], s, p);
        if (!p.shown) continue;
        if (zooming) stretched_[i] = renderer_->nearestCached(*items_[i].sprite, p.rw, p.rh, p.fx, p.fy, kZoomStretch);
        if (!stretched_[i]) wants_.push_back({items_[i].sprite, p.rw, p.rh, p.fx, p.fy});
    }
    renderer_->prepare(wants_);
    for (size_t i = 0; i < items_.size(); ++i)
        if (placed_[i].shown) drawPlaced(cam, items_[i], placed_[i], s, std::move(stretched_[i]));
    stats_.items = items_.size();
    if (!warmed_ && rasterScale_ == s) warm(cam, view, s);
}

void RenderSystem::updateOutputSize() {
    if (!renderer_) return;
    float density = 1;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer_->sdl(), &pw, &ph);
        if (ww > 0) density = float(pw) / float(ww);
    }
    renderer_->updateOutputSize(density);
}

// A resized window counts from the start of the frame, so that the frame's
// game code (the camera's bounds) already sees the size it is drawn at.
void RenderSystem::beginFrame() { updateOutputSize(); }

void RenderSystem::drawFrame() {
    if (!renderer_) return;
    updateOutputSize();
    Camera* cam = Camera::main(engine_.scene());
    renderer_->beginFrame(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    if (cam) drawWorld(*cam);
    renderer_->drawOverlays();
}

bool RenderSystem::writeScreenshot() {
    screenshotWritten_ = renderer_->saveScreenshot(engine_.options().screenshotFile);
    return screenshotWritten_;
}

void RenderSystem::render() {
    if (!renderer_) return;
    drawFrame();
    const auto& o = engine_.options();
    if (!o.screenshotFile.empty() && o.frames >= 0 && int64_t(engine_.time().frameCount()) == o.frames) writeScreenshot();
    if (window_) SDL_RenderPresent(renderer_->sdl());
    // Over the budget the cache is trimmed at once: a zoom or a pop-in fills
    // it with sizes that are not drawn again.
    if (renderer_->frame() % 60 == 0 || renderer_->cachedBytes() > textureBudget_) renderer_->trimCache(textureBudget_);
}

void RenderSystem::shutdown() {
    if (!renderer_ || engine_.options().screenshotFile.empty() || screenshotWritten_) return;
    // Stopped before the frame count (or without one): the window's back
    // buffer is gone after presenting, so draw the last state once more.
    if (window_) drawFrame();
    writeScreenshot();
}

}  // namespace eng
