# Runs the real-backend test suite again and again with every core kept
# busy, to show that its outcome does not hang on scheduling. The busy loops
# and the tests run at the lowest priority, so the rest of the machine goes on.
# Usage: bash bench/sdl/under_load.sh PATH-TO-garonpa_sdl_tests [runs [filter]]
set -euo pipefail
tests="$1"
runs="${2:-10}"
filter="${3:-*}"
loops=()
for i in $(seq "$(nproc)"); do
    nice -n 19 bash -c 'while :; do :; done' &
    loops+=($!)
done
trap 'kill "${loops[@]}" 2>/dev/null || true' EXIT
failed=0
for run in $(seq "$runs"); do
    if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=1 \
        nice -n 19 "$tests" --gtest_filter="$filter" >"/tmp/under_load.$$.log" 2>&1; then
        echo "run $run: pass (load $(cut -d' ' -f1 /proc/loadavg))"
    else
        failed=$((failed + 1))
        echo "run $run: FAIL (load $(cut -d' ' -f1 /proc/loadavg))"
        grep -E "FAILED|Failure" -A3 "/tmp/under_load.$$.log" | head -20
    fi
done
rm -f "/tmp/under_load.$$.log"
echo "$failed of $runs runs failed"
