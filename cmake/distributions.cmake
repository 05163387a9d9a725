# The RPM spec file and the Arch package's PKGBUILD, made of packaging/ with this build's
# version, in packaging/ of the build folder (tools/release ships them with the source
# archive), in each tool's own form of the version (cmake/version-forms.cmake).
set(SALADORIUM_RPM_VERSION "${SALADORIUM_VERSION_RPM}")
set(SALADORIUM_ARCH_VERSION "${SALADORIUM_VERSION_ARCH}")
# The home page where reports go, or a line that says there is none yet.
if(SALADORIUM_HOMEPAGE)
  set(SALADORIUM_RPM_URL "URL:            ${SALADORIUM_HOMEPAGE}")
  set(SALADORIUM_ARCH_URL "url='${SALADORIUM_HOMEPAGE}'")
else()
  set(SALADORIUM_RPM_URL "# No URL: the project has no public home yet.")
  set(SALADORIUM_ARCH_URL "# No url: the project has no public home yet.")
endif()
saladorium_rpm_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md
                         ${PROJECT_BINARY_DIR}/packaging/rpm-changelog "${SALADORIUM_RPM_VERSION}"
                         ${SALADORIUM_IS_RELEASE} "${SALADORIUM_DATE}")
file(READ ${PROJECT_BINARY_DIR}/packaging/rpm-changelog SALADORIUM_RPM_CHANGELOG)
string(STRIP "${SALADORIUM_RPM_CHANGELOG}" SALADORIUM_RPM_CHANGELOG)
# The RPM spec file is named by the suffix that `rpmbuild -ta` looks for in an archive.
configure_file(packaging/rpm/saladorium.spec.in packaging/saladorium.spec @ONLY)
configure_file(packaging/arch/PKGBUILD.in packaging/PKGBUILD @ONLY)
