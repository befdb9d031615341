// Renders SVG sprites through SDL2_image (the loader the game uses) into one PNG,
// so the art can be checked by eye exactly as the game will rasterise it.
//
// Build: g++ -std=c++20 -O2 preview.cpp -o preview $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
//
//   preview sheet OUT.png [--scale S] [--width W] FILE.svg...
//       contact sheet: every file at its natural size times S, labelled, on a checkerboard
//   preview layout OUT.png LAYOUT.txt [--scale S]
//       composition: first line "W H [#rrggbb]", then one "FILE X Y" per line (pixels at
//       scale 1, top-left corner); shows whether tiles and backdrop pieces meet seamlessly
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens the file twice. The first load passes 0 by 0 to get the natural size, the second
// rasterises at the scaled size, so curves are drawn at the target resolution instead of being
// stretched from a bitmap. A null result means failure; otherwise the caller owns the surface and
// must free it.
SDL_Surface* loadSvg(const std::string& path, float scale) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* natural = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    if (!natural) return nullptr;
    // Adding 0.5 before the cut to int rounds to nearest: 33 at scale 0.5 gives 16.5, then 17. The
    // minimum of 1 matters because the loader takes 0 as a request to choose the size itself.
    int w = std::max(1, int(natural->w * scale + 0.5f));
    int h = std::max(1, int(natural->h * scale + 0.5f));
    SDL_FreeSurface(natural);
    rw = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// The pattern is counted from the corner of r, not of the sheet, so it begins with a light square
// wherever the sprite lies.
void checker(SDL_Surface* dst, SDL_Rect r) {
    const int cell = 8;
    for (int y = r.y; y < r.y + r.h; y += cell)
        for (int x = r.x; x < r.x + r.w; x += cell) {
            bool dark = ((x - r.x) / cell + (y - r.y) / cell) % 2;
            // The last row and column are cut to fit: a width of 20 gives squares of 8, 8 and 4,
            // so nothing spills over a neighbour.
            SDL_Rect c{x, y, std::min(cell, r.x + r.w - x), std::min(cell, r.y + r.h - y)};
            SDL_FillRect(dst, &c, dark ? SDL_MapRGB(dst->format, 200, 200, 210)
                                       : SDL_MapRGB(dst->format, 235, 235, 240));
        }
}

std::string baseName(const std::string& p) {
    auto s = p.find_last_of('/');
    std::string n = s == std::string::npos ? p : p.substr(s + 1);
    if (n.size() > 4 && n.substr(n.size() - 4) == ".svg") n.resize(n.size() - 4);
    return n;
}

// Works in two passes, because the sheet's height is known only after the last sprite is placed.
// The first loads and positions, the second draws and frees. A file that fails is reported and
// skipped, and the rest are still drawn, but the result is then 1.
int sheet(const std::string& out, const std::vector<std::string>& files, float scale, int width) {
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
    struct Item { SDL_Surface* s; std::string name; int x, y; };
    std::vector<Item> items;
    int x = 8, y = 8, rowH = 0, failures = 0;
    // Without the font the sheet is still made: names are left out and no room is kept for them.
    const int label = font ? 16 : 0;
    for (const auto& f : files) {
        SDL_Surface* s = loadSvg(f, scale);
        if (!s) {
            std::fprintf(stderr, "preview: %s does not load: %s\n", f.c_str(), IMG_GetError());
            ++failures;
            continue;
        }
        int cw = std::max(s->w, 90);
        // Wraps when the cell would pass the right margin. With width 200 and cells of 90, the
        // second starts at 110 and 110 + 90 + 8 is over 200, so it moves down. The test x > 8
        // keeps a sprite wider than the sheet on its still empty row.
        if (x + cw + 8 > width && x > 8) {
            x = 8;
            y += rowH + label + 12;
            rowH = 0;
        }
        items.push_back({s, baseName(f), x, y});
        x += cw + 12;
        rowH = std::max(rowH, s->h);
    }
    int height = y + rowH + label + 12;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(dst, nullptr, SDL_MapRGB(dst->format, 255, 255, 255));
    for (auto& it : items) {
        SDL_Rect r{it.x, it.y, it.s->w, it.s->h};
        checker(dst, r);
        // Blending lets the checkerboard show through transparent parts.
        SDL_SetSurfaceBlendMode(it.s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(it.s, nullptr, dst, &r);
        if (font) {
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, it.name.c_str(), SDL_Color{20, 30, 40, 255});
            if (t) {
                SDL_Rect tr{it.x, it.y + it.s->h + 2, t->w, t->h};
                SDL_BlitSurface(t, nullptr, dst, &tr);
                SDL_FreeSurface(t);
            }
        }
        SDL_FreeSurface(it.s);
    }
    IMG_SavePNG(dst, out.c_str());
    SDL_FreeSurface(dst);
    if (font) TTF_CloseFont(font);
    return failures ? 1 : 0;
}

// The first line gives the size, so pieces can be drawn as they are read, in one pass.
int layout(const std::string& out, const std::string& layoutFile, float scale) {
    std::ifstream in(layoutFile);
    int w = 0, h = 0;
    std::string bg;
    std::string line;
    std::getline(in, line);
    std::istringstream head(line);
    head >> w >> h >> bg;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, int(w * scale), int(h * scale), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    unsigned r = 255, g = 255, b = 255;
    // Seven characters are the # and six hex digits: #ff8000 gives 255, 128, 0. With no colour, or
    // one of another length, the background stays white.
    if (bg.size() == 7) std::sscanf(bg.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
    SDL_FillRect(dst, nullptr, SDL_MapRGB(dst->format, Uint8(r), Uint8(g), Uint8(b)));
    int failures = 0;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string file;
        float x, y;
        // Blank or incomplete lines are passed over without counting as failures. A file name ends
        // at its first space.
        if (!(ls >> file >> x >> y)) continue;
        SDL_Surface* s = loadSvg(file, scale);
        if (!s) {
            std::fprintf(stderr, "preview: %s does not load\n", file.c_str());
            ++failures;
            continue;
        }
        // Pieces are blended in file order, so later lines lie over earlier ones.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Rect rr{int(x * scale), int(y * scale), s->w, s->h};
        SDL_BlitSurface(s, nullptr, dst, &rr);
        SDL_FreeSurface(s);
    }
    IMG_SavePNG(dst, out.c_str());
    SDL_FreeSurface(dst);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: preview sheet OUT.png [--scale S] [--width W] FILES...\n"
                             "       preview layout OUT.png LAYOUT.txt [--scale S]\n");
        return 2;
    }
    // No subsystem is started: everything is drawn to surfaces in memory, so no display is needed.
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    std::string mode = argv[1], out = argv[2];
    float scale = 1.0f;
    int width = 2000;
    std::vector<std::string> rest;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        // An option counts only when a value follows it; as the last argument it falls through to
        // the file list.
        if (a == "--scale" && i + 1 < argc) scale = std::stof(argv[++i]);
        else if (a == "--width" && i + 1 < argc) width = std::stoi(argv[++i]);
        else rest.push_back(a);
    }
    // Stays 2 for an unknown mode or a layout without its file, the same code as for a usage
    // error; 1 means that some picture did not load.
    int rc = 2;
    if (mode == "sheet") rc = sheet(out, rest, scale, width);
    else if (mode == "layout" && !rest.empty()) rc = layout(out, rest[0], scale);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}
