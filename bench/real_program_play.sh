#!/usr/bin/env bash
# The real program's whole headless play of a song by the autoplay against decoding the song's audio alone,
# printed as a ratio (goal: at most 1.5), each side the fastest of three runs (RUNS sets the plays' count).
# Usage: bench/real_program_play.sh [BUILD_DIR] (default build-bench).
# SONG picks the built-in song (default NeonRush). COUNT=1 also counts instructions under valgrind's callgrind
# (steadier than wall time on a loaded machine): the play's on all threads and on its main thread, each against
# one decode. Leaves nothing behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
song=${SONG:-NeonRush}
audio=$root/assets/songs/SongData/Android_Songs/$song.ogg
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
play=("$build/bin/tuneway" --headless --autoplay --song "$song" --difficulty Hard --result-json "$tmp/result.json"
      --data-dir "$tmp/data")

play_ms=
for ((run = 0; run < ${RUNS:-3}; run++)); do
    rm -rf "$tmp/data" "$tmp/result.json"
    start=$(date +%s%N)
    "${play[@]}" >"$tmp/play.log" 2>&1
    end=$(date +%s%N)
    grep -q '"score"' "$tmp/result.json" || { echo "the play wrote no result: see its log" >&2; cat "$tmp/play.log" >&2; exit 1; }
    ms=$(( (end - start) / 1000000 ))
    [[ -z "$play_ms" || $ms -lt $play_ms ]] && play_ms=$ms
done

# The decode's fastest of three, in ms, from the benchmark's CSV (name,iterations,real_time,...).
decode_ms=$(TUNEWAY_DECODE_FILE="$audio" "$build/bin/decode_file_bench" --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_DecodeFile/ { print $3 }' | head -n1)
awk -v p="$play_ms" -v d="$decode_ms" -v s="$song" 'BEGIN {
    printf "%s on Hard: whole headless play %d ms, decode alone %.1f ms, ratio %.2f (goal <= 1.5)\n", s, p, d, p / d }'

if [[ "${COUNT:-0}" == 1 ]]; then
    # Instructions of each thread's part ("summary:" line of each callgrind file).
    summed() { cat "$@" | awk '/^summary:/ { s += $2 } END { printf "%.0f", s }'; }
    rm -rf "$tmp/data"
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$tmp/play.cg" "${play[@]}" \
        >"$tmp/play-counted.log" 2>&1
    all=$(summed "$tmp"/play.cg-*)
    main=$(summed "$tmp"/play.cg-01)
    # The decode benchmark decodes the file three times.
    TUNEWAY_DECODE_FILE="$audio" valgrind --tool=callgrind --callgrind-out-file="$tmp/decode.cg" \
        "$build/bin/decode_file_bench" >/dev/null 2>&1
    decode=$(summed "$tmp/decode.cg" | awk '{ printf "%.0f", $1 / 3 }')
    awk -v a="$all" -v m="$main" -v d="$decode" 'BEGIN {
        printf "instructions: play %.3g on all threads, %.3g on its main thread; decode %.3g; ratios %.2f and %.2f\n",
            a, m, d, a / d, m / d }'
fi
