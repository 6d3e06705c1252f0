# Whether the tunes begin at their first bar at every play, in the real game
# under Xvfb: the title, a one-player match with nobody moving, the title
# again and a second match, with the sound written by SDL's disk audio; the
# title tune is cut about 6 s in, the match tune when the match ends. Prints,
# for the second play of each tune, how well its first seconds match the
# first play's.
# Usage: bash bench/window/tune_starts.sh PATH-TO-garonpa PATH-TO-garonpa_close_window
set -euo pipefail
. "$(dirname "$0")/pace_lib.bash"
here="$(dirname "$0")"
c++ -O2 -std=c++20 -shared -fPIC -o "$WORK/tune_shim.so" "$here/tune_shim.cpp" -ldl
c++ -O2 -std=c++20 -o "$WORK/tune_starts" "$here/tune_starts.cpp"
open_game "$1" "$2"
close_game

rm -f "$WORK/game/Garo.Gdat" "$WORK/starts.txt"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/sound.raw" TUNE_LOG="$WORK/starts.txt" \
    LD_PRELOAD="$WORK/tune_shim.so" "$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
WIN=$(find_window)
for match in 1 2; do
    await_pixel "$WIN" 20 286 122 "255,0,0"
    sleep 6
    tap space
    if [ "$match" = 1 ]; then
        await_record
        tap space  # the tally's wait, back to the title
    fi
done
sleep 6
close_game
"$WORK/tune_starts" "$WORK/sound.raw" "$WORK/starts.txt"
