#!/usr/bin/env bash
# Saves survive a kill at any moment: the bot plays in several save folders at once, each run is killed
# with SIGKILL at a random moment (a fixed, printed seed), 200 times, and after each kill the save is
# whole, readable by the game, and never behind the levels won. The checks are in crash_safe_saves.py.
# Usage: crash_safe_saves.sh BINARY SOURCE_DIR
set -u
command -v python3 >/dev/null || { echo "SKIP: no python3"; exit 0; }
exec python3 "$(dirname "$0")/crash_safe_saves.py" "$1" "$2"
