# Fails when a card, question or prompt could be shown without a server
# scope. Only the hosts dim the window or the sharing panel for a card (they
# make a `TolvaModalBackdrop`): the window's modal (`WindowModal`), its sheets
# (`WindowSheets`) and the sharing panel's modal (`PeopleModal`). What each of
# them offers for showing takes the scope the card was asked on as its first
# argument, so a card can't be shown without one (the host takes it down when
# that scope ends), and the people panel's popover forms are opened the same
# way (`openPopover`).
# cmake -DROOT=<source folder> -P ScopedHosts.cmake
set(failures "")

# The hosts and their headers: each public showing member names a scope first.
set(hosts
    "WindowModal|src/app/modal/WindowModal.h|show askText"
    "WindowSheets|src/app/window/WindowSheets.h|present"
    "PeopleModal|src/app/people/PeopleView.h|show")
set(hostSources
    "src/app/modal/WindowModal.cpp"
    "src/app/window/WindowSheets.cpp"
    "src/app/people/PeopleWindow.cpp")
foreach(host IN LISTS hosts)
    string(REPLACE "|" ";" parts "${host}")
    list(GET parts 0 name)
    list(GET parts 1 header)
    list(GET parts 2 members)
    string(REPLACE " " ";" members "${members}")
    if(NOT EXISTS "${ROOT}/${header}")
        list(APPEND failures "${header}: missing")
        continue()
    endif()
    file(READ "${ROOT}/${header}" text)
    string(FIND "${text}" "class ${name} " start)
    if(start LESS 0)
        list(APPEND failures "${header}: no class ${name}")
        continue()
    endif()
    string(SUBSTRING "${text}" ${start} -1 body)
    string(FIND "${body}" "\n};" end)
    string(SUBSTRING "${body}" 0 ${end} body)
    # What the class offers: up to its first private part.
    string(FIND "${body}" "private:" private)
    if(private GREATER 0)
        string(SUBSTRING "${body}" 0 ${private} body)
    endif()
    string(REPLACE ";" "," body "${body}")
    string(REPLACE "\n" ";" lines "${body}")
    foreach(member IN LISTS members)
        set(seen FALSE)
        foreach(line IN LISTS lines)
            if(line MATCHES "^[ ]*//")
                continue()
            endif()
            if(line MATCHES "[ >]${member}\\(")
                set(seen TRUE)
                if(NOT line MATCHES "${member}\\((const )?ServerScope[& ]")
                    list(APPEND failures "${header}: ${name}::${member} without a scope first")
                endif()
            endif()
        endforeach()
        if(NOT seen)
            list(APPEND failures "${header}: no ${name}::${member}")
        endif()
    endforeach()
endforeach()

# No other view dims the window for a card of its own.
file(GLOB_RECURSE sources "${ROOT}/src/app/*.cpp" "${ROOT}/src/app/*.h")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    list(FIND hostSources "${shown}" host)
    if(host GREATER -1)
        continue()
    endif()
    file(READ "${source}" text)
    if(text MATCHES "new TolvaModalBackdrop[ ]*\\(" OR text MATCHES "public TolvaModalBackdrop")
        list(APPEND failures "${shown}: a modal host of its own")
    endif()
endforeach()

# The sharing panel's popover forms open on a scope.
file(READ "${ROOT}/src/app/people/PeopleView.cpp" people)
if(NOT people MATCHES "TolvaPopover\\* openPopover\\(const ServerScope& scope,")
    list(APPEND failures "src/app/people/PeopleView.cpp: openPopover without a scope first")
endif()

if(failures)
    list(JOIN failures "\n  " listed)
    message(FATAL_ERROR "A card, question or prompt shown without a scope:\n  ${listed}")
endif()
message(STATUS "Every card, question and prompt is shown on a scope.")
