// verluhe: reads the command line, then plays one run of the program on a
// fresh PC and returns its exit code.
#include "app/program.h"

int main(int argc, char** argv) { return app::runProgram(argc, argv); }
