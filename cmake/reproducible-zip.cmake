# Run by CPack after it made the Windows ZIP: makes it again so that it depends on nothing but
# its files' contents. CPack's entries carry the time of the build and the owner's ids; here
# each entry carries the date SOURCE_DATE_EPOCH (in UTC, as a ZIP's date has no zone), the
# permissions 0755 for the program and 0644 for the rest, no extra attributes, and the entries
# stand in the order of their names.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/reproducible-zip")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${tree}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${package}" WORKING_DIRECTORY "${tree}"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
  list(SORT entries)
  foreach(entry IN LISTS entries)
    set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    if(entry MATCHES "\\.exe$")
      list(APPEND permissions OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
    endif()
    file(CHMOD "${tree}/${entry}" PERMISSIONS ${permissions})
  endforeach()
  execute_process(COMMAND touch -d "@$ENV{SOURCE_DATE_EPOCH}" ${entries}
                  WORKING_DIRECTORY "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${package}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X "${package}" -- ${entries}
                  WORKING_DIRECTORY "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
