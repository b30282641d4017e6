# Compiler cache: the base directory makes cached objects portable between
# clones in different folders (paths inside it are hashed relatively).
find_program(TOLVA_CCACHE ccache)
if(TOLVA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_NOHASHDIR=1
        ${TOLVA_CCACHE})
endif()

# Warnings for the project's own code; third-party headers come in as system
# includes through their imported targets, so they never trip -Werror.
add_library(tolva_warnings INTERFACE)
target_compile_options(tolva_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Werror)
# QCoro's headers and Qt's moc output are outside our control.
target_compile_definitions(tolva_warnings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_TO_ASCII
    QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
