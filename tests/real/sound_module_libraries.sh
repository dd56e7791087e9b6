#!/bin/bash
# The sound module brings the sound server's client library and libmpg123
# into the program that loads it, and nothing of Qt: a runtime without Qt
# loads it as it is, and a Qt one gains no Qt library by it.
#
# Usage: sound_module_libraries.sh MODULE
set -uo pipefail
module=${1:?usage: $0 MODULE}
source "$(dirname "$0")/harness.sh"
require_commands readelf

needed=$(readelf -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "$(basename "$module") needs: $(tr '\n' ' ' <<<"$needed")"
grep -q '^libpulse\.so' <<<"$needed" || fail "the module does not link libpulse"
grep -q '^libmpg123\.so' <<<"$needed" || fail "the module does not link libmpg123"
qt=$(grep '^libQt' <<<"$needed")
[ -z "$qt" ] || fail "the module links Qt: $(tr '\n' ' ' <<<"$qt")"
finish "the module needs libpulse and libmpg123, and no Qt"
