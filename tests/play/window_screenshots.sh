#!/usr/bin/env bash
# Screenshots of window runs under a virtual X server: the home form, play with the gun's aim marker
# and the boss bar (the bot shooting), and the success form after the last monster's death. Each must
# be a real picture of the window's size, not a blank or one-colour frame, and the trace must show
# what the picture is of. Skips (passing, with a note) without xvfb-run or an OpenGL context.
# KEEP_SHOTS=DIR keeps the pictures there, to look at them.
# Usage: window_screenshots.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
t=""
fail() {
  echo "FAIL: $*"
  [ -n "$t" ] && { echo "--- trace:"; grep -v '"kind":"\(log\|shot\|monster\|part\)"' "$t" | tail -30; }
  exit 1
}
command -v xvfb-run >/dev/null || { echo "SKIP: no xvfb-run"; exit 0; }
width=360
height=640

# shoot NAME SECONDS [OPTIONS...]: a window run of SECONDS real seconds, its last frame in NAME.png,
# looked at (below) with the colour and box in $probe, if any.
shoot() {
  local name="$1" seconds="$2"
  shift 2
  t="$work/$name.jsonl"
  # Mesa's software driver keeps allocations until exit that the leak checker cannot name.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bin" --content "$src/content" --save-dir "$work/save_$name" --seed 3 --window ${width}x${height} \
    --seconds "$seconds" --trace "$t" --screenshot "$work/$name.png" "$@" >"$work/$name.txt" 2>&1
  local rc=$?
  if grep -qE "no window|OpenGL 3.3 did not start|OpenGL did not start|cannot start SDL video" "$work/$name.txt"; then
    echo "SKIP: no OpenGL context: $(grep -E 'no window|OpenGL|SDL video' "$work/$name.txt" | head -1)"
    exit 0
  fi
  [ "$rc" -eq 0 ] || fail "$name: run exited with $rc: $(tail -3 "$work/$name.txt")"
  [ -s "$work/$name.png" ] || fail "$name: no screenshot written"
  # shellcheck disable=SC2086
  look "$name" ${probe:-}
  [ -n "${KEEP_SHOTS:-}" ] && mkdir -p "$KEEP_SHOTS" && cp "$work/$name.png" "$KEEP_SHOTS/"
  return 0
}

# look NAME [R G B X0 Y0 X1 Y1]: NAME.png is a PNG of the window's size with many colours, none of
# which covers most of it; with a colour and a box (pixels from the top left), sets near to the number
# of pixels in the box within 12 of that colour on each channel.
look() {
  local report
  report=$(python3 - "$work/$1.png" "${@:2}" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("not a PNG")
pos, idat, width = 8, b"", 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        if depth != 8 or colour not in (2, 6):
            sys.exit("unexpected PNG format: depth %d, colour type %d" % (depth, colour))
        bpp = 3 if colour == 2 else 4
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
stride = width * bpp
prev = bytearray(stride)
counts = {}
box = [int(v) for v in sys.argv[2:9]] if len(sys.argv) >= 9 else None
near = 0
for y in range(height):
    f = raw[y * (stride + 1)]
    row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if f == 1: row[i] = (row[i] + a) & 255
        elif f == 2: row[i] = (row[i] + b) & 255
        elif f == 3: row[i] = (row[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    for x in range(0, stride, bpp):
        px = bytes(row[x:x + 3])
        counts[px] = counts.get(px, 0) + 1
        if box and box[3] <= x // bpp < box[5] and box[4] <= y < box[6]:
            near += all(abs(px[k] - box[k]) <= 12 for k in range(3))
    prev = row
top = max(counts.values()) / float(width * height)
print("%dx%d %d %.3f %d" % (width, height, len(counts), top, near))
PY
  ) || fail "$1.png: cannot be read: $report"
  read -r size colours top near <<<"$report"
  [ "$size" = "${width}x${height}" ] || fail "$1.png: expected ${width}x${height}, the picture is $size"
  [ "$colours" -ge 200 ] || fail "$1.png: expected a real picture, it has only $colours colours"
  awk -v f="$top" 'BEGIN { exit !(f < 0.6) }' || fail "$1.png: one colour covers $top of the picture"
  echo "$1.png: $size, $colours colours, the commonest covers $top${2:+, $near pixels near ($2,$3,$4) in the box}"
}

# The home form over level 1, ready to start.
shoot home 3
grep -q '"kind":"form".*HomeForm.json.*"op":"opened"' "$t" || fail "home: the home form did not open"
grep -q '"kind":"state","state":"Loaded"' "$t" || fail "home: level 1 was not ready to start"
grep -q '"kind":"state","state":"Running"' "$t" && fail "home: the level started without a tap"

# Play: the bot starts the level and shoots; the gun's aim marker and the boss bar are up at the end.
# The bar's red fill (0.93, 0.16, 0.2) lies in its dark frame, 900 x 96 canvas units 150 below the
# top of a 1080 x 1920 canvas: at 360 x 640, x 30 to 330 and y 34 to 66, the fill the left part of it.
probe="237 41 51 60 40 330 60" shoot play 10 --autoplay --bot-skill 1
grep -q '"kind":"form".*GameForm.json.*"op":"opened"' "$t" || fail "play: the in-game form did not open"
grep -q '"kind":"event".*"name":"GameHandTipsEvent"' "$t" || fail "play: the aim marker was never shown"
grep -q '"kind":"event".*"name":"GameArmEvenet"' "$t" || fail "play: the marker had no aim point to follow"
grep -q '"kind":"result"' "$t" && fail "play: the level ended before the picture"
boss=$(grep '"kind":"event".*"name":"GameBossHpEvent"' "$t" | tail -1 | sed -n 's/.*"HPProgress":\([0-9.e-]*\).*/\1/p')
[ -n "$boss" ] || fail "play: the boss bar was never set"
if awk -v p="$boss" 'BEGIN { exit !(p > 0.1) }'; then
  [ "$near" -ge 300 ] || fail "play: the boss bar is at $boss, but only $near of its red pixels are in the picture"
else
  echo "play: the boss bar is at $boss at the end (between monsters): its pixels are not counted"
fi

# The success form after the last monster's death (key P), once "Panel1" is shown and the black flash
# over it (1.2 s of game time, 4 s at the slow motion's 0.3) is gone. The pointer leaves the start
# button's place, where "SuccessBtn" comes, so the button is not hovered: its face, in 600 x 180 units
# centred 300 above the bottom, is its full green (0.3, 0.82, 0.3): at 360 x 640, x 90 to 270, y 545 to 560.
echo '[{"t": 1.0, "tap": "StartButton"}, {"t": 1.5, "finger": "move", "x": 20, "y": 20}, {"t": 8.0, "key": "P"}]' \
  >"$work/win.json"
probe="76 209 76 90 545 270 560" shoot success 15 --script "$work/win.json"
grep -q '"kind":"form".*SuccessForm.json.*"op":"opened"' "$t" || fail "success: the success form did not open"
grep -q '"kind":"event","m_OpenType":1,"name":"GamenEndEvent"' "$t" || fail "success: Panel1 was never shown"
[ "$near" -ge 1500 ] || fail "success: expected the continue button in full colour, only $near of its pixels are"
echo "ok"
