# Helpers that give every target of the project the same warnings and
# precompiled Qt headers.

set(TOLVA_PCH_CORE
    <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QHash> <QtCore/QJsonArray>
    <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QJsonValue> <QtCore/QList>
    <QtCore/QObject> <QtCore/QString> <QtCore/QTimeZone> <QtCore/QLocale>
    <optional> <variant> <vector> <memory> <functional>)
set(TOLVA_PCH_WIDGETS ${TOLVA_PCH_CORE} <QtGui/QPainter> <QtWidgets/QWidget>)

# tolva_library(<name> <STATIC|SHARED> [WIDGETS] SOURCES ... LINK ...)
function(tolva_library name kind)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} ${kind} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE tolva_warnings)
    if(ARG_WIDGETS)
        target_precompile_headers(${name} PRIVATE ${TOLVA_PCH_WIDGETS})
    else()
        target_precompile_headers(${name} PRIVATE ${TOLVA_PCH_CORE})
    endif()
endfunction()

# tolva_executable(<name> SOURCES ... LINK ...)
function(tolva_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK} tolva_warnings)
endfunction()
