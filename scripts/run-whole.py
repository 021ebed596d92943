#!/usr/bin/env python3
"""Runs each GoogleTest executable of a build tree whole, in one process, as a developer runs it.

CTest starts each executable once per suite (or shard), so a test that leans on state another
suite left behind, or that leaves state behind for the next, passes there and fails here. Each
executable runs twice: once whole in its own order, once with --gtest_shuffle --gtest_repeat=3
(three orders in one process, the shuffle's seed printed by GoogleTest and kept in the log).
Both runs take the environment and working folder CTest gives the executable.

Usage: scripts/run-whole.py [BUILD_DIR] [-j JOBS] [-R REGEX] [--mode whole|shuffle|both]
Logs go to BUILD_DIR/whole/<executable>.<mode>.log. Exits 1 when any run fails.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time


def executables(build_dir):
    """One entry per GoogleTest executable: its command (the first test's, filter removed), the
    environment and working folder CTest gives it."""
    out = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1"],
                         capture_output=True, text=True, check=True).stdout
    found = {}
    for test in json.loads(out)["tests"]:
        command = test.get("command") or []
        if not any(arg.startswith("--gtest_filter=") for arg in command) and not any(
                os.path.basename(arg).endswith("_tests") for arg in command):
            continue  # fuzz replays and script tests are not GoogleTest programs
        command = [arg for arg in command if not arg.startswith("--gtest_filter=")]
        exe = next(arg for arg in reversed(command) if os.path.isabs(arg) and os.access(arg, os.X_OK))
        if exe in found:
            continue
        env, cwd = {}, build_dir
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                for item in prop["value"]:
                    name, _, value = item.partition("=")
                    if not name.startswith("GTEST_"):
                        env[name] = value
            elif prop["name"] == "WORKING_DIRECTORY":
                cwd = prop["value"]
        found[exe] = (command, env, cwd)
    return found


def run(exe, command, env, cwd, mode, logs, timeout):
    flags = [] if mode == "whole" else ["--gtest_shuffle", "--gtest_repeat=3"]
    log = os.path.join(logs, f"{os.path.basename(exe)}.{mode}.log")
    start = time.monotonic()
    with open(log, "w") as out:
        try:
            rc = subprocess.run(command + flags, cwd=cwd, env={**os.environ, **env}, stdout=out,
                                stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            rc = "timeout"
    return exe, mode, rc, time.monotonic() - start, log


def failed_tests(log):
    with open(log, errors="replace") as f:
        text = f.read()
    names = sorted(set(re.findall(r"^\[  FAILED  \] (\S+\.\S+)", text, re.M)))
    seeds = sorted(set(re.findall(r"Randomizing tests' orders with a seed of (\d+)", text)))
    return names, seeds, text


def main():
    parser = argparse.ArgumentParser()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("build_dir", nargs="?", default=os.path.join(root, "build", "sanitized"))
    parser.add_argument("-j", "--jobs", type=int, default=int(os.environ.get("QW_JOBS", "3")))
    parser.add_argument("-R", "--regex", default="", help="only executables whose name matches")
    parser.add_argument("--mode", choices=["whole", "shuffle", "both"], default="both")
    parser.add_argument("--timeout", type=int, default=3600)
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    logs = os.path.join(build_dir, "whole")
    os.makedirs(logs, exist_ok=True)
    os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    os.environ.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    found = {exe: v for exe, v in executables(build_dir).items()
             if re.search(args.regex, os.path.basename(exe))}
    modes = ["whole", "shuffle"] if args.mode == "both" else [args.mode]
    jobs = [(exe, *found[exe], mode, logs, args.timeout) for exe in sorted(found) for mode in modes]
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for exe, mode, rc, seconds, log in pool.map(lambda job: run(*job), jobs):
            name = os.path.basename(exe)
            if rc == 0:
                print(f"whole: {name} {mode}: passed ({seconds:.0f} s)", flush=True)
                continue
            failures += 1
            names, seeds, text = failed_tests(log)
            print(f"whole: {name} {mode}: FAILED ({rc}, {seconds:.0f} s; log {log})", flush=True)
            if seeds:
                print(f"  shuffle seeds: {' '.join(seeds)} (--gtest_random_seed=N replays one)")
            for line in names[:20] or text.splitlines()[-15:]:
                print(f"  {line}")
    print(f"whole: {len(jobs) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
