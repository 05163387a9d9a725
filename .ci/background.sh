# shellcheck shell=bash
# CI's steps in the background, sourced by .ci/run (and by tools/check-ci-background, which
# tries them on dummy steps). Each step runs in a process group of its own, so that ending it
# ends what it started too: its builds, wine and the browser, not only the subshell that runs
# it. A step that fails still fails CI, with its log.

# Where each step's log goes: FOLDER/NAME.log.
background_logs=${background_logs:-build}
declare -A background_pid background_start

# Runs FUNCTION in the background as step NAME, niced and with one build job, so that on two
# cores it takes what the builds in the foreground leave idle. Job control is on for the
# launch alone: the step's subshell leads a new process group, which its children join.
background() {  # background NAME FUNCTION
  set -m
  (renice -n 5 -p "$BASHPID" >/dev/null && export CMAKE_BUILD_PARALLEL_LEVEL=1 && "$2") \
    >"$background_logs/$1.log" 2>&1 &
  background_pid[$1]=$!
  set +m
  background_start[$1]=$SECONDS
  echo "-- $1: started in the background ($background_logs/$1.log)"
}

# Waits for the background step NAME and ends what it left running; CI fails with the step's
# log if the step failed.
finish() {  # finish NAME
  local status=0
  wait "${background_pid[$1]}" || status=$?
  end_background_group "$1"
  if [ "$status" -ne 0 ]; then
    cat "$background_logs/$1.log"
    echo "$1 failed in the background (exit status $status)"
    exit 1
  fi
  tail -n 5 "$background_logs/$1.log"
  echo "-- $1: done, $((SECONDS - ${background_start[$1]})) s after it started"
}

# Ends every process of step NAME's group, if any is left; the group keeps its number while a
# member lives, so no other process can be hit.
end_background_group() {  # end_background_group NAME
  kill -TERM -- "-${background_pid[$1]}" 2>/dev/null || true
}

# Ends the groups of all the steps started, finished or not: CI's exit trap calls it, so a
# failing step in the foreground leaves nothing of the background running.
end_background() {
  local name
  for name in "${!background_pid[@]}"; do
    end_background_group "$name"
  done
}
