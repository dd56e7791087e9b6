#!/usr/bin/env bash
# The program and its sound module carry the protections Debian builds its
# own programs with (dpkg-buildflags, hardening=+all): hardening-check
# finds a position-independent program, stack protection, the checked
# forms of the C library's functions, relocations made read-only and bound
# at load, and the stack-clash check. Control-flow protection is not asked
# for: Debian 12's start-up files have none, so no program linked here
# has it. Of the module's calls that have checked forms, memcpy, memmove
# and memset are all of sizes known only at run time, which the checked
# forms leave as they are: hardening-check finds no checked form in it,
# so it is not asked for one; any other call without its checked form
# fails.
# Usage: hardened.sh PROGRAM MODULE
set -uo pipefail
PROGRAM=$1 MODULE=$2
source "$(dirname "$0")/harness.sh"
require_commands hardening-check

hardening-check --nocfprotection "$PROGRAM" >"$harness_work/program.txt" 2>&1 ||
  fail "the program is not built hardened: $(cat "$harness_work/program.txt")"
hardening-check --nocfprotection --nofortify "$MODULE" >"$harness_work/module.txt" 2>&1 ||
  fail "the sound module is not built hardened: $(cat "$harness_work/module.txt")"
unchecked=$(hardening-check --verbose "$MODULE" | sed -n 's/^\tunprotected: //p' |
  grep -vxE 'memcpy|memmove|memset' | tr '\n' ' ')
[ -z "$unchecked" ] || fail "the module calls $unchecked without their checked forms"
finish "$(basename "$PROGRAM") and $(basename "$MODULE") built hardened"
