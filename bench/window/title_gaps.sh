# The longest stretches without message processing while the real game sits
# at the title under Xvfb, past the title tune's restart at 83.5 s.
# Usage: bash bench/window/title_gaps.sh PATH-TO-garonpa PATH-TO-garonpa_close_window [SECONDS]
# Prints "seconds-into-run gap-ms", longest first. Default 175 s.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../tests/window/lib.bash"
secs="${3:-175}"
cc -O2 -shared -fPIC -o "$WORK/pollgap.so" "$here/pollgap.c" -ldl
export POLLGAP_LOG="$WORK/gaps.txt"
LD_PRELOAD="$WORK/pollgap.so" open_game "$1" "$2"
sleep "$secs"
close_game
cat "$WORK/gaps.txt"
