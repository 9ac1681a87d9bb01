# CPack pre-build script: strips the installed programs as Debian's dh_strip
# does (plain stripping leaves the .comment and .note sections behind).
file(GLOB_RECURSE programs LIST_DIRECTORIES false
     ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/* ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/libexec/*)
foreach(program IN LISTS programs)
  if(NOT IS_SYMLINK ${program})
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
