#pragma once

namespace dw {

// True when any argument asks for the usage (--help or -h). Asked for, the usage is the
// answer: a tool prints it on standard output and succeeds, whatever else the line holds.
bool asksForHelp(int argc, char** argv);

}  // namespace dw
