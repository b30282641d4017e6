# Fails when a view does a command's work itself. A view (`src/app/`) calls one
# model command and shows what it changes: it makes no command scope
# (`CommandScope`, `CalendarModel::command()`), takes no command's client
# (`outlivingScope`), and tells or lands no command's outcome in an account
# (a command's `tell` or `land`, the model's `shownAgain()`). Those are the
# model's, where the command runs to its end on its own server, is told in its
# own account and is waited for by the quit. Each offence is named with its line.
# cmake -DROOT=<source folder> -P ViewCommands.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Offences.cmake)

file(GLOB_RECURSE sources "${ROOT}/src/app/*.cpp" "${ROOT}/src/app/*.h")
list(SORT sources)
set(failures "")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    code_text(text "${source}")
    offences(failures "${text}" "${shown}" "CommandScope" "a command scope (CommandScope)")
    offences(failures "${text}" "${shown}" "(\\.|->)command\\(\\)" "a command begun (command())")
    offences(failures "${text}" "${shown}" "outlivingScope" "a command's client (outlivingScope)")
    offences(failures "${text}" "${shown}" "[A-Za-z_]*[Cc]ommand[A-Za-z_]*(\\.|->)(tell|land)\\("
        "a command's outcome told or landed (tell, land)")
    offences(failures "${text}" "${shown}" "shownAgain\\(\\)" "an account's kept outcomes (shownAgain())")
endforeach()
if(failures)
    list(JOIN failures "\n  " listed)
    message(FATAL_ERROR "A view doing a command's work (call the model's command and show what it changes):\n"
        "  ${listed}")
endif()
message(STATUS "No view makes a command, takes its client or tells its outcome.")
