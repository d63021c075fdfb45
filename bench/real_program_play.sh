#!/usr/bin/env bash
# The real program's whole headless play of a song by the autoplay against decoding the song's audio alone,
# printed as a ratio (goal: at most 1.5). Usage: bench/real_program_play.sh [BUILD_DIR] (default build-bench).
# SONG picks the built-in song (default NeonRush). Leaves nothing behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
song=${SONG:-NeonRush}
audio=$root/assets/songs/SongData/Android_Songs/$song.ogg
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

start=$(date +%s%N)
"$build/bin/tuneway" --headless --autoplay --song "$song" --difficulty Hard --result-json "$tmp/result.json" \
    --data-dir "$tmp/data" >"$tmp/play.log" 2>&1
end=$(date +%s%N)
play_ms=$(( (end - start) / 1000000 ))
grep -q '"score"' "$tmp/result.json" || { echo "the play wrote no result: see its log" >&2; cat "$tmp/play.log" >&2; exit 1; }

# The decode's fastest of three, in ms, from the benchmark's CSV (name,iterations,real_time,...).
decode_ms=$(TUNEWAY_DECODE_FILE="$audio" "$build/bin/decode_file_bench" --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_DecodeFile/ { print $3 }' | head -n1)
awk -v p="$play_ms" -v d="$decode_ms" -v s="$song" 'BEGIN {
    printf "%s on Hard: whole headless play %d ms, decode alone %.1f ms, ratio %.2f (goal <= 1.5)\n", s, p, d, p / d }'
