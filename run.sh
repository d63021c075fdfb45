#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window when a display is there, else headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap
cmake --preset release >/dev/null
cmake --build --preset release --target tuneway
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  case " ${args[*]:-} " in *" --headless "*) ;; *) args=(--headless "${args[@]}") ;; esac
fi
exec ./build/bin/tuneway "${args[@]}"
