// SPDX-License-Identifier: GPL-3.0-or-later
/* Draws SVG files with SDL2_image, the rasteriser the game itself uses, into PNG files,
 * so that contact sheets show exactly what a player sees.
 *   render_sdl WIDTH HEIGHT in.svg out.png [in.svg out.png ...]
 * Each picture is fitted into WIDTH x HEIGHT keeping its proportions. */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    if (argc < 5 || (argc - 3) % 2 != 0) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT in.svg out.png [in.svg out.png ...]\n", argv[0]);
        return 2;
    }
    int width = atoi(argv[1]), height = atoi(argv[2]), failed = 0;
    for (int i = 3; i + 1 < argc; i += 2) {
        SDL_RWops *source = SDL_RWFromFile(argv[i], "rb");
        if (source == NULL) {
            fprintf(stderr, "%s: %s\n", argv[i], SDL_GetError());
            failed = 1;
            continue;
        }
        SDL_Surface *surface = IMG_LoadSizedSVG_RW(source, width, height);
        SDL_RWclose(source);
        if (surface == NULL || surface->w == 0 || surface->h == 0) {
            fprintf(stderr, "%s: %s\n", argv[i], IMG_GetError());
            failed = 1;
            continue;
        }
        if (IMG_SavePNG(surface, argv[i + 1]) != 0) {
            fprintf(stderr, "%s: %s\n", argv[i + 1], IMG_GetError());
            failed = 1;
        }
        SDL_FreeSurface(surface);
    }
    return failed;
}
