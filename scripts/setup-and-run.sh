#!/usr/bin/env bash
# Fresh Debian 12 machine to a running saver: install, build, start "/s".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/velmora /s
