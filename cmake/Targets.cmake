# Helpers that give every target of the project the same warnings, the same
# precompiled Qt headers and the same way of being built (see "Build speed" in
# docs/architecture.md).

set(TOLVA_PCH_CORE
    <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QHash> <QtCore/QJsonArray>
    <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QJsonValue> <QtCore/QList>
    <QtCore/QObject> <QtCore/QString> <QtCore/QTimeZone> <QtCore/QLocale>
    <optional> <variant> <vector> <memory> <functional>)
set(TOLVA_PCH_WIDGETS ${TOLVA_PCH_CORE} <QtGui/QPainter> <QtWidgets/QWidget>)

# Debug builds make the project's libraries shared: each of the many test
# programs then links only its own objects instead of a static copy of every
# layer below it. Release (and the sanitizer build) keeps them static.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT TOLVA_FUZZ)
    set(tolva_shared_default ON)
else()
    set(tolva_shared_default OFF)
endif()
option(TOLVA_SHARED_LIBS "Build the project's libraries as shared libraries" ${tolva_shared_default})
# Each library compiles its sources in batches (unity build); a unit that cannot
# join a batch says so with set_source_files_properties(... SKIP_UNITY_BUILD_INCLUSION ON).
option(TOLVA_UNITY_BUILD "Compile each library's sources in batches" ON)
set(TOLVA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")
# The model's feature files are heavy and edited most: smaller batches keep the
# rebuild after a one-line change in one of them short.
set(TOLVA_UNITY_SMALL_BATCH_TARGETS tolva_model)
set(TOLVA_UNITY_SMALL_BATCH_SIZE 4)

# The precompiled headers are made once for the whole tree (one set for the
# core libraries, one for the widget libraries) and reused by every library.
function(tolva_pch_host name)
    set(source ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// The host of a precompiled header shared by the project's libraries.\n")
    endif()
    add_library(${name} OBJECT ${source})
    target_link_libraries(${name} PRIVATE Qt6::Core tolva_warnings)
    if(name STREQUAL "tolva_pch_widgets")
        target_link_libraries(${name} PRIVATE Qt6::Widgets)
        target_precompile_headers(${name} PRIVATE ${TOLVA_PCH_WIDGETS})
    else()
        target_precompile_headers(${name} PRIVATE ${TOLVA_PCH_CORE})
    endif()
endfunction()

# tolva_library(<name> <STATIC|SHARED> [WIDGETS] SOURCES ... LINK ...)
function(tolva_library name kind)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LINK" ${ARGN})
    if(kind STREQUAL "STATIC" AND TOLVA_SHARED_LIBS)
        set(kind SHARED)
    endif()
    add_library(${name} ${kind} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE tolva_warnings)
    set_target_properties(${name} PROPERTIES
        UNITY_BUILD ${TOLVA_UNITY_BUILD}
        UNITY_BUILD_BATCH_SIZE ${TOLVA_UNITY_BATCH_SIZE})
    if(name IN_LIST TOLVA_UNITY_SMALL_BATCH_TARGETS)
        set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TOLVA_UNITY_SMALL_BATCH_SIZE})
    endif()
    if(ARG_WIDGETS)
        set(host tolva_pch_widgets)
    else()
        set(host tolva_pch_core)
    endif()
    if(NOT TARGET ${host})
        tolva_pch_host(${host})
    endif()
    target_precompile_headers(${name} REUSE_FROM ${host})
endfunction()

# tolva_executable(<name> SOURCES ... LINK ...)
function(tolva_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK} tolva_warnings)
endfunction()
