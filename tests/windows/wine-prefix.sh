#!/bin/sh
# Makes the build's wine prefix before the first test program runs, with what wine says while
# it does (among it a line about a 32-bit rundll32.exe, which a 64-bit-only wine cannot start
# and does not need) kept in a log rather than shown. The environment names the prefix.
# Usage: wine-prefix.sh WINE WINESERVER LOG
set -e
"$1" wineboot --init </dev/null >"$3" 2>&1
"$2" -w
