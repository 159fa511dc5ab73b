// The least a C++ program can be: linked with the C++ run-time (which every
// C++ program maps and relocates at start-up), started and ended. The floor
// beneath the program's start-up that no choice of its own can lower
// (process_bench).
#include <string>

int main(int argc, char** argv) { return std::string(argc > 0 ? argv[0] : "").empty() ? 1 : 0; }
