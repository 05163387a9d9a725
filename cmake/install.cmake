# Installation (the program, its manual page and its documentation) and the Debian package;
# for Windows, a ZIP with the program, the README and the licence.

# CPack reads the date for its archives from its own environment.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-project.cmake)
file(CONFIGURE OUTPUT cpack-project.cmake
     CONTENT "set(ENV{SOURCE_DATE_EPOCH} \"${SALADORIUM_SOURCE_DATE_EPOCH}\")\n")

if(EMSCRIPTEN)
  # The site, laid out by web/, packed as it stands, reproducibly.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME saladorium)
  set(CPACK_PACKAGE_VERSION "${SALADORIUM_VERSION}")
  set(CPACK_SYSTEM_NAME web)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/reproducible-zip.cmake)
  include(CPack)
  return()
endif()

if(WIN32)
  # The ZIP's README is Windows' own, with CR LF line ends, which Notepad of any age shows.
  configure_file(doc/windows-README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS saladorium RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME saladorium)
  set(CPACK_PACKAGE_VERSION "${SALADORIUM_VERSION}")
  set(CPACK_SYSTEM_NAME windows-x86_64)
  # The program ships without its debug information, and the ZIP is made again with the
  # source's date, a fixed order and fixed permissions, so that two builds give the same bytes.
  set(CPACK_STRIP_FILES ON)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/reproducible-zip.cmake)
  include(CPack)
  return()
endif()

include(GNUInstallDirs)
# Before anything is installed, the folders of the install that do not exist yet are noted in
# the build folder, so that the uninstall target removes only what the install made. CPack's
# own installs into its staging folder (under _CPack_Packages) are no install to undo.
install(CODE "
  string(FIND \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\" \"${PROJECT_BINARY_DIR}/_CPack_Packages/\"
         staged)
  if(NOT staged EQUAL 0)
    foreach(folder IN ITEMS \"${CMAKE_INSTALL_BINDIR}\" \"${CMAKE_INSTALL_MANDIR}/man1\"
                            \"${CMAKE_INSTALL_DOCDIR}\")
      set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${folder}\")
      while(NOT EXISTS \"\${path}\")
        file(APPEND \"${PROJECT_BINARY_DIR}/install_made_folders.txt\" \"\${path}\\n\")
        get_filename_component(path \"\${path}\" DIRECTORY)
      endwhile()
    endforeach()
  endif()")
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing what cmake --install put in place" VERBATIM)
# The folders that an install makes are 0755 whatever the umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
install(TARGETS saladorium RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program carries no compiler identification either (cmake --install --strip, and the
# package).
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:saladorium>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

# The manual page carries the source's date and the version; the Debian changelog is made from
# CHANGELOG.md. Debian ships both compressed, and gzip -n keeps the build reproducible. The
# manual points at the documentation where the install puts it: one page for a plain install
# under its prefix, and one for the Debian package under /usr.
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
# The project has no mail address yet: .invalid says so.
set(CPACK_PACKAGE_CONTACT "The saladorium developers <saladorium@users.noreply.invalid>")
if(SALADORIUM_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SALADORIUM_HOMEPAGE}")
endif()
set(SALADORIUM_DOCDIR "${CMAKE_INSTALL_FULL_DOCDIR}")
configure_file(doc/saladorium.1.in saladorium.1 @ONLY)
set(SALADORIUM_DOCDIR "/usr/share/doc/saladorium")
configure_file(doc/saladorium.1.in debian/saladorium.1 @ONLY)
saladorium_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_BINARY_DIR}/changelog
                            "${SALADORIUM_VERSION}" ${SALADORIUM_IS_RELEASE} "${SALADORIUM_DATE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
include(${CMAKE_CURRENT_LIST_DIR}/distributions.cmake)
foreach(doc saladorium.1 debian/saladorium.1 changelog)
  add_custom_command(OUTPUT ${doc}.gz
    COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/${doc} > ${doc}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/${doc} VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS saladorium.1.gz debian/saladorium.1.gz changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/saladorium.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT manual)
install(FILES ${PROJECT_BINARY_DIR}/debian/saladorium.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES README.md ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian's copyright file, in Debian's own format, goes in the Debian package only.
install(FILES doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
# The licence's text, for a plain install; the Debian package has it in its copyright file.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

# The Debian package: cpack -G DEB (or the package preset).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME saladorium)
set(CPACK_PACKAGE_VERSION "${SALADORIUM_VERSION}")
set(CPACK_PACKAGE_VENDOR "The saladorium developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console fruit salad made in Josephus order")
# CPack writes the description as it stands; Debian wants its lines under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "saladorium greets the user, builds a ring of 27 fruits, asks for a first"
  "fruit and a counting interval, and takes the fruits out of the ring in"
  "Josephus order, announcing each, until one is left.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# CPack names the build machine's architecture; a cross build's package is for its target.
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE saladorium_triplet
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND dpkg-architecture -t ${saladorium_triplet} -q DEB_HOST_ARCH
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    message(WARNING "dpkg-architecture (dpkg-dev) does not know ${saladorium_triplet}: a "
                    "Debian package made here would carry the build machine's architecture")
    unset(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# What a plain install lays out but the licence's own file and the manual page for its prefix,
# and the package's own files.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};saladorium;Unspecified;/" "${PROJECT_BINARY_DIR};saladorium;debian;/")
if(SALADORIUM_STATIC)
  # A static program needs no shared library; the package names the sources of the C and C++
  # runtimes built into it, as Debian asks of statically linked packages.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  # lintian takes a static position-independent program for a shared library without its
  # prerequisites, and names a static one at a fixed address as what it is. The override
  # belongs to the Debian package only: a plain install leaves it out.
  if(SALADORIUM_LINKER_ACCEPTS_STATIC_PIE)
    set(SALADORIUM_LINTIAN_TAG shared-library-lacks-prerequisites)
  else()
    set(SALADORIUM_LINTIAN_TAG statically-linked-binary)
  endif()
  configure_file(doc/lintian-overrides.in lintian-overrides @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME saladorium
          COMPONENT debian EXCLUDE_FROM_ALL)
  include(${CMAKE_CURRENT_LIST_DIR}/built-using.cmake)
  saladorium_built_using(SALADORIUM_BUILT_USING)
  if(SALADORIUM_BUILT_USING)
    set(CPACK_SALADORIUM_BUILT_USING "${SALADORIUM_BUILT_USING}")
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/add-built-using.cmake)
  endif()
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
# The source archive is tools/release's (the tracked files only, reproducibly): CPack's would
# take the build tree, so the package_source target says where to go instead.
file(WRITE ${CPACK_SOURCE_OUTPUT_CONFIG_FILE}
     "message(FATAL_ERROR \"the source archive is made by tools/release --source\")\n")
