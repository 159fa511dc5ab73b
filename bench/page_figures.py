"""The page's section of docs/performance.md, from bench/page_bench.mjs's JSON.
Usage: python3 bench/page_figures.py PAGE_JSON COMMIT MACHINE"""
import datetime
import json
import statistics
import sys

path, commit, machine = sys.argv[1:4]
cases = json.load(open(path))["cases"]
GOAL_CASE, GOAL = "1000x700", 3


def spread(values, digits=2):
    values = sorted(values)
    return f"{statistics.median(values):.{digits}f} ({values[0]:.{digits}f}–{values[-1]:.{digits}f})"


def core(us):
    """A time a frame as the share of a core at 70 frames a second."""
    return us * 70 / 1e4


print("## The page\n")
print(f"Measured {datetime.date.today().isoformat()} at commit {commit} on {machine}. "
      "`bench/page_bench.mjs`: the page in headless Chromium (Debian's, `--disable-gpu`), a page plain and a page "
      "with the monitor's look (`?crt=1`) playing side by side at the default pace in windows of the same size "
      "(at 1 ×), in one run of the browser; each round measures both over the same seconds. *Main thread* is "
      "Chromium's own count of the page's tasks a frame (the program, the canvas's drawing and the hand-over to the "
      "look); the look is drawn in a worker on a canvas it holds (`web/look_worker.js`, an `OffscreenCanvas`), whose "
      "own time a frame is *worker*, and *look frames* the share of the show's frames it drew (a frame that finds "
      "the worker still busy waits, only the newest). *% of a core* is at 70 frames a second. Goal at 1000 × 700: "
      f"the look's main thread ≤ {GOAL} × the plain picture's.\n")
print("| window | canvas | plain main thread µs | look main thread µs | ratio | plain % of a core | look % of a core "
      "| worker µs | worker % of a core | look frames % | frames a second, plain / look |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for case in cases:
    rounds = case["rounds"]
    column = lambda name: [run[name] for run in rounds]
    print(f"| {case['label']} | {rounds[0]['canvas']} | {spread(column('plain_us'), 0)} | {spread(column('crt_us'), 0)} | "
          f"{spread(column('ratio'))} | {spread([core(us) for us in column('plain_us')], 1)} | "
          f"{spread([core(us) for us in column('crt_us')], 1)} | {spread(column('worker_us'), 0)} | "
          f"{spread([core(us) for us in column('worker_us')], 1)} | {spread(column('look_frames_%'), 0)} | "
          f"{spread(column('plain_fps'), 1)} / {spread(column('crt_fps'), 1)} |")
print()
for case in cases:
    if case["label"] != GOAL_CASE:
        continue
    ratio = statistics.median(run["ratio"] for run in case["rounds"])
    print(f"- {case['label']}: goal ≤ {GOAL} ×; {ratio:.2f} × ({'met' if ratio <= GOAL else 'not met'}).")
