#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the browser build in one run of headless Chromium on a fresh
profile and prints the figures, then checks them against the goals:
  - transfer size of everything the page loads, gzip-compressed: <= 3.5 MB
  - the first drawn menu after the navigation began:                <= 2.5 s
  - frames run or drawn while nothing moves (3 s on the menu):      0,
    and the page's main thread busy for at most 50 ms of those 3 s

    tools/web/measure.py --site build/web/site [--runs N]

With --runs N the page is loaded N times (a fresh profile each) and the
median first-draw time is judged. Exits 1 when a goal is missed."""

import argparse
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from webdriver import Browser, PageServer, wait_until  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
# The first load costs 3.27 MB today; this keeps it from growing much while
# content is added. The aim is 3.0 MB (the collections not on the first screen
# fetched later).
MAX_TRANSFER = 3_500_000
MAX_FIRST_DRAW_MS = 2500
MAX_IDLE_BUSY_MS = 50
IDLE_SECONDS = 3.0

LOADED = """
var entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
return entries.map(function (e) { return [e.name, e.transferSize, e.encodedBodySize, e.decodedBodySize]; });
"""


def one_run(server):
    browser = Browser()
    try:
        browser.device(360, 780, 3)
        browser.open(server.address)
        drawn = wait_until("the first drawn frame", lambda: browser.run("return window.Module && Module.storyStarsFirstDrawn;"),
                           timeout=60)
        # Wait for the menu to settle before judging idleness.
        last = [-1, time.monotonic()]

        def settled():
            draws = browser.run("return Module.storyStars.draws();")
            if draws != last[0]:
                last[0], last[1] = draws, time.monotonic()
            return time.monotonic() - last[1] > 1.0

        wait_until("the menu to settle", settled, timeout=30)
        loaded = browser.run(LOADED)
        browser.cdp("Performance.enable")
        before = browser.run("return [Module.storyStars.frames(), Module.storyStars.draws()];")
        busy_before = {m["name"]: m["value"] for m in browser.cdp("Performance.getMetrics")["metrics"]}
        time.sleep(IDLE_SECONDS)
        busy_after = {m["name"]: m["value"] for m in browser.cdp("Performance.getMetrics")["metrics"]}
        after = browser.run("return [Module.storyStars.frames(), Module.storyStars.draws()];")
        busy_ms = (busy_after["TaskDuration"] - busy_before["TaskDuration"]) * 1000.0
        return drawn, loaded, after[0] - before[0], after[1] - before[1], busy_ms
    finally:
        browser.quit()
        browser.remove_profile()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", type=Path, default=ROOT / "build/web/site")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--no-time-goal", action="store_true",
                        help="print the first-draw time without judging it (a shared or slow machine, as in CI)")
    args = parser.parse_args()
    server = PageServer(args.site)
    try:
        runs = [one_run(server) for _ in range(max(1, args.runs))]
    finally:
        server.stop()

    _, loaded, frames, draws, busy_ms = runs[0]
    # The gzip body as served (encodedBodySize), not transferSize: a browser that
    # finds a file in some cache reports only the headers of its revalidation.
    transfer = sum(max(entry[1], entry[2]) for entry in loaded)
    print("Loaded by the page (bytes over the network; gzip body; uncompressed):")
    for name, sent, encoded, decoded in sorted(loaded, key=lambda e: -e[2]):
        print(f"  {sent:>10,} {encoded:>10,} {decoded:>11,}  {name.rsplit('/', 1)[-1] or name}")
    first = [run[0] for run in runs]
    median = statistics.median(first)
    print(f"transfer size:     {transfer / 1e6:.2f} MB (goal <= {MAX_TRANSFER / 1e6:.1f} MB)")
    print(f"first drawn menu:  {median:.0f} ms after navigation, median of {len(first)} "
          f"({', '.join(f'{t:.0f}' for t in first)}) (goal <= {MAX_FIRST_DRAW_MS} ms)")
    print(f"while idle {IDLE_SECONDS:.0f} s:     {frames} frames run, {draws} drawn, {busy_ms:.1f} ms of main-thread tasks "
          f"(goal: 0 run, 0 drawn, <= {MAX_IDLE_BUSY_MS} ms)")
    in_time = args.no_time_goal or median <= MAX_FIRST_DRAW_MS
    ok = transfer <= MAX_TRANSFER and in_time and draws == 0 and frames == 0 and busy_ms <= MAX_IDLE_BUSY_MS
    print("all goals met" if ok else "GOAL MISSED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
