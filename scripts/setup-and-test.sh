#!/usr/bin/env bash
# Fresh Debian 12 machine to a full test run: install, build, run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The Windows screen saver, cross-built and tested under Wine.
scripts/test-windows.sh
