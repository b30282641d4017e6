# Fails when a key call could run the program inside its wait: the key
# stores and what reads keys for a connection never start an event loop of
# their own (`QEventLoop`, `processEvents`, `QCoro::waitFor`, a dialog's
# `exec`), so no timer, server answer or click runs in the middle of a change
# of connection.
# cmake -DROOT=<source folder> -P KeyWaits.cmake
cmake_minimum_required(VERSION 3.22)
set(failures "")
set(sources
    src/platform/SystemKeyring.h src/platform/SystemKeyring.cpp
    src/net/KeyStore.h src/net/KeyStore.cpp
    src/net/KeysFile.h src/net/KeysFile.cpp
    src/net/Connection.h src/net/Connection.cpp)
foreach(source IN LISTS sources)
    if(NOT EXISTS "${ROOT}/${source}")
        list(APPEND failures "${source}: missing")
        continue()
    endif()
    file(STRINGS "${ROOT}/${source}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "QEventLoop|processEvents|waitFor\\(|\\.exec\\(|->exec\\(")
            list(APPEND failures "${source}:${number}: ${line}")
        endif()
    endforeach()
endforeach()
if(failures)
    list(JOIN failures "\n  " shown)
    message(FATAL_ERROR "A key call waits in an event loop of its own:\n  ${shown}")
endif()
