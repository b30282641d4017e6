# Writes a fuzz target's seed corpus from what the tests already hold, so no
# fixture is copied into the tree twice:
#
#   cmake -DOUT=<dir> -DFILES=<a;b> -DSOURCES=<a;b> -DMATCH=<regex> [-DPREFIXES=<count>] -P Seeds.cmake
#
# FILES are copied whole (the test server's answers). From each of SOURCES
# every one-line string literal, raw or not, whose text (escapes undone)
# matches MATCH becomes one seed. With PREFIXES, every seed is written that
# many times instead, behind each of the characters from "0" on (for a target
# whose first byte picks its reader). Seeds are named by their MD5, so
# writing again is a no-op.

cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY "${OUT}")

# Writes `seed` behind each prefix character.
function(write_prefixed seed)
    math(EXPR last "${PREFIXES} - 1")
    foreach(index RANGE ${last})
        math(EXPR code "48 + ${index}")
        string(ASCII ${code} prefix)
        string(MD5 digest "${prefix}${seed}")
        if(NOT EXISTS "${OUT}/${digest}")
            file(WRITE "${OUT}/${digest}" "${prefix}${seed}")
        endif()
    endforeach()
endfunction()

foreach(path IN LISTS FILES)
    if(PREFIXES)
        file(READ "${path}" content)
        write_prefixed("${content}")
        continue()
    endif()
    file(MD5 "${path}" digest)
    file(COPY_FILE "${path}" "${OUT}/${digest}" ONLY_IF_DIFFERENT)
endforeach()

# R"(...)" on one line: anything up to the first )".
set(raw_literal [=[R"\(([^)
]|\)[^"
])*\)"]=])
# "..." on one line: anything but a quote or a backslash, or a backslash and
# the character it escapes.
set(literal [=["([^"\\
]|\\.)*"]=])

function(write_seed seed)
    if(seed STREQUAL "" OR NOT seed MATCHES "${MATCH}")
        return()
    endif()
    if(PREFIXES)
        write_prefixed("${seed}")
        return()
    endif()
    string(MD5 digest "${seed}")
    if(NOT EXISTS "${OUT}/${digest}")
        file(WRITE "${OUT}/${digest}" "${seed}")
    endif()
endfunction()

# Calls write_seed with each match of `pattern` in `text`, `skip` characters
# cut from its start and `cut` from its end; escapes are undone when
# `escaped`.
function(write_literals text pattern skip cut escaped)
    while(TRUE)
        string(REGEX MATCH "${pattern}" found "${text}")
        if(found STREQUAL "")
            break()
        endif()
        string(FIND "${text}" "${found}" at)
        string(LENGTH "${found}" length)
        math(EXPR after "${at} + ${length}")
        string(SUBSTRING "${text}" ${after} -1 text)

        math(EXPR inner "${length} - ${skip} - ${cut}")
        string(SUBSTRING "${found}" ${skip} ${inner} seed)
        if(escaped)
            string(REPLACE [[\\]] "@BACKSLASH@" seed "${seed}")
            string(REPLACE [[\n]] "\n" seed "${seed}")
            string(REPLACE [[\r]] "\r" seed "${seed}")
            string(REPLACE [[\t]] "\t" seed "${seed}")
            string(REPLACE [[\"]] "\"" seed "${seed}")
            string(REPLACE "@BACKSLASH@" [[\]] seed "${seed}")
        endif()
        write_seed("${seed}")
    endwhile()
endfunction()

foreach(source IN LISTS SOURCES)
    file(READ "${source}" text)
    write_literals("${text}" "${raw_literal}" 3 2 FALSE)
    string(REGEX REPLACE "${raw_literal}" "" text "${text}")
    write_literals("${text}" "${literal}" 1 1 TRUE)
endforeach()
