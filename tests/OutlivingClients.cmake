# Fails when a client that outlives its scope is taken anywhere but from a
# command. Such a client sends writes and hears their answers after a switch;
# only a command's (`CommandScope::api()`, src/model/core/CommandScope.cpp)
# may be one, so that every write that outlives its scope is a command's: sent
# through `CommandScope::send`, its failure told in its own account, and waited
# for by the quit. The transport (`src/net/`) defines and reads the flag. Each
# offence is named with its line.
# cmake -DROOT=<source folder> -P OutlivingClients.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Offences.cmake)

set(home "src/model/core/CommandScope.cpp")
file(GLOB_RECURSE sources "${ROOT}/src/*.cpp" "${ROOT}/src/*.h")
list(SORT sources)
set(failures "")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    if(shown MATCHES "^src/net/")
        continue()
    endif()
    code_text(text "${source}")
    if(shown STREQUAL home)
        # The command's own client, once, in its body alone.
        string(REGEX REPLACE "(AdminAPI CommandScope::api\\(\\) const\n{[^}]*)outlivingScope(\\(\\)[^}]*})"
            "\\1itsOwnClient\\2" text "${text}")
    endif()
    offences(failures "${text}" "${shown}" "outlivingScope" "outlivingScope() outside CommandScope::api()")
    offences(failures "${text}" "${shown}" "outlivesScope" "outlivesScope outside the transport")
endforeach()
if(failures)
    list(JOIN failures "\n  " listed)
    message(FATAL_ERROR "A client outliving its scope taken past a command (send through `CommandScope::send`, "
        "which makes its request with the command's client):\n  ${listed}")
endif()
message(STATUS "Only a command's client outlives its scope.")
