// A file outside platform/sdl talking to SDL by the path every compiler finds.
#include <SDL2/SDL.h>

int probe() { return SDL_Init(0); }
