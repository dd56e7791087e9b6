#!/usr/bin/env bash
# Fresh Debian 12 machine to a full test run: install, build, run every
# test, then the Windows screen saver's, cross-built and run under Wine.
# Usage: scripts/setup-and-test.sh [--sanitize]
# With --sanitize every test of the program runs again on a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target
# runs for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "")
    scripts/setup.sh --tests
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    scripts/test-windows.sh ;;
  --sanitize)
    scripts/setup.sh --sanitize
    ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" ;;
  *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac
