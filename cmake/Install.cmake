# What `cmake --install` puts where, and the Debian package CPack makes of it
# (`cpack -G DEB` in the build folder; scripts/deb does both).
#
#   bin/tolva, bin/tolva-notifier
#   lib/<arch>/tolva/        the project's own shared libraries (a Debug build has
#                            them), found from bin through the RPATH
#   share/applications/tolva.desktop
#   share/icons/hicolor/scalable/apps/tolva.svg, .../256x256/apps/tolva.png
#   share/metainfo/org.tolva.calendar.metainfo.xml
#
# An install like this has no identity file, so the self-updater never
# replaces it in place: it opens the release page instead.

include(GNUInstallDirs)

# What the AppStream file and the package say of the project. Each is a
# setting (-D...=); left empty, the first two are left out and the date is
# worked out from the version.
#   TOLVA_HOMEPAGE         the project's web page: the AppStream file's home page,
#                          bug tracker (<page>/issues) and screenshot
#                          (<page>/shots/tolva.png), and the package's home page.
#                          Those addresses exist only with a page to hang on, so
#                          without one they are left out.
#   TOLVA_PROJECT_LICENSE  the program's SPDX licence. No licence has been
#                          granted for it, so by default it says so
#                          ("LicenseRef-proprietary").
#   TOLVA_RELEASE_DATE     the day this version was released (YYYY-MM-DD): by
#                          default the day of the commit that set the project's
#                          version, or, outside a git checkout, today (or the
#                          day of SOURCE_DATE_EPOCH when that is set).
# Build folders configured before these defaults hold the old placeholders
# (a page under the reserved .example domain, a fixed day): those go.
if(TOLVA_HOMEPAGE STREQUAL "https://tolva.example")
    unset(TOLVA_HOMEPAGE CACHE)
endif()
if(TOLVA_RELEASE_DATE STREQUAL "2026-12-19")
    unset(TOLVA_RELEASE_DATE CACHE)
endif()
set(TOLVA_HOMEPAGE "" CACHE STRING "The project's web page, for the AppStream file and the package (none when empty)")
set(TOLVA_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "The SPDX licence of the program, for the AppStream file")
set(TOLVA_RELEASE_DATE "" CACHE STRING
    "The day this version was released (YYYY-MM-DD); empty: the day of the commit that set the version")

# tolva_release_date(<variable>): TOLVA_RELEASE_DATE, else the day the
# project's version was set.
function(tolva_release_date variable)
    if(TOLVA_RELEASE_DATE)
        if(NOT TOLVA_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
            message(FATAL_ERROR "TOLVA_RELEASE_DATE must be a day as YYYY-MM-DD, not \"${TOLVA_RELEASE_DATE}\"")
        endif()
        set(${variable} ${TOLVA_RELEASE_DATE} PARENT_SCOPE)
        return()
    endif()
    set(day)
    find_package(Git QUIET)
    if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        execute_process(
            COMMAND ${GIT_EXECUTABLE} log -1 --format=%cs "-Sproject(Tolva VERSION ${PROJECT_VERSION}" -- CMakeLists.txt
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE day
            OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
    endif()
    if(NOT day MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
        string(TIMESTAMP day "%Y-%m-%d" UTC)
    endif()
    set(${variable} ${day} PARENT_SCOPE)
endfunction()

set(TOLVA_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tolva)
file(RELATIVE_PATH tolva_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${TOLVA_PRIVATE_LIBDIR})

function(tolva_install_rules)
    get_property(libraries GLOBAL PROPERTY TOLVA_PROGRAM_LIBRARIES)
    foreach(library IN LISTS libraries)
        get_target_property(type ${library} TYPE)
        if(type STREQUAL "SHARED_LIBRARY")
            set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
            install(TARGETS ${library} LIBRARY DESTINATION ${TOLVA_PRIVATE_LIBDIR})
        endif()
    endforeach()
    set_target_properties(tolva tolva-notifier PROPERTIES INSTALL_RPATH "$ORIGIN/${tolva_bin_to_lib}")
    install(TARGETS tolva tolva-notifier RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    set(resources ${PROJECT_SOURCE_DIR}/src/app/resources)
    install(FILES ${PROJECT_BINARY_DIR}/share/applications/tolva.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${resources}/tolva.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${PROJECT_BINARY_DIR}/share/icons/hicolor/256x256/apps/tolva.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
    # The parts that hang on the home page, only with one.
    tolva_release_date(TOLVA_RELEASE_DAY)
    set(TOLVA_HOMEPAGE_URLS)
    set(TOLVA_SCREENSHOTS)
    if(TOLVA_HOMEPAGE)
        string(REGEX REPLACE "/+$" "" page "${TOLVA_HOMEPAGE}")
        set(TOLVA_HOMEPAGE_URLS
            "  <url type=\"homepage\">${page}</url>\n  <url type=\"bugtracker\">${page}/issues</url>\n")
        string(CONCAT TOLVA_SCREENSHOTS "  <screenshots>\n" "    <screenshot type=\"default\">\n"
            "      <caption>A week of calendars with the sidebar open</caption>\n"
            "      <image type=\"source\" width=\"1440\" height=\"900\">${page}/shots/tolva.png</image>\n"
            "    </screenshot>\n" "  </screenshots>\n")
    endif()
    configure_file(${resources}/org.tolva.calendar.metainfo.xml.in
        ${PROJECT_BINARY_DIR}/share/metainfo/org.tolva.calendar.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/share/metainfo/org.tolva.calendar.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endfunction()

# The Debian package. Its run-time dependencies come from dpkg-shlibdeps,
# which finds the private libraries through their RUNPATH ($ORIGIN).
set(CPACK_PACKAGE_NAME tolva)
set(CPACK_PACKAGE_VENDOR "The Tolva developers")
set(CPACK_PACKAGE_CONTACT "The Tolva developers <tolva@tolva.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calendars, bookings and availability")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop calendar for an account on an Orvanta booking and availability server: your Google and iCloud\n calendars, when you can be booked, and the bookings that come in.")
if(TOLVA_HOMEPAGE)
    set(CPACK_PACKAGE_HOMEPAGE_URL ${TOLVA_HOMEPAGE})
endif()
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# Loaded at run time rather than linked: the keyring's secret service.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsecret-1-0")
include(CPack)
