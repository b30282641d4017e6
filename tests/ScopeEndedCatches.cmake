# Fails when the end of a server scope is handled by hand or could be
# swallowed. `ScopeEnded` is taken in one place only, the shared helpers of
# awaited calls (`model/core/Tried.h`): no other file in `src/` writes a
# handler for it. Every `catch (...)` in the model or the application is
# preceded by a handler for `ScopeEnded`; outside the helpers that handler
# fails the check itself, so there a catch-all goes altogether (a call goes
# through the helpers, plain code catches what it means to). The code after
# an await whose scope ended so never runs against the next server.
# cmake -DROOT=<source folder> -P ScopeEndedCatches.cmake
file(GLOB_RECURSE sources "${ROOT}/src/*.cpp" "${ROOT}/src/*.h")
set(failures "")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    # The helpers' own file, where the handler is written once for all.
    set(helpers OFF)
    if(shown STREQUAL "src/model/core/Tried.h")
        set(helpers ON)
    endif()
    # Catch-alls are looked at in the model and the application; the scope's
    # own question wrapper counts its question and rethrows whatever came.
    set(checked OFF)
    if(shown MATCHES "^src/(model|app)/" AND NOT shown STREQUAL "src/model/core/ServerScope.cpp")
        set(checked ON)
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
    set(handwritten 0)
    foreach(piece IN LISTS pieces)
        if(piece MATCHES "^const ScopeEnded&\\)" AND NOT helpers)
            math(EXPR handwritten "${handwritten} + 1")
        endif()
        if(checked AND piece MATCHES "^\\.\\.\\.\\)")
            math(EXPR total "${total} + 1")
            if(NOT previous MATCHES "^const ScopeEnded&\\)")
                math(EXPR missing "${missing} + 1")
            endif()
        endif()
        set(previous "${piece}")
    endforeach()
    if(missing GREATER 0)
        list(APPEND failures "${shown}: a catch-all that could swallow ScopeEnded: ${missing} of ${total}")
    endif()
    if(handwritten GREATER 0)
        list(APPEND failures "${shown}: a hand-written `catch (const ScopeEnded&)` outside the helpers: ${handwritten}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n  " listed)
    message(FATAL_ERROR "The end of a server scope handled by hand or swallowed (await through `tried`, `orNone`, "
        "`unlessEnded` or `tidiedOnEnd` of model/core/Tried.h; a catch-all goes):\n  ${listed}")
endif()
message(STATUS "ScopeEnded is taken only by the shared helpers, and no catch-all swallows it.")
