# Compiler cache. The build folder is part of every object's hash: a
# precompiled header holds the absolute paths of the headers it was made
# from, so one made in another clone would compile this clone's sources
# against that clone's headers.
find_program(TOLVA_CCACHE ccache)
if(TOLVA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_HASHDIR=1
        ${TOLVA_CCACHE})
endif()
# clang writes the modification time of every header it read into a
# precompiled header and refuses the header once one of them has another time
# (a reinstalled Qt, a fresh checkout), so a precompiled header that the cache
# hands back would fail the build. Without the times the cache can keep it;
# the sloppiness above already leaves the headers' times out of the hash.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# Warnings for the project's own code; third-party headers come in as system
# includes through their imported targets, so they never trip -Werror.
# TOLVA_WERROR=OFF keeps the warnings but lets them pass: the package build
# (scripts/deb) turns it off, so that a newer compiler's new warnings cannot
# break a distribution's build of a release.
option(TOLVA_WERROR "Treat the project's warnings as errors" ON)
add_library(tolva_warnings INTERFACE)
target_compile_options(tolva_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wno-missing-field-initializers $<$<BOOL:${TOLVA_WERROR}>:-Werror>)
# In a unity build each source is an included file, so GCC would take a class
# of one source deriving from a type in that source's anonymous namespace for
# one defined in a header; within one source it is sound.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tolva_warnings INTERFACE -Wno-subobject-linkage)
endif()
# QCoro's headers and Qt's moc output are outside our control.
target_compile_definitions(tolva_warnings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_TO_ASCII
    QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)

# Linking is a large share of a Debug build (some hundred programs): take mold,
# else lld, when the compiler can use it (scripts/deps installs mold).
# TOLVA_LINKER names one, or "default" for the system's.
set(TOLVA_LINKER "" CACHE STRING "Linker for -fuse-ld (empty: mold, else lld, else the default)")
if(TOLVA_LINKER STREQUAL "")
    include(CheckLinkerFlag)
    foreach(linker mold lld)
        check_linker_flag(CXX -fuse-ld=${linker} TOLVA_HAVE_LD_${linker})
        if(TOLVA_HAVE_LD_${linker})
            add_link_options(-fuse-ld=${linker})
            message(STATUS "Linking with ${linker}")
            break()
        endif()
    endforeach()
elseif(NOT TOLVA_LINKER STREQUAL "default")
    add_link_options(-fuse-ld=${TOLVA_LINKER})
endif()
