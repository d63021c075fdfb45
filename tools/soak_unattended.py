#!/usr/bin/env python3
"""Soak run: many unattended plays in one data folder, with kill -9 at random moments.

Plays mixed songs, difficulties and accuracies one after another in the same data folder; every fifth run is
killed with SIGKILL at a random moment. After every run the stored state must pass SQLite's integrity check,
and the player's coins, best scores and unlocked songs must never go back; no run may take longer than a
minute. Not part of the test suite (it takes a long time): run it by hand against a built binary.

    tools/soak_unattended.py --binary build-test/bin/tuneway --runs 200
"""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

SONGS = ["NightDrive", "PaperLanterns", "SignalBloom", "NeonRush"]
DIFFICULTIES = ["Easy", "Normal", "Hard"]
ACCURACIES = ["1", "0.95", "0.8", "0.5"]
RUN_LIMIT_SECONDS = 60.0


def stored_state(path):
    """integrity verdict and {key: value} of the stored state (empty before the first run)."""
    if not os.path.exists(path):
        return "ok", {}
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=10)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        db.close()
    return verdict, rows


def kept_values(rows):
    """What may only grow: coins, experience, best scores and unlock marks, by key."""
    kept = {}
    for key, value in rows.items():
        lower = key.lower()
        if not isinstance(value, (int, float)):
            continue
        if any(word in lower for word in ("coin", "currency", "exp", "best", "score", "unlock", "playtime")):
            kept[key] = value
    return kept


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build-test/bin/tuneway")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--data-dir", help="keep the data folder here (default: a temporary one, removed)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    data = args.data_dir or tempfile.mkdtemp(prefix="tuneway_soak_")
    os.makedirs(data, exist_ok=True)
    prefs = os.path.join(data, "prefs.sqlite3")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")

    highest = {}
    failures = []
    reported = 0
    longest = 0.0
    counts = {"played": 0, "killed": 0, "failed": 0}
    for run in range(1, args.runs + 1):
        song, difficulty, accuracy = rng.choice(SONGS), rng.choice(DIFFICULTIES), rng.choice(ACCURACIES)
        kill_at = rng.uniform(0.05, 6.0) if run % 5 == 0 else None
        cmd = [args.binary, "--headless", "--data-dir", data, "--song", song, "--difficulty", difficulty,
               "--accuracy", accuracy, "--seed", str(run)]
        start = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        output = b""
        try:
            output, _ = proc.communicate(timeout=kill_at if kill_at is not None else RUN_LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGKILL)
            output, _ = proc.communicate()
            if kill_at is None:
                failures.append(f"run {run}: still running after {RUN_LIMIT_SECONDS:.0f} s ({' '.join(cmd[1:])})")
        took = time.monotonic() - start
        longest = max(longest, took)
        killed = proc.returncode == -signal.SIGKILL
        what = f"run {run} ({song} {difficulty} accuracy {accuracy}{', kill -9 at %.2f s' % kill_at if kill_at else ''})"
        if killed:
            counts["killed"] += 1
        elif proc.returncode == 0:
            counts["played"] += 1
        else:
            counts["failed"] += 1
            tail = output.decode(errors="replace").strip().splitlines()[-3:]
            failures.append(f"{what}: status {proc.returncode}: " + " | ".join(tail))

        verdict, rows = stored_state(prefs)
        if verdict != "ok":
            failures.append(f"{what}: integrity_check says {verdict}")
        for key, value in kept_values(rows).items():
            if key in highest and value < highest[key]:
                failures.append(f"{what}: {key} went back from {highest[key]} to {value}")
            highest[key] = max(value, highest.get(key, value))
        for key in highest:
            if key not in rows:
                failures.append(f"{what}: {key} is gone")
        print(f"{what}: {'killed' if killed else 'status %d' % proc.returncode} after {took:.1f} s", flush=True)
        for line in failures[reported:]:
            print("  FAIL " + line, flush=True)
        reported = len(failures)

    print(f"\n{args.runs} runs: {counts['played']} played, {counts['killed']} killed, {counts['failed']} failed; "
          f"longest run {longest:.1f} s; {len(highest)} kept values watched")
    for line in failures:
        print("FAIL " + line)
    if not args.data_dir:
        shutil.rmtree(data, ignore_errors=True)
    return 1 if failures or longest > RUN_LIMIT_SECONDS else 0


if __name__ == "__main__":
    sys.exit(main())
