#!/usr/bin/env bash
# Installs what is missing, builds Tidewater and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
if [ -z "${DISPLAY:-}" ]; then
  echo "Tidewater needs a graphical desktop: run ./play.sh from a desktop session, or under a virtual display with 'xvfb-run ./play.sh' (Debian package xvfb)." >&2
  exit 1
fi
exec build/release/tidewater
