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

# Units above the model nearly all read the model's header, which on its own
# takes longer to parse than the rest of a unit: their precompiled headers hold it.
set(TOLVA_PCH_MODEL
    <QtCore/QCborValue> <QtCore/QCborMap> <QtCore/QCborArray> <QtCore/QVariant> <QtCore/QUrl>
    <QtCore/QUuid> <QtCore/QCoreApplication> <QtCore/QTemporaryDir> <QtCore/QFile> <QtCore/QDir>
    <QtCore/QTimer> <QtCore/QSet> <QtCore/QMap> ${PROJECT_SOURCE_DIR}/src/model/core/CalendarModel.h)
set(TOLVA_PCH_MODEL_WIDGETS
    <QtGui/QImage> <QtGui/QPainterPath> <QtGui/QFontMetricsF> <QtGui/QGuiApplication>
    <QtWidgets/QApplication> <QtWidgets/QLabel>)

# The precompiled headers are made once for the whole tree (one set for the
# core libraries, one for the widget libraries, and both again with the
# model's header for what builds on the model) and reused by every library and
# by the test suites that link the model.
function(tolva_pch_host name)
    set(source ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// The host of a precompiled header shared by the project's libraries.\n")
    endif()
    add_library(${name} OBJECT ${source})
    # The host has nothing to moc.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE Qt6::Core tolva_warnings)
    set(headers ${TOLVA_PCH_CORE})
    if(name MATCHES "widgets$")
        target_link_libraries(${name} PRIVATE Qt6::Widgets)
        set(headers ${TOLVA_PCH_WIDGETS})
    endif()
    if(name MATCHES "^tolva_pch_model")
        # The model's usage requirements without a dependency on the model
        # itself, which reuses this header too.
        target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:tolva_model,INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:tolva_model,INTERFACE_COMPILE_DEFINITIONS>)
        list(APPEND headers ${TOLVA_PCH_MODEL})
        if(name MATCHES "widgets$")
            list(APPEND headers ${TOLVA_PCH_MODEL_WIDGETS})
        endif()
    endif()
    target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# tolva_links(<out> <wanted> <target or library>...): whether linking these
# brings in <wanted> (directly or through the project's libraries).
function(tolva_links out wanted)
    set(result OFF)
    set(pending ${ARGN})
    set(seen)
    while(pending)
        list(POP_FRONT pending item)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        if(item STREQUAL wanted)
            set(result ON)
            break()
        endif()
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            list(APPEND pending ${aliased})
        endif()
        get_target_property(type ${item} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${item} LINK_LIBRARIES)
            if(links)
                list(APPEND pending ${links})
            endif()
        endif()
        get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
        if(links)
            list(APPEND pending ${links})
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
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
    tolva_links(model tolva_model ${ARG_LINK})
    if(name STREQUAL "tolva_model")
        set(model ON)
    endif()
    tolva_reuse_pch(${name} ${ARG_WIDGETS} ${model})
    # The application's own libraries are installed with it (cmake/Install.cmake).
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/src(/|$)")
        set_property(GLOBAL APPEND PROPERTY TOLVA_PROGRAM_LIBRARIES ${name})
    endif()
endfunction()

# tolva_reuse_pch(<target> <widgets> <model>): the target reuses the tree's
# precompiled header of its kind, made the first time one is asked for.
function(tolva_reuse_pch name widgets model)
    if(model)
        set(host tolva_pch_model)
    else()
        set(host tolva_pch)
    endif()
    if(widgets)
        set(host ${host}_widgets)
    else()
        set(host ${host}_core)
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
