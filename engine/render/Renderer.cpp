#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace eng {

Renderer* Renderer::current_ = nullptr;

Texture::~Texture() {
    if (tex_ && alive_ && *alive_) SDL_DestroyTexture(tex_);
}

namespace {
Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// An opaque picture drawn at full alpha is copied, not blended: backdrops
// and ground fill cover most of the screen, and blending them is most of
// the software renderer's frame.
void applyTint(const Texture& tex, Color c) {
    SDL_Texture* t = tex.sdl();
    uint8_t a = channel(c.a);
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, a);
    SDL_SetTextureBlendMode(t, tex.opaque() && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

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

// Edges rounded one by one, so neighbouring rectangles meet without seams.
SDL_Rect snap(const RectF& r) {
    int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    int x1 = int(std::lround(r.x + r.w)), y1 = int(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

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

Renderer::Renderer(SDL_Renderer* r) : r_(r), alive_(std::make_shared<bool>(true)) {
    current_ = this;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    updateOutputSize(1);
}

Renderer::~Renderer() {
    cache_.clear();
    *alive_ = false;
    if (current_ == this) current_ = nullptr;
}

void Renderer::updateOutputSize(float density) {
    SDL_GetRendererOutputSize(r_, &width_, &height_);
    density_ = density > 0 ? density : 1;
}

TexturePtr Renderer::rasterise(const SpriteAsset& a, int w, int h, bool flipX, bool flipY) {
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
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(s, nullptr, scaled, nullptr);
        SDL_FreeSurface(s);
        s = scaled;
    }
    flipPixels(s, flipX, flipY);
    ++rasterisations_;
    auto t = textureFromSurface(s);
    SDL_FreeSurface(s);
    return t;
}

TexturePtr Renderer::spriteTexture(const Sprite& sprite, int w, int h, bool flipX, bool flipY) {
    if (!sprite || w <= 0 || h <= 0) return nullptr;
    // Beyond this a sprite is far bigger than any screen: clamp rather than eat memory.
    w = std::min(w, kLargestPictureSide);
    h = std::min(h, kLargestPictureSide);
    Key k{sprite.asset->id(), w, h, uint8_t((flipX ? 1 : 0) | (flipY ? 2 : 0))};
    auto it = cache_.find(k);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex;
    }
    Entry e;
    e.tex = rasterise(*sprite.asset, w, h, flipX, flipY);
    e.lastUsed = frame_;
    e.bytes = size_t(w) * size_t(h) * 4;
    cacheBytes_ += e.bytes;
    // A failed picture is remembered too, so the error is logged once.
    return cache_.emplace(k, std::move(e)).first->second.tex;
}

TexturePtr Renderer::svgTexture(const std::string& relativePath, int w, int h) {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    try {
        return spriteTexture(Sprite::load(e->assets(), relativePath), w, h);
    } catch (const std::exception& ex) {
        log::error(std::string("render: ") + ex.what());
        return nullptr;
    }
}

TexturePtr Renderer::textureFromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, surface);
    if (!t) {
        log::error(std::string("render: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<Texture>(t, surface->w, surface->h, alive_, surfaceOpaque(surface));
}

void Renderer::trimCache(size_t budget) {
    if (cacheBytes_ <= budget) return;
    std::vector<std::pair<uint64_t, Key>> old;
    for (auto& [k, e] : cache_)
        if (e.lastUsed + 1 < frame_) old.push_back({e.lastUsed, k});
    std::sort(old.begin(), old.end(), [](auto& a, auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second.sprite < b.second.sprite;
    });
    for (auto& [used, k] : old) {
        if (cacheBytes_ <= budget) break;
        auto it = cache_.find(k);
        cacheBytes_ -= it->second.bytes;
        cache_.erase(it);
    }
}

void Renderer::draw(const Texture& tex, const RectF& dst, Color tint, const RectI* src, float angle, Vec2 pivot,
                    bool flipX, bool flipY) {
    if (dst.w == 0 || dst.h == 0 || tint.a <= 0) return;
    applyTint(tex, tint);
    SDL_Rect s;
    if (src) s = {src->x, src->y, src->w, src->h};
    if (angle == 0 && !flipX && !flipY && dst.w > 0 && dst.h > 0) {
        SDL_Rect d = snap(dst);
        SDL_RenderCopy(r_, tex.sdl(), src ? &s : nullptr, &d);
        return;
    }
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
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
    const float sweep = amount * 360.0f * (fill.clockwise ? 1.0f : -1.0f);
    std::vector<float> angles{start, start + sweep};
    const float cornerAngles[4] = {std::atan2(hh, hw) * kRad2Deg, std::atan2(hh, -hw) * kRad2Deg,
                                   std::atan2(-hh, -hw) * kRad2Deg, std::atan2(-hh, hw) * kRad2Deg};
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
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
        v.tex_coord = {(px - dst.x) / dst.w, (py - dst.y) / dst.h};
        return v;
    };
    std::vector<SDL_Vertex> verts{vertex(cx, cy)};
    for (float a : angles) {
        float c = std::cos(a * kDeg2Rad), s = std::sin(a * kDeg2Rad);
        float t = std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f, std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f);
        verts.push_back(vertex(cx + c * t, cy + s * t));
    }
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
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

int Renderer::addOverlay(int order, Overlay draw) {
    int id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(draw)});
    std::stable_sort(overlays_.begin(), overlays_.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return id;
}

void Renderer::removeOverlay(int id) {
    std::erase_if(overlays_, [id](auto& o) { return o.id == id; });
}

void Renderer::beginFrame(Color clear) {
    ++frame_;
    clips_.clear();
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, channel(clear.r), channel(clear.g), channel(clear.b), 255);
    SDL_RenderClear(r_);
}

void Renderer::drawOverlays() {
    // An overlay may add or remove overlays while drawing; walk a copy.
    auto list = overlays_;
    for (auto& o : list) {
        o.draw(*this);
        if (!clips_.empty()) {
            clips_.clear();
            applyClip();
        }
    }
}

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
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), width_, height_, 32, width_ * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* rgb = argb ? SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    bool ok = false;
    if (rgb) {
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        ok = IMG_SavePNG(rgb, file.string().c_str()) == 0;
    }
    if (!ok) log::error("render: cannot write the screenshot " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(argb);
    return ok;
}

}  // namespace eng
