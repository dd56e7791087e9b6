#!/bin/bash
# Velmora.scr imports only DLLs that every Windows has: no C++ runtime,
# no winpthread, nothing to ship beside the one file. Its header names the
# oldest Windows it runs on, as operating system and as subsystem version
# alike, and that is the Windows that brought the newest function it
# imports: older ones then refuse the file at once, and no newer one is
# asked for than it needs.
# Usage: imports_check.sh OBJDUMP VELMORA.SCR
set -uo pipefail
objdump=$1
scr=$2
allowed=" advapi32.dll gdi32.dll kernel32.dll msimg32.dll msvcrt.dll ole32.dll user32.dll winmm.dll "
# Functions of those DLLs that came after the first 64-bit Windows (XP x64
# and Server 2003, 5.2), with the version of Windows that brought each.
newer_functions="
  AcquireSRWLockExclusive 6.0  AcquireSRWLockShared 6.0  InitializeSRWLock 6.0
  InitializeConditionVariable 6.0  SleepConditionVariableCS 6.0  SleepConditionVariableSRW 6.0
  WakeAllConditionVariable 6.0  WakeConditionVariable 6.0  InitOnceExecuteOnce 6.0
  GetTickCount64 6.0  CreateEventExW 6.0  CreateMutexExW 6.0  GetFileInformationByHandleEx 6.0
  QueryFullProcessImageNameW 6.0  SetFileInformationByHandle 6.0
  GetSystemTimePreciseAsFileTime 6.2  CreateFile2 6.2
  GetDpiForWindow 10.0  GetDpiForSystem 10.0  AdjustWindowRectExForDpi 10.0
  GetSystemMetricsForDpi 10.0  SystemParametersInfoForDpi 10.0
  SetProcessDpiAwarenessContext 10.0  SetThreadDpiAwarenessContext 10.0
  SetThreadDescription 10.0
"
listing=$("$objdump" -p "$scr" | tr -d '\r')
dlls=$(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$listing" | tr 'A-Z' 'a-z')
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
subsystem=$(sed -n 's/^Subsystem[[:space:]]*//p' <<<"$listing")
echo "subsystem $subsystem"
[[ "$subsystem" == 00000002* ]] || { echo "FAIL: not a Windows GUI program"; status=1; }

# The imported functions: the import tables' lines of a hint and a name.
functions=$(awk '/^The Import Tables/ {on = 1} /^The (Export|Function) Table|^PE File Base/ {on = 0}
  on && NF == 3 && $2 ~ /^[0-9]+$/ { print $3 }' <<<"$listing")
needed=5.2 needed_by="the first 64-bit Windows"
while read -r name version; do
  [ -n "$name" ] || continue
  if grep -qx "$name" <<<"$functions" &&
     awk -v a="$version" -v b="$needed" 'BEGIN { exit !(a + 0 > b + 0) }'; then
    needed=$version needed_by=$name
  fi
done < <(xargs -n 2 <<<"$newer_functions")
header_version() {
  local major minor
  major=$(sed -n "s/^Major$1[[:space:]]*//p" <<<"$listing")
  minor=$(sed -n "s/^Minor$1[[:space:]]*//p" <<<"$listing")
  echo "$major.$minor"
}
os=$(header_version OSystemVersion)
sub=$(header_version SubsystemVersion)
echo "header: operating system $os, subsystem $sub; the imports need $needed ($needed_by)"
[ "$os" = "$sub" ] || { echo "FAIL: the header names two versions, $os and $sub"; status=1; }
awk -v a="$os" -v b="$needed" 'BEGIN { exit !(a + 0 == b + 0) }' ||
  { echo "FAIL: the header names Windows $os, but $needed_by needs $needed"; status=1; }
[ "$status" = 0 ] && echo "PASS: $(stat -c %s "$scr") bytes, system DLLs only, for Windows $os on"
exit $status
