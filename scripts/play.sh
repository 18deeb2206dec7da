#!/usr/bin/env bash
# Sets up, builds and runs the game in a window, to be played with the mouse. Extra arguments go to the
# game (see `--help`). Where no window can be opened (no display, or no OpenGL on it) it says so in one
# line and lets the bot play three levels headless instead, printing a summary line per level.
# ROTORWATCH_BIN=PATH plays that binary as it is: no setup, no build.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${ROTORWATCH_BIN:-}"
if [ -z "$bin" ]; then
  bash scripts/setup.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target rotorwatch
  bin=./build/default/rotorwatch
fi

# Asked for headless, or not a game to look at: run as asked.
for arg in "$@"; do
  case "$arg" in
    --headless | --help | -h | --validate-content) exec "$bin" "$@" ;;
  esac
done

why=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  why="no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
else
  # The game says with its own exit code when the display or OpenGL would not give it a window.
  no_window=3
  rc=0
  "$bin" --require-window "$@" || rc=$?
  [ "$rc" -eq "$no_window" ] || exit "$rc"
  why="no window could be opened on display '${DISPLAY:-$WAYLAND_DISPLAY}'"
fi

fallback=(--headless --autoplay)
given() {
  local arg
  for arg in "${@:2}"; do [ "$arg" = "$1" ] || [[ "$arg" == "$1="* ]] && return 0; done
  return 1
}
given --levels "$@" || fallback+=(--levels 3)
given --log-level "$@" || fallback+=(--log-level warning)
echo "play.sh: $why: the bot plays instead, headless (${fallback[*]} $*)"
exec "$bin" "${fallback[@]}" "$@"
