#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while the bot plays, and checks the save after each kill.

Usage: crash_safe_saves.py BINARY SOURCE_DIR
Environment: RW_CRASH_SEED (the kill moments; printed), RW_CRASH_KILLS (200; 16 in a sanitizer build),
RW_CRASH_LANES (save folders played in parallel, at most 8), RW_CRASH_LONGEST (the longest run before
a kill that is not aimed at a save, seconds).

After every kill:
- the settings file is JSON and a one-frame run of the game reads it without a word about the settings;
- "Setting.User" holds a whole record: the six members in their order, the level consistent with the
  level shown;
- the record is the last one the game set or the one before it, and the one before only when the game
  was killed in the frame that set it (the trace, flushed line by line, carries the frames);
- the level shown is never behind the levels the bot won, past the frame where the win is saved.
"""

import json
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

FIELDS = ["GoldCount", "LevelIndex", "UILevelIndex", "GameCount", "OpenLuckyBoxIndex", "OwnerKeyCount"]
SETTINGS = "Settings.json"


def max_level_count(src):
    config = Path(src) / "content/Assets/GameMain/Configs/DefaultConfig.txt"
    for line in config.read_text().splitlines():
        m = re.match(r"\s*MaxLevelCount\s*=\s*(\d+)\s*$", line)
        if m:
            return int(m.group(1))
    raise SystemExit(f"FAIL: no MaxLevelCount in {config}")


def read_record(folder, max_level):
    """The shown level of the saved record, 1 when nothing is saved yet; raises on a broken save."""
    path = folder / SETTINGS
    if not path.exists():
        return 1, None
    text = path.read_text()
    try:
        doc = json.loads(text)
    except ValueError as e:
        raise AssertionError(f"the settings file is not JSON ({e}): {text!r}")
    if not isinstance(doc, dict):
        raise AssertionError(f"the settings file is not an object: {text!r}")
    if "Setting.User" not in doc:
        return 1, text
    user_text = doc["Setting.User"]
    if not isinstance(user_text, str):
        raise AssertionError(f"Setting.User is not a text: {user_text!r}")
    user = json.loads(user_text, object_pairs_hook=lambda pairs: pairs)
    if [k for k, _ in user] != FIELDS or not all(isinstance(v, int) for _, v in user):
        raise AssertionError(f"Setting.User is not a whole record: {user_text}")
    r = dict(user)
    shown = r["UILevelIndex"]
    if (r["GoldCount"], r["GameCount"], r["OpenLuckyBoxIndex"], r["OwnerKeyCount"]) != (0, 0, 1, 0):
        raise AssertionError(f"members the game never changes have changed: {user_text}")
    if shown < 1 or r["LevelIndex"] != (shown - 1) % max_level + 1:
        raise AssertionError(f"level {r['LevelIndex']} does not go with level shown {shown}: {user_text}")
    return shown, text


def read_trace(path):
    """Frames of the game's own saves of the record and of the bot's result taps, and the last frame."""
    saves, taps, last = [], [], -1
    if not path.exists():
        return saves, taps, last
    for line in path.read_text().splitlines():
        try:
            entry = json.loads(line)
        except ValueError:
            continue  # a line cut by the kill
        frame = entry.get("frame", -1)
        last = max(last, frame)
        if entry.get("kind") == "save" and entry.get("key") == "Setting.User":
            saves.append(frame)
        elif entry.get("kind") == "input" and entry.get("action") in ("bot tap SuccessBtn", "bot tap FailBtn"):
            taps.append((frame, entry["action"].endswith("SuccessBtn")))
    return saves, taps, last


class Lane:
    def __init__(self, index, root, args):
        self.index = index
        self.folder = root / f"lane{index}"
        self.save = self.folder / "save"
        self.args = args
        self.kills = []
        self.failures = []
        self.mid_save = 0  # kills that left a temporary file: between writing and renaming
        self.saves_seen = 0
        self.shown = 1

    def fail(self, kill, why):
        self.failures.append(f"lane {self.index}, kill {kill}: {why}")

    def run(self):
        self.folder.mkdir(parents=True)
        for kill, (delay, aim, bot_seed) in self.kills:
            if not self.one(kill, delay, aim, bot_seed):
                return

    def wait_for_win(self, p, trace, wins, started, longest):
        """Until the bot has tapped the success button `wins` times (the save follows a frame later)."""
        seen, offset, pending = 0, 0, b""
        while p.poll() is None and time.monotonic() - started < longest:
            try:
                with open(trace, "rb") as f:
                    f.seek(offset)
                    chunk = f.read()
            except FileNotFoundError:
                chunk = b""
            offset += len(chunk)
            pending += chunk
            *lines, pending = pending.split(b"\n")
            seen += sum(1 for l in lines if b'"action":"bot tap SuccessBtn"' in l)
            if seen >= wins:
                return
            time.sleep(0.0005)

    def one(self, kill, delay, aim, bot_seed):
        bin_, src, max_level = self.args
        try:
            before, _ = read_record(self.save, max_level)
        except AssertionError as e:
            self.fail(kill, f"before the run: {e}")
            return False
        out, trace = self.folder / "out.txt", self.folder / "trace.jsonl"
        trace.unlink(missing_ok=True)  # the last run's trace would be read as this one's
        with open(out, "w") as o, open(self.folder / "err.txt", "w") as e:
            p = subprocess.Popen(
                [bin_, "--headless", "--autoplay", "--levels", "100000", "--bot-skill", "1",
                 "--seed", str(bot_seed), "--content", f"{src}/content", "--save-dir", str(self.save),
                 "--trace", str(trace), "--log-level", "warning"],
                stdout=o, stderr=e, stdin=subprocess.DEVNULL)
            if aim:
                self.wait_for_win(p, trace, aim[0], started=time.monotonic(), longest=delay)
                time.sleep(aim[1])
            else:
                time.sleep(delay)
            rc = p.poll()
            p.send_signal(signal.SIGKILL)
            p.wait()
        if rc is not None:
            self.fail(kill, f"the game ended by itself before the kill, code {rc}: {(self.folder / 'err.txt').read_text()[-500:]}")
            return False
        summaries = [l for l in out.read_text().splitlines() if l.startswith("level=")]
        won = sum(1 for l in summaries if " result=success " in l)
        saves, taps, last = read_trace(trace)
        self.saves_seen += len(saves)
        self.mid_save += sum(1 for f in self.save.glob(SETTINGS + ".tmp.*"))

        try:
            shown, text = read_record(self.save, max_level)
        except AssertionError as e:
            self.fail(kill, f"after the kill: {e}")
            return False
        # The last record set, or the one before while the frame that set it had not ended.
        newest = before + len(saves)
        allowed = {newest}
        if saves and last == saves[-1]:
            allowed.add(newest - 1)
        if shown not in allowed:
            self.fail(kill, f"saved level shown {shown}, the game set {newest} (allowed {sorted(allowed)}); "
                            f"{len(saves)} saves in the run, frames {saves[-3:]}, last frame {last}; "
                            f"stderr: {(self.folder / 'err.txt').read_text()[-800:]!r}; "
                            f"folder: {sorted(p.name for p in self.save.iterdir())}; summaries {summaries}")
            return False
        # A won level is saved in the frame that lifts the bot's finger from the result button.
        behind_by = 1 if taps and taps[-1][1] and last <= taps[-1][0] + 1 else 0
        if shown < before + won - behind_by:
            self.fail(kill, f"saved level shown {shown} is behind the {won} levels won from {before}: {summaries}")
            return False

        # The game's own loader: a one-frame run reads the file and says nothing about it.
        check = self.folder / "check.jsonl"
        r = subprocess.run([bin_, "--headless", "--frames", "1", "--content", f"{src}/content",
                            "--save-dir", str(self.save), "--trace", str(check), "--log-level", "off"],
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           timeout=60)
        if r.returncode != 0:
            self.fail(kill, f"the one-frame run exited with {r.returncode}: {r.stderr.decode()[-500:]}")
            return False
        for line in check.read_text().splitlines():
            if '"level":"warning"' in line or '"level":"error"' in line:
                if re.search(r"[Ss]etting|save|unreadable", line):
                    self.fail(kill, f"the one-frame run: {line}")
                    return False
        leftovers = sorted(p.name for p in self.save.iterdir()
                           if ".tmp." in p.name or ".unreadable" in p.name)
        if leftovers:
            self.fail(kill, f"left in the save folder after the next run: {leftovers}")
            return False
        after, after_text = read_record(self.save, max_level)
        if after != shown or (text is not None and json.loads(after_text).get("Setting.User")
                              != json.loads(text).get("Setting.User")):
            self.fail(kill, f"the one-frame run changed the record: {text} -> {after_text}")
            return False
        self.shown = shown
        return True


def main():
    bin_, src = sys.argv[1], sys.argv[2]
    seed = int(os.environ.get("RW_CRASH_SEED", "20261224"))
    # A sanitizer build plays a level in about 15 s instead of 1 s: fewer kills, aimed at the first win,
    # and longer waits for it.
    ldd = subprocess.run(["ldd", bin_], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    sanitized = b"libasan" in ldd.stdout
    kills = int(os.environ.get("RW_CRASH_KILLS", "16" if sanitized else "200"))
    win_wait = 240.0 if sanitized else None
    lanes = max(1, min(int(os.environ.get("RW_CRASH_LANES", "8")), os.cpu_count() or 1))
    longest = float(os.environ.get("RW_CRASH_LONGEST", "3.0"))
    max_level = max_level_count(src)
    if sanitized:
        print("a sanitizer build: fewer kills (RW_CRASH_KILLS sets them)")
    print(f"seed {seed}: {kills} kills over {lanes} save folders, half of them 0.02 to {longest} s into "
          f"the run, half just after a won level (repeat with RW_CRASH_SEED={seed})", flush=True)
    rng = random.Random(seed)
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as work:
        root = Path(work)
        all_lanes = [Lane(i, root, (bin_, src, max_level)) for i in range(lanes)]
        for k in range(kills):
            # Every other kill is aimed at a save: a few milliseconds after the bot's tap on the success
            # button of its first or second won level (or at the longest wait, if it wins none).
            aim = (rng.choice([1] if sanitized else [1, 2]), rng.uniform(0.0, 0.008)) if k % 2 else None
            delay = rng.uniform(0.02, longest) if not aim else (win_wait or 4 * longest)
            all_lanes[k % lanes].kills.append((k, (delay, aim, rng.randrange(1, 1 << 30))))
        threads = [threading.Thread(target=l.run) for l in all_lanes]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        failures = [f for l in all_lanes for f in l.failures]
        done = sum(len(l.kills) for l in all_lanes if not l.failures)
        print(f"{time.monotonic() - started:.1f} s; {sum(l.saves_seen for l in all_lanes)} saves of the record "
              f"in the killed runs, {sum(l.mid_save for l in all_lanes)} kills between writing and renaming; "
              f"levels shown reached per folder: {[l.shown for l in all_lanes]}")
        if failures:
            for f in failures:
                print("FAIL:", f)
            print(f"seed {seed}")
            return 1
        if done != kills:
            print(f"FAIL: {done} of {kills} kills checked")
            return 1
        print("ok")
        return 0


if __name__ == "__main__":
    sys.exit(main())
