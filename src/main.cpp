// verluhe: reads the command line, then plays one run of the program on a
// fresh PC and returns its exit code.
#include "app/program.h"
#include "os/program_text.h"

int main(int argc, char** argv) { return app::runProgram(os::programArguments(argc, argv)); }
