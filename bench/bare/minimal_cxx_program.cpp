// The least a C++ program can be: linked with the C++ run-time as the
// program is (linked in), started and ended. What the C++ run-time alone
// adds to a start-up (process_bench).
#include <string>

int main(int argc, char** argv) { return std::string(argc > 0 ? argv[0] : "").empty() ? 1 : 0; }
