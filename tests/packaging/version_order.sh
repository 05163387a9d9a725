#!/bin/sh
# Checks that the build's versions sort in the history's order under each packaging tool's own
# comparison: for each row, the version formed of the older side must sort before the one of
# the newer side. The forms come from cmake/version-forms.cmake, as the build makes them; a
# snapshot's hash is chosen so that the hashes alone would sort the other way.
# Usage: version_order.sh FORMAT   (FORMAT: debian, rpm or arch; exit 77, skipped, when the
#   format's tool is not installed)
set -eu
format=$1

# Whether $1 sorts strictly before $2 under the format's tool.
sorts_before() {
  case "$format" in
    debian) dpkg --compare-versions "$1" lt "$2" ;;
    rpm) [ "$(rpm --eval "%{lua: print(rpm.vercmp('$1', '$2'))}")" = -1 ] ;;
    arch) [ "$(vercmp "$1" "$2")" = -1 ] ;;
  esac
}
case "$format" in
  debian) tool=dpkg ;;
  rpm) tool=rpm ;;
  arch) tool=vercmp ;;
  *) echo "no such format: $format" >&2; exit 2 ;;
esac
command -v "$tool" >/dev/null || { echo "$tool is not installed: $format not checked"; exit 77; }

# The form of version $1, snapshot time $2 (seconds since 1970, empty for the release) and
# commit $3, in this format, as the build makes it.
form() {
  cmake -DFORMAT="$format" -DRELEASE="$1" -DTIME="$2" -DHASH="$3" \
    -P "$(dirname "$0")/version_form.cmake" 2>&1
}

# Each row: what it shows | older version, time, hash | newer version, time, hash.
# 1798873335 is 2027-01-02 07:02:15 UTC.
failed=0
while IFS='|' read -r what older_version older_time older_hash newer_version newer_time newer_hash; do
  older=$(form "$older_version" "$older_time" "$older_hash")
  newer=$(form "$newer_version" "$newer_time" "$newer_hash")
  if sorts_before "$older" "$newer" && ! sorts_before "$newer" "$older"; then
    echo "ok: $older < $newer ($what)"
  else
    echo "WRONG: $older does not sort before $newer ($what)"
    failed=1
  fi
done <<'ROWS'
a snapshot after the release it follows|1.0.0|||1.0.0|1798873335|999999999999
a later day's snapshot, whose hash sorts first|1.0.0|1798873335|999999999999|1.0.0|1798959735|111111111111
a later snapshot of the same day|1.0.0|1798873335|999999999999|1.0.0|1798873336|111111111111
a snapshot before ten o'clock, one after|1.0.0|1798873335|999999999999|1.0.0|1798884000|111111111111
the last snapshot of a year, the first of the next|1.0.0|1798761599|999999999999|1.0.0|1798761600|111111111111
a snapshot before the next release|1.0.0|1798873335|999999999999|1.0.1|||
a release after an older one|0.9.9|||1.0.0|||
a release with a two-digit part|1.9.0|||1.10.0|||
ROWS
exit "$failed"
