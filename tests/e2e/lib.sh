# Shared helpers for the end-to-end tests: virtual displays, the real game, xdotool input, screenshot pixels.
# Each test sources this file, runs from the repository root and calls `finish` at the end.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

GAME=${GAME:-build/release/tidewater}
OUT=tests/e2e/out/$(basename "$0" .sh)
mkdir -p "$OUT"
E2E_FAILS=0
E2E_PIDS=()

cleanup() {
  for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; E2E_FAILS=$((E2E_FAILS + 1)); }
pass() { echo "ok: $*"; }

# start_display N: a virtual screen :N, waited for until it answers.
start_display() {
  local n=$1
  rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$OUT/xvfb$n.log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 100); do
    DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "display :$n did not start"; return 1
}

# start_game N NAME [WORKDIR]: the game on display :N; its pid in GAME_PID_<NAME>, log in $OUT/NAME.log.
start_game() {
  local n=$1 name=$2 dir=${3:-.}
  local exe; exe=$(realpath "$GAME")
  (cd "$dir" && DISPLAY=":$n" exec "$exe") >"$OUT/$name.log" 2>&1 &
  local pid=$!
  E2E_PIDS+=($pid)
  printf -v "GAME_PID_$name" '%s' "$pid"
}

# window N: the id of the game's window on display :N, waited for.
window() {
  local n=$1 id=""
  for _ in $(seq 100); do
    id=$(DISPLAY=":$n" xdotool search --name '^Tidewater$' 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# click N X Y: a left click at window pixel (X, Y); the press is held long enough for the game to see it.
click() {
  local n=$1 x=$2 y=$3 w; w=$(window "$n")
  DISPLAY=":$n" xdotool mousemove --window "$w" "$x" "$y"
  sleep 0.15
  DISPLAY=":$n" xdotool mousedown 1
  sleep 0.15
  DISPLAY=":$n" xdotool mouseup 1
  sleep 0.15
}

# move N X Y: the pointer to window pixel (X, Y).
move() {
  local n=$1 x=$2 y=$3 w; w=$(window "$n")
  DISPLAY=":$n" xdotool mousemove --window "$w" "$x" "$y"
  sleep 0.15
}

# type_text N TEXT: one key at a time, slowly enough that each frame takes one.
type_text() {
  local n=$1 text=$2 w; w=$(window "$n")
  DISPLAY=":$n" xdotool type --window "$w" --delay 120 "$text"
  sleep 0.2
}

# key N KEYSYM: press and release one key.
key() {
  local n=$1 k=$2
  DISPLAY=":$n" xdotool key --delay 100 "$k"
  sleep 0.2
}

# shot N FILE: a screenshot of the game's window.
shot() {
  local n=$1 file=$2 w; w=$(window "$n")
  DISPLAY=":$n" import -window "$w" "$file" 2>/dev/null
}

# pixel FILE X Y: "R,G,B" of one pixel of a screenshot.
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info: 2>/dev/null
}

# expect_pixel FILE X Y R,G,B WHAT
expect_pixel() {
  local got; got=$(pixel "$1" "$2" "$3")
  if [ "$got" = "$4" ]; then pass "$5 ($2,$3 is $got)"; else fail "$5: pixel ($2,$3) is $got, expected $4"; fi
}

# differs FILE1 FILE2 X1 Y1 X2 Y2: true when the two screenshots differ inside the rectangle.
differs() {
  local g="$(( $5 - $3 + 1 ))x$(( $6 - $4 + 1 ))+$3+$4"
  local d; d=$(compare -metric AE <(convert "$1" -crop "$g" png:-) <(convert "$2" -crop "$g" png:-) null: 2>&1)
  [ "${d%% *}" != "0" ]
}

# wait_exit PID SECONDS: waits for a process; prints its status, or "running" when it did not end in time.
wait_exit() {
  local pid=$1 secs=$2
  for _ in $(seq $((secs * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; echo $?; return 0; fi
    sleep 0.1
  done
  echo running
}

finish() {
  if [ "$E2E_FAILS" -eq 0 ]; then echo "PASS $(basename "$0")"; exit 0; fi
  echo "FAILED $(basename "$0"): $E2E_FAILS check(s)"; exit 1
}
