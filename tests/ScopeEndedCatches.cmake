# Fails when a catch-all in the model or the application could swallow the
# end of a server scope: every `catch (...)` there is preceded by a handler of
# its own for `ScopeEnded` (as a rule `catch (const ScopeEnded&) { throw; }`),
# so that the code after an await whose scope ended never runs against the
# next server.
# cmake -DROOT=<source folder> -P ScopeEndedCatches.cmake
file(GLOB_RECURSE sources "${ROOT}/src/model/*.cpp" "${ROOT}/src/model/*.h" "${ROOT}/src/app/*.cpp" "${ROOT}/src/app/*.h")
set(failures "")
foreach(source IN LISTS sources)
    # The scope's own question wrapper counts its question and rethrows.
    if(source MATCHES "/ServerScope\\.cpp$")
        continue()
    endif()
    file(READ "${source}" text)
    # Each piece of the list below begins where a handler does: semicolons
    # and brackets would split or join the pieces otherwise.
    string(REPLACE ";" "" text "${text}")
    string(REPLACE "[" "" text "${text}")
    string(REPLACE "]" "" text "${text}")
    string(REPLACE "catch (" ";" pieces "${text}")
    set(previous "")
    set(total 0)
    set(missing 0)
    foreach(piece IN LISTS pieces)
        if(piece MATCHES "^\\.\\.\\.\\)")
            math(EXPR total "${total} + 1")
            if(NOT previous MATCHES "^const ScopeEnded&\\)")
                math(EXPR missing "${missing} + 1")
            endif()
        endif()
        set(previous "${piece}")
    endforeach()
    if(missing GREATER 0)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        list(APPEND failures "${shown}: ${missing} of ${total}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n  " listed)
    message(FATAL_ERROR "A catch-all without a `catch (const ScopeEnded&)` before it:\n  ${listed}")
endif()
message(STATUS "Every catch-all lets ScopeEnded through.")
