# Fails when a logging category of the program writes its debug lines by
# default: every `Q_LOGGING_CATEGORY` in src/ names its least severity,
# QtInfoMsg or above, so a normal run stays quiet below "info" while the
# user's rules (QT_LOGGING_RULES, qtlogging.ini) can still turn debug on.
# cmake -DROOT=<source folder> -P LogLevels.cmake
cmake_minimum_required(VERSION 3.22)
file(GLOB_RECURSE sources "${ROOT}/src/*.cpp" "${ROOT}/src/*.h")
set(failures "")
set(total 0)
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "Q_LOGGING_CATEGORY\\(")
    foreach(line IN LISTS lines)
        math(EXPR total "${total} + 1")
        if(NOT line MATCHES "Q_LOGGING_CATEGORY\\([A-Za-z_0-9]+, *\"[^\"]*\", *Qt(Info|Warning|Critical|Fatal)Msg\\)")
            file(RELATIVE_PATH shown "${ROOT}" "${source}")
            list(APPEND failures "${shown}: ${line}")
        endif()
    endforeach()
endforeach()
if(failures)
    list(JOIN failures "\n  " listed)
    message(FATAL_ERROR "A logging category that writes debug lines by default:\n  ${listed}")
endif()
if(total EQUAL 0)
    message(FATAL_ERROR "No logging category found under ${ROOT}/src.")
endif()
message(STATUS "All ${total} logging categories are quiet below info by default.")
