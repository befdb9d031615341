// image-diff BEFORE.png AFTER.png [DIFF.png]
// Compares two pictures of the same size pixel by pixel: prints how many
// pixels differ, by how much at most, and how many differ by more than a
// small tolerance; DIFF.png shows the after picture faded with the pixels
// that differ in red (brighter for larger differences).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

SDL_Surface* load(const char* path) {
    SDL_Surface* raw = IMG_Load(path);
    if (!raw) {
        std::fprintf(stderr, "image-diff: cannot read %s: %s\n", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

uint32_t at(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
}

int channelDiff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: image-diff BEFORE.png AFTER.png [DIFF.png]\n");
        return 2;
    }
    SDL_Surface* a = load(argv[1]);
    SDL_Surface* b = load(argv[2]);
    if (!a || !b) return 2;
    if (a->w != b->w || a->h != b->h) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    constexpr int kTolerance = 8;  // rounding of blends and edges of rasterised curves
    long differ = 0, beyond = 0;
    int worst = 0;
    SDL_Surface* out = argc == 4 ? SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const uint32_t pa = at(a, x, y), pb = at(b, x, y);
            const int d = channelDiff(pa, pb);
            if (d > 0) ++differ;
            if (d > kTolerance) ++beyond;
            worst = std::max(worst, d);
            if (out) {
                uint32_t faded = 0xff000000u;
                for (int shift : {0, 8, 16}) faded |= (((pb >> shift) & 0xff) / 4 + 96) << shift;
                const uint32_t red = 0xff000000u | uint32_t(std::min(255, 128 + d * 4)) << 16;
                static_cast<uint32_t*>(out->pixels)[size_t(y) * size_t(out->pitch / 4) + size_t(x)] = d > 0 ? red : faded;
            }
        }
    const long total = long(a->w) * a->h;
    std::printf("%ld of %ld pixels differ (%.3f %%), %ld by more than %d, at most %d\n", differ, total,
                100.0 * double(differ) / double(total), beyond, kTolerance, worst);
    if (out && IMG_SavePNG(out, argv[3]) != 0) std::fprintf(stderr, "image-diff: cannot write %s\n", argv[3]);
    SDL_FreeSurface(out);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return differ ? 1 : 0;
}
