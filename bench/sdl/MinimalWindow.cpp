// The smallest SDL program that opens the game's window and shows one frame: the floor the
// game's own cold start is compared with. Prints "first-present-ms <ms since process start>".
#include <SDL.h>

#include <cstdio>

#include "platform/sdl/StartupClock.hpp"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal window: no display: %s\n", SDL_GetError());
        return 1;
    }
    // The same window and renderer choice as the game's.
    SDL_Window* window = SDL_CreateWindow("Dapplewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "minimal window: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "minimal window: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 16, 16, 20, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    double ms = dw::StartupClock::millisecondsSinceStart();
    std::printf("first-present-ms %.2f\n", ms);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
