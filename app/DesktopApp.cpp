// The game in a window (SDL backend).
#include <iostream>
#include <string>
#include <vector>

int runDesktop(const std::vector<std::string>&) {
    std::cerr << "the window backend is not in this build yet; use --headless --script FILE\n";
    return 2;
}
