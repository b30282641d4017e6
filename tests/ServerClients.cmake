# Fails when production code gets a server client past the server scope: only
# the scope (`src/model/ServerScope.cpp`), the transport itself (`src/net/`)
# and the sign-in screens (`src/app/signin/`) may take a connection's unscoped
# client or build a client of their own; everything else asks its scope
# (`ServerScope::api`), so nothing begun on one server or account is sent to
# another. The views (`src/app/`, the sign-in screens aside) go further: they
# reach the server only through the model's sections, whose commands take the
# scope the view took when the user acted; none of them calls `api()` on a
# scope or takes an `AdminAPI` (its nested types, `AdminAPI::ZoomStatus`, are
# only records).
# cmake -DROOT=<source folder> -P ServerClients.cmake
file(GLOB_RECURSE sources "${ROOT}/src/*.cpp" "${ROOT}/src/*.h")
set(failures "")
foreach(source IN LISTS sources)
    if(source MATCHES "/src/net/" OR source MATCHES "/src/app/signin/" OR source MATCHES "/ServerScope\\.cpp$")
        continue()
    endif()
    file(READ "${source}" text)
    set(found "")
    if(text MATCHES "unscopedClient\\(")
        list(APPEND found "unscopedClient()")
    endif()
    if(text MATCHES "AdminAPI[ ]?{" OR text MATCHES "AdminAPI[ ]*\\([^)]")
        list(APPEND found "a client of its own")
    endif()
    set(view FALSE)
    if(source MATCHES "/src/app/")
        set(view TRUE)
    endif()
    if(view)
        if(text MATCHES "(\\.|->)api\\(\\)")
            list(APPEND found "a view calling api()")
        endif()
        if(text MATCHES "AdminAPI[ \t]*[A-Za-z_&*>),]")
            list(APPEND found "a view taking an AdminAPI")
        endif()
    endif()
    if(found)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        list(JOIN found ", " what)
        list(APPEND failures "${shown}: ${what}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n  " listed)
    message(FATAL_ERROR "A server client taken past the scope:\n  ${listed}")
endif()
message(STATUS "Every server client comes from a scope.")
