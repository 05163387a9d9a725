# Prints one version in one format's form, as the build makes it: cmake -DFORMAT=debian|rpm|arch
# -DRELEASE=1.0.0 [-DTIME=<seconds since 1970> -DHASH=<commit>] -P version_form.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/version-forms.cmake)
saladorium_version_forms(version "${RELEASE}" "${TIME}" "${HASH}")
if(FORMAT STREQUAL "debian")
  message("${version}")
elseif(FORMAT STREQUAL "rpm")
  message("${version_RPM}")
elseif(FORMAT STREQUAL "arch")
  message("${version_ARCH}")
else()
  message(FATAL_ERROR "no such format: ${FORMAT}")
endif()
