#!/usr/bin/env python3
"""Soak run: many unattended plays in one data folder, with kill -9 at random moments.

Plays mixed songs, difficulties and accuracies one after another in the same data folder; every fifth run is
killed with SIGKILL at a random moment within the span a run takes. After every run the stored state must pass
SQLite's integrity check; the player's coins, best scores, play count and owned items and songs must never go
back; whatever a run printed as paid or scored must be stored (killed or not); a played run must count as a
play; the worn items must be owned ones of their own kind. No run may take longer than a minute. Not part of
the test suite (it takes a long time): run it by hand against a built binary.

    tools/soak_unattended.py --binary build-test/bin/tuneway --runs 200
"""
import argparse
import os
import random
import re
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
# Frame steps of slower and faster machines besides the default one.
STEPS = [None, None, "0.05", "0.033", "0.01"]
RUN_LIMIT_SECONDS = 60.0


def stored_state(path, recover=False):
    """integrity verdict and {key: value} of the stored state (empty before the first run); None when a kill
    left a write half done (a hot journal), which only a writer rolls back: the next run's start, or this
    reader with recover=True."""
    if not os.path.exists(path):
        return "ok", {}
    db = sqlite3.connect(path if recover else f"file:{path}?mode=ro", uri=not recover, timeout=10)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    except sqlite3.OperationalError as e:
        if recover or "readonly" not in str(e):
            raise
        return None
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


# Marks that may only go from false to true: owned items, passed songs, full combos.
KEPT_FLAGS = (".isUnlock", ".passed", ".isFullCombo")
COINS = "__entity.Currency.__single.amount"
PLAYS = "PlayGameTime"
# The worn set's places and the item kind each takes.
WORN = {"head": "PlayerSkinItemData_Head", "body": "PlayerSkinItemData_BodyPaint", "board": "PlayerSkinItemData_BoardPaint"}
PAID = re.compile(r"\[Result\] Paid (\d+) coins")
SCORED = re.compile(r"^Result: (\S+) score (\d+)", re.M)


def kept_flags(rows):
    return {key for key, value in rows.items() if key.endswith(KEPT_FLAGS) and value == "__bool.True"}


def worn_faults(rows):
    """Worn items that are not owned items of their place's kind."""
    faults = []
    for place, entity in WORN.items():
        worn = rows.get(f"__entity.PlayerStatus.__single.{place}")
        if worn is None:
            continue  # the kind's default, never stored
        owned = rows.get(f"__entity.{entity}.{worn}.isUnlock")
        # A default item is owned from the start and may have no record.
        if owned is None and not worn.endswith("_00"):
            faults.append(f"the {place} worn is {worn}, which is no owned {entity}")
        elif owned is not None and owned != "__bool.True":
            faults.append(f"the {place} worn is {worn}, which is not owned")
    return faults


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
    flags = set()
    # Since the last readable state: its coins and play count, and what runs printed as paid, scored and played.
    _, last = stored_state(prefs, recover=True)
    paid, scored, plays = 0, [], 0
    failures = []
    reported = 0
    longest = 0.0
    # The kill moments spread over what a run takes (the median of the played runs so far).
    span = 6.0
    durations = []
    counts = {"played": 0, "killed": 0, "failed": 0, "kills sent": 0, "checks": 0, "half done": 0}

    def check(state, what):
        """The stored state after a run, against what was kept before and what the runs since printed."""
        nonlocal last, paid, scored, plays
        verdict, rows = state
        if verdict != "ok":
            failures.append(f"{what}: integrity_check says {verdict}")
        for key, value in kept_values(rows).items():
            if key in highest and value < highest[key]:
                failures.append(f"{what}: {key} went back from {highest[key]} to {value}")
            highest[key] = max(value, highest.get(key, value))
        for key in highest:
            if key not in rows:
                failures.append(f"{what}: {key} is gone")
        for key in flags - kept_flags(rows):
            failures.append(f"{what}: {key} went back to {rows.get(key)}")
        flags.update(kept_flags(rows))
        # What was printed as paid or scored is stored, even by a run killed right after.
        if rows.get(COINS, 0) < last.get(COINS, 0) + paid:
            failures.append(f"{what}: {paid} coins paid, but the coins went from {last.get(COINS, 0)} to {rows.get(COINS, 0)}")
        for song_id, score in scored:
            best = rows.get(f"__entity.RuntimeSongData.{song_id}.score", 0)
            if best < int(score):
                failures.append(f"{what}: scored {score} on {song_id}, but its best is {best}")
        if rows.get(PLAYS, 0) < last.get(PLAYS, 0) + plays:
            failures.append(f"{what}: {plays} plays, but the play count went from {last.get(PLAYS, 0)} to {rows.get(PLAYS, 0)}")
        failures.extend(f"{what}: {fault}" for fault in worn_faults(rows))
        counts["checks"] += 1
        last, paid, scored, plays = rows, 0, [], 0

    for run in range(1, args.runs + 1):
        song, difficulty, accuracy = rng.choice(SONGS), rng.choice(DIFFICULTIES), rng.choice(ACCURACIES)
        step = rng.choice(STEPS)
        kill_at = rng.uniform(0.05, span) if run % 5 == 0 else None
        counts["kills sent"] += kill_at is not None
        cmd = [args.binary, "--headless", "--data-dir", data, "--song", song, "--difficulty", difficulty,
               "--accuracy", accuracy, "--seed", str(run)] + (["--fixed-dt", step] if step else [])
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
        what = (f"run {run} ({song} {difficulty} accuracy {accuracy}{' step ' + step if step else ''}"
                f"{', kill -9 at %.2f s' % kill_at if kill_at else ''})")
        if killed:
            counts["killed"] += 1
        elif proc.returncode == 0:
            counts["played"] += 1
            durations.append(took)
            span = sorted(durations)[len(durations) // 2]
        else:
            counts["failed"] += 1
            tail = output.decode(errors="replace").strip().splitlines()[-3:]
            failures.append(f"{what}: status {proc.returncode}: " + " | ".join(tail))

        text = output.decode(errors="replace")
        paid += sum(int(n) for n in PAID.findall(text))
        scored += SCORED.findall(text)
        plays += proc.returncode == 0
        state = stored_state(prefs, recover=run == args.runs)
        if state is None:
            counts["half done"] += 1
            print(f"{what}: left a write half done; checked after the next run's start", flush=True)
        else:
            check(state, what)
        print(f"{what}: {'killed' if killed else 'status %d' % proc.returncode} after {took:.1f} s", flush=True)
        for line in failures[reported:]:
            print("  FAIL " + line, flush=True)
        reported = len(failures)

    print(f"\n{args.runs} runs: {counts['played']} played, {counts['killed']} killed by kill -9 "
          f"(of {counts['kills sent']} timed; the others ended first), {counts['failed']} failed; "
          f"longest run {longest:.1f} s; {counts['checks']} integrity checks ({counts['half done']} kills left a write "
          f"half done, rolled back by the next start), {len(highest)} kept values "
          f"and {len(flags)} kept marks watched")
    for line in failures:
        print("FAIL " + line)
    if not args.data_dir:
        shutil.rmtree(data, ignore_errors=True)
    return 1 if failures or longest > RUN_LIMIT_SECONDS else 0


if __name__ == "__main__":
    sys.exit(main())
