#!/bin/bash
# Velmora.scr imports only DLLs that every Windows has: no C++ runtime,
# no winpthread, nothing to ship beside the one file.
# Usage: imports_check.sh OBJDUMP VELMORA.SCR
set -uo pipefail
objdump=$1
scr=$2
allowed=" advapi32.dll gdi32.dll kernel32.dll msimg32.dll msvcrt.dll ole32.dll user32.dll winmm.dll "
dlls=$("$objdump" -p "$scr" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr 'A-Z' 'a-z' | tr -d '\r')
[ -n "$dlls" ] || { echo "FAIL: no import list in $scr"; exit 1; }
status=0
for dll in $dlls; do
  if [[ "$allowed" == *" $dll "* ]]; then
    echo "imports $dll"
  else
    echo "FAIL: imports $dll, which is not a system DLL"
    status=1
  fi
done
subsystem=$("$objdump" -p "$scr" | sed -n 's/^Subsystem[[:space:]]*//p')
echo "subsystem $subsystem"
[[ "$subsystem" == 00000002* ]] || { echo "FAIL: not a Windows GUI program"; status=1; }
[ "$status" = 0 ] && echo "PASS: $(stat -c %s "$scr") bytes, system DLLs only"
exit $status
