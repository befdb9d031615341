// render-icon: rasterises an SVG picture into square PNGs, through SDL2_image
// as the game draws its art, for the desktop icon theme.
//   render-icon IN.svg OUTDIR SIZE...   writes OUTDIR/SIZExSIZE.png for each SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: render-icon IN.svg OUTDIR SIZE...\n");
        return 2;
    }
    int rc = 0;
    for (int i = 3; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "render-icon: bad size %s\n", argv[i]);
            return 2;
        }
        SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s) {
            std::fprintf(stderr, "render-icon: %s does not load: %s\n", argv[1], IMG_GetError());
            return 1;
        }
        std::string out = std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
        if (IMG_SavePNG(s, out.c_str()) != 0) {
            std::fprintf(stderr, "render-icon: cannot write %s: %s\n", out.c_str(), IMG_GetError());
            rc = 1;
        }
        SDL_FreeSurface(s);
    }
    return rc;
}
