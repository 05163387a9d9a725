#!/bin/sh
# Starts the wine server for a test run, and wine's own services through wineboot, with their
# standard files away from the test's: a server or service that a test started would hold that
# test's output open until it ended. A server still running from the build (which lists the
# tests under wine) is ended first, so that it cannot end in the middle of the tests. The
# environment names the wine prefix.
# Usage: wine-start.sh WINESERVER WINE
set -e
"$1" -k </dev/null >/dev/null 2>&1 || true
"$1" -p 30 </dev/null >/dev/null 2>&1
"$2" wineboot </dev/null >/dev/null 2>&1
