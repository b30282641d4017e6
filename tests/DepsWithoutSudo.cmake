# scripts/deps as a user other than root on a minimal system, where packages
# are missing and there is no sudo: it stops, names what is missing and says
# how to install it as root, rather than failing on a command it lacks.
# The script runs with a PATH of its own: bash, an `id` that answers a user's
# id, a `dpkg-query` that knows no package, and nothing else (no sudo, no npm).
# cmake -DROOT=<source folder> -DWORK=<scratch folder> -P DepsWithoutSudo.cmake
cmake_minimum_required(VERSION 3.22)
find_program(BASH bash REQUIRED)
set(bin "${WORK}/deps-without-sudo")
file(REMOVE_RECURSE "${bin}")
file(MAKE_DIRECTORY "${bin}")
file(CREATE_LINK "${BASH}" "${bin}/bash" SYMBOLIC)
file(WRITE "${bin}/id" "#!${BASH}\necho 1000\n")
file(WRITE "${bin}/dpkg-query" "#!${BASH}\nexit 1\n")
file(CHMOD "${bin}/id" "${bin}/dpkg-query" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "PATH=${bin}" "${BASH}" "${ROOT}/scripts/deps" clang
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 30)
set(said "${out}${err}")
set(failures "")
if(result EQUAL 0)
    list(APPEND failures "it succeeded, though nothing could be installed")
endif()
if(said MATCHES "command not found")
    list(APPEND failures "it ran a command the system lacks")
endif()
foreach(expected IN ITEMS "missing: " "no sudo" "as root"
        "apt-get update && apt-get install --no-install-recommends ")
    string(FIND "${said}" "${expected}" at)
    if(at LESS 0)
        list(APPEND failures "it does not say \"${expected}\"")
    endif()
endforeach()
# The packages it names are the ones to install: the list's own, those the
# caller asked for, and npm, which the PATH lacks.
foreach(package IN ITEMS cmake qt6-base-dev clang npm)
    if(NOT said MATCHES "install --no-install-recommends[^\n]* ${package}[ \n]")
        list(APPEND failures "the command to run as root leaves out ${package}")
    endif()
endforeach()
file(REMOVE_RECURSE "${bin}")
if(failures)
    list(JOIN failures "\n  " listed)
    message(FATAL_ERROR "scripts/deps without sudo (exit ${result}):\n  ${listed}\nIt said:\n${said}")
endif()
message(STATUS "scripts/deps without sudo says what to install as root:\n${said}")
