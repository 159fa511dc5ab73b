#!/usr/bin/env bash
# Measures the screensaver, the window and the program as a process against
# their bare programs (each in the same run as its bare program, several
# times over), the screensaver's monitor's look against its plain picture
# (in one run), the window pinned to one core at 3840 x 2160 with the
# monitor's look (the frames its frame log gains), and the page's monitor's look against its plain picture
# where the page is built (build/web/page), and writes the figures into
# docs/performance.md, with the date, the machine and the commit. With
# --page only the page's section is measured and written again.
# Usage: bench/performance_figures.sh [BUILD_DIR] [REPETITIONS]
#        bench/performance_figures.sh --page [REPETITIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
machine() {
  echo "$(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
}
# The page's section, measured now (nothing where the page is not built).
page_section() {
  [[ -f build/web/page/index.html ]] || return 0
  node bench/page_bench.mjs "$1" >"$work/page.json"
  echo
  python3 bench/page_figures.py "$work/page.json" "$(git rev-parse --short HEAD)" "$(machine)"
}
if [[ "${1:-}" == "--page" ]]; then
  section=$(page_section "${2:-3}")
  # The doc up to the page's section (all of it when it has none), then the section.
  python3 - docs/performance.md "$section" <<'PYTHON'
import sys
path, section = sys.argv[1:3]
text = open(path).read()
start = text.find("\n## The page\n")
kept = text if start < 0 else text[:start]
end = -1 if start < 0 else text.find("\n## ", start + 1)
rest = "" if end < 0 else text[end:]
open(path, "w").write(kept.rstrip("\n") + "\n" + section.rstrip("\n") + "\n" + rest)
PYTHON
  echo "wrote the page's section of docs/performance.md" >&2
  exit 0
fi
build="${1:-build/release}"
repetitions="${2:-3}"

xvfb-run -a -s "-screen 0 3840x2160x24 -noreset" "$build/bench/screensaver_bench" \
  --benchmark_filter='againstBarePut/(1|2)/' --benchmark_repetitions="$repetitions" \
  --benchmark_format=json >"$work/screensaver.json" 2>/dev/null
xvfb-run -a -s "-screen 0 3840x2160x24 -noreset" "$build/bench/screensaver_bench" \
  --benchmark_filter='crtAgainstPlain/2/' --benchmark_repetitions="$repetitions" \
  --benchmark_format=json >"$work/crt.json" 2>/dev/null
xvfb-run -a -s "-screen 0 1920x1440x24 -noreset" "$build/bench/window_bench" \
  --benchmark_filter='atSeventyFramesPerSecond/3/' --benchmark_repetitions="$repetitions" \
  --benchmark_format=json >"$work/window.json" 2>/dev/null
"$build/bench/process_bench" --benchmark_repetitions="$repetitions" --benchmark_format=json >"$work/process.json" 2>/dev/null
for _ in $(seq "$repetitions"); do bench/window_against_screensaver.sh "$build" 1400; done >"$work/surface.txt"
bench/pinned_window.sh "$build" "$repetitions" 7 >"$work/pinned.txt"

commit=$(git rev-parse --short HEAD)
machine="$(machine)"
python3 - "$work/screensaver.json" "$work/window.json" "$commit" "$machine" "$repetitions" "$work/process.json" "$work/surface.txt" \
  "$work/crt.json" "$work/pinned.txt" >docs/performance.md <<'PYTHON'
import json, statistics, sys, datetime

screensaver, window, commit, machine, repetitions, process, surface, crt, pinned = sys.argv[1:10]

def runs(path):
    """The benchmark's runs by case (its label), aggregates left out."""
    cases = {}
    for run in json.load(open(path))["benchmarks"]:
        if run.get("run_type") != "iteration" or "error_occurred" in run and run["error_occurred"]:
            continue
        cases.setdefault(run["label"], []).append(run)
    return cases

def spread(values, digits=2):
    values = sorted(values)
    return f"{statistics.median(values):.{digits}f} ({values[0]:.{digits}f}–{values[-1]:.{digits}f})"

print("# Performance\n")
print(f"Measured {datetime.date.today().isoformat()} at commit {commit} on {machine}, "
      "under Xvfb with Mesa's software GL (llvmpipe). Written by `bench/performance_figures.sh` "
      "from the benchmarks' own output; each figure is the median of "
      f"{repetitions} runs, with the lowest and highest in brackets. Every ratio is taken against the "
      "bare program in the same run, blocks of frames in turns, so that both see the same load of the machine.\n")

print("## The screensaver\n")
print("`bench/screensaver_bench`, `againstBarePut`: the frames of a whole show as a screensaver plays it "
      "(the flicker 15 seconds long), presented at 70 frames a second into a window, against a bare program "
      "that puts the whole unchanging picture with `XShmPutImage` 70 times a second into another window of "
      "the same size. *Made* is the share of the picture's pixels made again per frame; *ours* and *bare* are "
      "CPU per frame of the program (client) and of the X server; *client ratio* compares the program alone, "
      "*ratio* both processes together. Goals at 1920 × 1080: plain ≤ 3 ×, `--crt` ≤ 10 ×.\n")
goals = {"1920x1080, plain": 3, "1920x1080, --crt": 10}
def verdict(label, cases):
    if label not in goals:
        return None
    both = statistics.median(run["ratio"] for run in cases if "ratio" in run)
    alone = statistics.median(run["client_ratio"] for run in cases)
    met = lambda value: "met" if value <= goals[label] else "not met"
    return (f"- {label}: goal ≤ {goals[label]} ×; both processes together {both:.2f} × ({met(both)}), "
            f"the program alone {alone:.2f} × ({met(alone)}).")
print("| case | made % | ours client µs | ours server µs | bare client µs | bare server µs | client ratio | ratio | % of a core at 70 a second |")
print("|---|---|---|---|---|---|---|---|---|")
for label, cases in runs(screensaver).items():
    column = lambda name: [run[name] for run in cases if name in run]
    print(f"| {label} | {spread(column('made_%'), 1)} | {spread(column('client_us'), 0)} | {spread(column('server_us'), 0)} | "
          f"{spread(column('bare_client_us'), 0)} | {spread(column('bare_server_us'), 0)} | {spread(column('client_ratio'))} | "
          f"{spread(column('ratio'))} | {spread(column('cpu_at_70fps_%'), 1)} |")
print()
for label, cases in runs(screensaver).items():
    line = verdict(label, cases)
    if line:
        print(line)

print("\n### The monitor's look against the plain picture\n")
print("`bench/screensaver_bench`, `crtAgainstPlain`: two screensavers in one process, one plain and one with the monitor's "
      "look (`--crt`), presenting the show's frames into two windows of 1920 × 1080 at 70 frames a second, 100 frames each in "
      "turns, ten rounds: the look against its floor, the plain picture, in the same run. CPU per frame of the program and of "
      "the X server, and of one core at 70 frames a second (what a user pays), both processes together. Goal: `--crt` ≤ 1.6 × plain.\n")
print("| case | plain client µs | plain server µs | `--crt` client µs | `--crt` server µs | ratio | plain % of a core | `--crt` % of a core |")
print("|---|---|---|---|---|---|---|---|")
for label, cases in runs(crt).items():
    column = lambda name: [run[name] for run in cases if name in run]
    print(f"| {label} | {spread(column('plain_client_us'), 0)} | {spread(column('plain_server_us'), 0)} | "
          f"{spread(column('crt_client_us'), 0)} | {spread(column('crt_server_us'), 0)} | {spread(column('ratio'))} | "
          f"{spread(column('plain_cpu_at_70fps_%'), 1)} | {spread(column('crt_cpu_at_70fps_%'), 1)} |")
print()
for label, cases in runs(crt).items():
    ratio = statistics.median(run["ratio"] for run in cases)
    print(f"- {label}: goal ≤ 1.6 ×; {ratio:.2f} × ({'met' if ratio <= 1.6 else 'not met'}).")

print("\n## The window\n")
print("`bench/window_bench`, `atSeventyFramesPerSecond`: the window showing the show's own frames at 70 frames "
      "a second against a bare SDL loop that only uploads a 320 × 200 texture and stretches it over a window of "
      "the same size, 300 frames each in turns, three rounds. CPU is the whole process's, the graphics driver's "
      "threads included. Goals fullscreen at 1920 × 1080: ≤ 1.15 ×, `--crt` ≤ 1.35 ×.\n")
print("| case | window CPU % | bare CPU % | ratio | frames late (window / bare) |")
print("|---|---|---|---|---|")
for label, cases in runs(window).items():
    column = lambda name: [run[name] for run in cases if name in run]
    late = ", ".join(f"{int(run['window_late'])} / {int(run['bare_late'])}" for run in cases)
    print(f"| {label} | {spread(column('window_cpu_%'), 0)} | {spread(column('bare_cpu_%'), 0)} | {spread(column('ratio'))} | {late} |")
print()
for label, cases in runs(window).items():
    goal = 1.35 if "--crt" in label else 1.15
    ratio = statistics.median(run["ratio"] for run in cases)
    print(f"- {label}: goal ≤ {goal} ×; {ratio:.2f} × ({'met' if ratio <= goal else 'not met'}).")

print("\n## The window without a GPU against the screensaver\n")
print("`bench/window_against_screensaver.sh`: the window fullscreen at 1920 × 1080 (`--window --fullscreen`, "
      "on an Xvfb without a window manager, Mesa's software GL: the window shows through its own surface) against "
      "the screensaver showing the same picture at the same size (`--root`), each on a fresh server for 1,400 frames "
      "at 70 frames a second; CPU of the program and the X server together, in percent of one core (what a user "
      "pays), start-up included. Goal: the window ≤ 2 × the screensaver.\n")
surface_cases = {}
for line in open(surface):
    *label, window_cpu, saver_cpu, ratio = line.split()
    surface_cases.setdefault(" ".join(label), []).append((float(window_cpu), float(saver_cpu), float(ratio)))
print("| case | window CPU % | screensaver CPU % | ratio |")
print("|---|---|---|---|")
for label, cases in surface_cases.items():
    print(f"| {label} | {spread([c[0] for c in cases], 1)} | {spread([c[1] for c in cases], 1)} | {spread([c[2] for c in cases])} |")
print()
for label, cases in surface_cases.items():
    ratio = statistics.median(c[2] for c in cases)
    print(f"- {label}: goal ≤ 2 ×; {ratio:.2f} × ({'met' if ratio <= 2 else 'not met'}).")

print("\n## A machine that cannot keep up\n")
print("`bench/pinned_window.sh`: the window fullscreen at 3840 × 2160 with the monitor's look (`--window --fullscreen --crt`, "
      "on an Xvfb of its own without a window manager, Mesa's software GL), the program pinned to one core with `taskset`, "
      "its frame log counted over 7 seconds from its first frame. The show keeps its pace and makes every frame; only the "
      "presents that cannot be made in time are skipped. Goal: at least 440 frames in 7 seconds (70 a second would be 490).\n")
gained = [line.split() for line in open(pinned) if line.strip()]
frames_gained = [float(g[0]) for g in gained]
print("| case | frames in 7 seconds | frames a second |")
print("|---|---|---|")
print(f"| 3840x2160, --crt, one core | {spread(frames_gained, 0)} | {spread([float(g[2]) for g in gained])} |")
print()
median = statistics.median(frames_gained)
print(f"- 3840x2160, --crt, one core: goal ≥ 440 frames; {median:.0f} ({'met' if median >= 440 else 'not met'}).")

print("\n## What makes it so\n")
print("Both front-ends make again only what changed: the frame is cut into tiles of 16 × 8 pixels, the changed part "
      "of each tile is found in display memory and the colours (a changed colour marks the pixels that show it), "
      "and each changed part is made again as far as the smooth step and the glow carry it (`src/look/changed_tiles`), "
      "then put with `XShmPutImage` or uploaded with `SDL_UpdateTexture` as rectangles. The screensaver makes again "
      "the changed part of each half tile (8 × 8) on its own, a fraction of what the joined tiles cover; it learns "
      "the window's size from the server's notices, draws the bars only after a resize or an uncovering, and makes "
      "the picture straight into the shared image. A frame's changed parts are packed there, each as an image of its "
      "own (its lines one after another, as wide as the part) and all of them one after another, and each is put "
      "from where it was packed: what a frame changed is written in one stretch of memory, where made in place in "
      "the picture its short lines would touch a page of memory each; that took a sixth off the plain picture's "
      "cost here (the whole picture is made again, in place, after a resize or an uncovering, and where the changes "
      "would not fit). The "
      "columns of a line are blended in vector code: the two pixels of each column gathered, then blended byte by "
      "byte with each column's share (compiled for AVX2 too, and chosen where the processor has it when the module "
      "is loaded; with AVX2, eight columns' pixels picked from one load of eight by permutations instead), and "
      "the picture's lines are fetched two ahead of those written, which are mostly not in the cache. Made again "
      "line by line, only where each line's rows changed, the screensaver would write half the pixels but touch "
      "seven tenths of the cache lines, in thirty times as many pieces: it was tried and was slower. The monitor's look "
      "is lit at 320 columns before its lines are widened; with AVX2 eight pixels at a time, each channel's light fetched "
      "from its line's table by a gather, the glow's share worked out and every sum made in vectors, a part narrower than "
      "eight pixels through masked loads and stores (`src/look/avx2/crt_lines_avx2.cpp`): the making of the look's changed parts "
      "takes a fifth less. What is left of the look's cost against the plain picture's is mostly what its glow reaches: "
      "a changed pixel lights its neighbours, so the look makes again and puts 1.7 times the plain picture's pixels, and "
      "the X server's work grows with them. *Made* above is the share the screensaver makes again. What is left of the "
      "program's own work is mostly writing those pixels: it is several times a bare put's, which writes none; the X "
      "server's, which is most of a bare put's cost, falls to a tenth.")

print("\n## The program as a process\n")
print("`bench/process_bench`: the program started as a process, against bare programs started in turns with it. "
      "*Start-up*: a headless run of one frame (`--headless --max-frames 1`), from starting the process to its end, "
      "against a minimal C program (`bench/bare/minimal_program.c`), 200 of each per run; goal ≤ 2 ×. "
      "*The C++ floor*: a minimal C++ program (`bench/bare/minimal_cxx_program.cpp`), linked with the C++ run-time "
      "as the program is (in, `-static-libstdc++`), against the same C program. "
      "*Whole run*: a headless run of 8,850 frames with its frame log (`--max-frames 8850 --frame-log /dev/null`) "
      "against a bare program doing per frame only the two 64,000-byte block copies and the frame log's SHA-256 of "
      "the picture (`bench/bare/two_copies.cpp --hash`), 5 of each per run; goal ≤ 2.5 ×. *Without a frame log*: "
      "the same run without `--frame-log`, against the bare program's two block copies alone, 21 of each per run, "
      "for reference (the goal is the logged run's). Each run's figures are "
      "the medians of its starts. A headless or terminal run maps no graphics library: the window and the "
      "screensaver are modules loaded only when chosen (the picture's looks with them), the libraries of the "
      "recordings and the frame log's hash are opened when first needed, and the C++ run-time is linked in; the "
      "program reads its command line itself, without a parser library and the C++ streams it set up, and needs "
      "no maths library. What is left of a start-up is mostly the kernel's and the dynamic loader's work, the "
      "first touch of each page the most of it ([internals.md](internals.md#front-end-modules)).\n")
process_goals = {"start-up of a headless run": (2, "ms", 2), "start-up of a minimal C++ program": (None, "ms", 2),
                 "headless run of 8,850 frames": (2.5, "s", 3),
                 "headless run of 8,850 frames without a frame log": (None, "ms", 1)}
print("| case | ours | bare | ratio |")
print("|---|---|---|---|")
for label, cases in runs(process).items():
    goal, unit, digits = process_goals[label]
    column = lambda name: [run[name] for run in cases if name in run]
    print(f"| {label} | {spread(column('ours_' + unit), digits)} {unit} | {spread(column('bare_' + unit), digits)} {unit} | "
          f"{spread(column('ratio'))} |")
print()
for label, cases in runs(process).items():
    goal = process_goals[label][0]
    if goal is None:
        continue
    ratio = statistics.median(run["ratio"] for run in cases)
    print(f"- {label}: goal ≤ {goal} ×; {ratio:.2f} × ({'met' if ratio <= goal else 'not met'}).")
PYTHON
page_section "$repetitions" >>docs/performance.md
echo "wrote docs/performance.md" >&2
