# Fails where a call is awaited in the expression that makes it. GCC 12 may
# destroy a temporary of a `co_await`'s full expression twice (a lambda with
# captures, a string, the task itself), so every awaited task, future or
# awaitable is made first, in a statement of its own, and its name awaited
# (`co_await std::move(task)`, `co_await *future`). Making it first changes
# what it may refer to: an object whose member coroutine it is, or a value
# its coroutine takes by reference, must outlive that statement too, so it is
# named as well. Each offence is named with its line.
# cmake -DROOT=<source folder> -P NamedAwaits.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Offences.cmake)

file(GLOB_RECURSE sources
    "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/tests/*.h"
    "${ROOT}/bench/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/fuzz/*.cpp" "${ROOT}/fuzz/*.h")
list(SORT sources)
set(failures "")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    code_text(text "${source}")
    # Awaiting a name handed on as an rvalue is the form asked for.
    string(REGEX REPLACE "co_await[ \t\n]+std::move\\([A-Za-z_][A-Za-z0-9_]*\\)" "co_await_named" text "${text}")
    offences(failures "${text}" "${shown}" "co_await[ \t\n]+[A-Za-z0-9_:.*<>()-]*\\("
        "a call awaited where it is made (name it first)")
endforeach()
if(failures)
    list(LENGTH failures count)
    list(JOIN failures "\n  " listed)
    message(FATAL_ERROR "${count} calls awaited where they are made (make each first, then await its name):\n"
        "  ${listed}")
endif()
message(STATUS "Every awaited call is made first and awaited by its name.")
