#!/usr/bin/env python3
"""Times the real command: whole-process `qbhost apply` at the default
settings on a 3000 x 2000 RGB image (the speed goal: at least 3 Mpx/s) and
on a 6000 x 4000 one (24 Mpx, for the peak memory). Prints the best wall
time of a few runs, megapixels a second, peak resident memory and the size
of the PNG written.

Usage: bench/qbhost_apply.py [QBHOST] [--runs N]
  QBHOST defaults to build/native/qbhost. The input images are drawn once
  with ImageMagick (plasma, fixed seed) into build/bench/.
"""
import argparse
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES = [(3000, 2000), (6000, 4000)]
GOAL_MPX_PER_S = 3.0


def input_image(folder, width, height):
    path = os.path.join(folder, f"plasma-{width}x{height}.png")
    if not os.path.exists(path):
        subprocess.run(["convert", "-seed", "7", "-size", f"{width}x{height}", "plasma:fractal", "-depth", "8",
                        "-type", "TrueColor", path], check=True)
    return path


def run_once(qbhost, source, target):
    """Wall seconds and peak resident KiB of one child process."""
    start = time.monotonic()
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 2)
        os.execv(qbhost, [qbhost, "apply", source, target])
    _, status, usage = os.wait4(pid, 0)
    seconds = time.monotonic() - start
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        sys.exit(f"bench: {qbhost} apply {source} failed")
    return seconds, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("qbhost", nargs="?", default=os.path.join(ROOT, "build", "native", "qbhost"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    folder = os.path.join(ROOT, "build", "bench")
    os.makedirs(folder, exist_ok=True)
    for width, height in SIZES:
        source = input_image(folder, width, height)
        target = os.path.join(folder, f"out-{width}x{height}.png")
        runs = [run_once(args.qbhost, source, target) for _ in range(args.runs)]
        seconds = min(s for s, _ in runs)
        peak = max(m for _, m in runs)
        mpx = width * height / 1e6
        print(f"qbhost apply {width} x {height} RGB: {seconds:.2f} s best of {args.runs}, {mpx / seconds:.2f} Mpx/s, "
              f"peak {peak / 1024:.0f} MiB ({peak * 1024 / (width * height):.1f} bytes a pixel), "
              f"output {os.path.getsize(target)} bytes")
        if (width, height) == SIZES[0]:
            verdict = "met" if mpx / seconds >= GOAL_MPX_PER_S else "missed"
            print(f"goal of {GOAL_MPX_PER_S} Mpx/s whole process: {verdict}")


if __name__ == "__main__":
    main()
