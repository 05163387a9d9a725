#!/usr/bin/env bash
# Runs the program under valgrind memcheck with INPUT on standard input and fails on any
# memory error or any leaked byte, or if the program's own exit status is not STATUS.
# Usage: memcheck.sh PROGRAM INPUT STATUS
set -u
program=$1 input=$2 expected=$3
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%b' "$input" | valgrind --quiet --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=all --error-exitcode=99 --log-file="$log" "$program" >/dev/null 2>&1
status=$?
cat "$log"
if [ "$status" -ne "$expected" ]; then
  echo "exit status $status, expected $expected (99: memcheck found errors)"
  exit 1
fi
[ ! -s "$log" ] || { echo "memcheck wrote a report"; exit 1; }
echo "memcheck clean, exit status $status"
