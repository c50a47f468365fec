// A game file reaching up into the program.
#include "app/Game.hpp"
