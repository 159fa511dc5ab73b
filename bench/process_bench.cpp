// The program as a whole process against bare programs, each started in
// turns with the other so that both see the same load of the machine:
// - startUp: a headless run of one frame against a minimal C program
//   (bench/bare/minimal_program.c), from the start of the process to its end;
// - cxxFloor: a minimal C++ program (bench/bare/minimal_cxx_program.cpp)
//   against the same C program: what the C++ run-time alone costs;
// - wholeRun: a headless run of 8,850 frames with its frame log against a
//   bare program making only the two block copies and the log's SHA-256 of
//   each frame (bench/bare/two_copies.cpp --hash);
// - wholeRunUnlogged: the same run without a frame log against the bare
//   program's two block copies alone.
// Each case reports the medians of both and their ratio (ours / bare).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Starts the program with its output thrown away, waits for its end; the seconds it took.
double runSeconds(const std::vector<std::string>& args, int expectedExit)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedExit) throw std::runtime_error(args[0] + " ended otherwise");
    return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Contest {
    std::vector<std::string> ours;
    int oursExit;
    std::vector<std::string> bare;
    int rounds;
};

void contest(benchmark::State& state, const Contest& contest, double unit, const char* unitName)
{
    std::vector<double> ours, bare;
    for (auto _ : state) {
        try {
            for (int round = 0; round < contest.rounds; ++round) {
                bare.push_back(runSeconds(contest.bare, 0));
                ours.push_back(runSeconds(contest.ours, contest.oursExit));
            }
        } catch (const std::exception& fault) {
            state.SkipWithError(fault.what());
            return;
        }
        state.SetIterationTime(median(ours));
    }
    state.counters[std::string("ours_") + unitName] = median(ours) * unit;
    state.counters[std::string("bare_") + unitName] = median(bare) * unit;
    state.counters["ratio"] = median(ours) / median(bare);
}

void startUp(benchmark::State& state)
{
    state.SetLabel("start-up of a headless run");
    contest(state, {{VERLUHE_BINARY, "--headless", "--max-frames", "1"}, 3, {VERLUHE_MINIMAL_PROGRAM}, 200}, 1e3, "ms");
}

void cxxFloor(benchmark::State& state)
{
    state.SetLabel("start-up of a minimal C++ program");
    contest(state, {{VERLUHE_MINIMAL_CXX_PROGRAM}, 0, {VERLUHE_MINIMAL_PROGRAM}, 200}, 1e3, "ms");
}

void wholeRun(benchmark::State& state)
{
    state.SetLabel("headless run of 8,850 frames");
    contest(
        state,
        {{VERLUHE_BINARY, "--headless", "--max-frames", "8850", "--frame-log", "/dev/null"}, 3, {VERLUHE_TWO_COPIES, "8850", "--hash"}, 5},
        1, "s");
}

void wholeRunUnlogged(benchmark::State& state)
{
    state.SetLabel("headless run of 8,850 frames without a frame log");
    contest(state, {{VERLUHE_BINARY, "--headless", "--max-frames", "8850"}, 3, {VERLUHE_TWO_COPIES, "8850"}, 21}, 1e3, "ms");
}

}  // namespace

BENCHMARK(startUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(cxxFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(wholeRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(wholeRunUnlogged)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
