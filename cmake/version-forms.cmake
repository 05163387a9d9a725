# The forms of one version of saladorium: the program's own (also the source archive's label
# and the Debian package's), the RPM's and the Arch package's. A release is the project's
# version in all three. A snapshot adds its commit's time (UTC), which grows with the history,
# before its commit's hash, in each tool's usual form, so that under dpkg, rpm and pacman alike
# it sorts after the release it follows, after every earlier snapshot and before the next
# release. This file defines a function alone, for the build and for cmake -P alike.

# Sets `prefix` (the program's form), `prefix`_RPM and `prefix`_ARCH of the release `release`,
# or of its snapshot at the commit `hash` made at `time` (seconds since 1970). A `time` of
# "unknown" names a tree that cannot tell its commit; an empty one names the release itself.
function(saladorium_version_forms prefix release time hash)
  if(time STREQUAL "")
    set(forms "${release}" "${release}" "${release}")
  elseif(time STREQUAL "unknown")
    set(forms "${release}+unknown" "${release}^unknown" "${release}.unknown")
  else()
    # string(TIMESTAMP) reads its time from SOURCE_DATE_EPOCH; the caller's is put back.
    set(caller_epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} "${time}")
    string(TIMESTAMP stamp "%Y%m%d.%H%M%S" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${caller_epoch}")
    string(SUBSTRING "${hash}" 0 7 hash)
    set(forms "${release}+git${stamp}.${hash}" "${release}^${stamp}git${hash}"
              "${release}.r${stamp}.g${hash}")
  endif()
  list(GET forms 0 plain)
  list(GET forms 1 rpm)
  list(GET forms 2 arch)
  set(${prefix} "${plain}" PARENT_SCOPE)
  set(${prefix}_RPM "${rpm}" PARENT_SCOPE)
  set(${prefix}_ARCH "${arch}" PARENT_SCOPE)
endfunction()
