# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the package's files are staged and
# before it packs them: takes the compilers' and linker's notes (.comment) out
# of every program and library, as a distribution's package build does. CPack
# then moves the debug information into the debug package and leaves a
# .gnu_debuglink in each file.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    execute_process(COMMAND "${CPACK_TOLVA_OBJCOPY}" --remove-section=.comment "${file}"
        RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not strip .comment from ${file}: ${error}")
    endif()
endforeach()
