# What `cmake --install` puts where, and the Debian package CPack makes of it
# (`cpack -G DEB` in the build folder; scripts/deb does both).
#
#   bin/tolva, bin/tolva-notifier
#   lib/<arch>/tolva/        the project's own shared libraries (a Debug build has
#                            them), found from bin through the RPATH, and the web
#                            engine's plugin libtolva-webengine.so (src/app/web/)
#   share/applications/org.tolva.calendar.desktop
#                            and tolva.desktop, the entry's former name (hidden)
#   share/icons/hicolor/scalable/apps/tolva.svg, .../<size>x<size>/apps/tolva.png
#                            (16 to 512 pixels: TOLVA_ICON_SIZES, src/app/)
#   share/metainfo/org.tolva.calendar.metainfo.xml
#   share/man/man1/tolva.1.gz, .../tolva-notifier.1.gz
#   share/doc/tolva/copyright, .../changelog.gz   (what Debian asks of a package)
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
    install(FILES ${PROJECT_BINARY_DIR}/share/applications/org.tolva.calendar.desktop
        ${PROJECT_BINARY_DIR}/share/applications/tolva.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${resources}/tolva.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size IN LISTS TOLVA_ICON_SIZES)
        install(FILES ${PROJECT_BINARY_DIR}/share/icons/hicolor/${size}x${size}/apps/tolva.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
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

    # The manual pages and the package's changelog, compressed as Debian asks
    # (the most, without the file's name and time).
    find_program(TOLVA_GZIP gzip REQUIRED)
    tolva_changelog_date(${TOLVA_RELEASE_DAY} TOLVA_CHANGELOG_DATE)
    foreach(page tolva.1 tolva-notifier.1)
        configure_file(${resources}/${page}.in ${PROJECT_BINARY_DIR}/share/man/man1/${page} @ONLY)
        tolva_gzip(${PROJECT_BINARY_DIR}/share/man/man1/${page})
        install(FILES ${PROJECT_BINARY_DIR}/share/man/man1/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    set(doc ${PROJECT_BINARY_DIR}/share/doc/tolva)
    configure_file(${resources}/changelog.in ${doc}/changelog @ONLY)
    tolva_gzip(${doc}/changelog)
    # The licences of what the programs hold of others' work: the heading
    # face only where it was fetched and built in.
    set(TOLVA_FONT_NOTICE)
    file(GLOB fonts ${TOLVA_ASSETS_DIR}/fonts/Fraunces-*.ttf)
    if(fonts AND EXISTS ${TOLVA_ASSETS_DIR}/fonts/OFL.txt)
        file(READ ${TOLVA_ASSETS_DIR}/fonts/OFL.txt licence)
        string(STRIP "${licence}" licence)
        set(TOLVA_FONT_NOTICE "\n- The Fraunces typeface (its static instances), built into the programs:\n\n${licence}\n")
    endif()
    configure_file(${resources}/copyright.in ${doc}/copyright @ONLY)
    install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolva)
endfunction()

# tolva_gzip(<file>): writes <file>.gz beside it.
function(tolva_gzip file)
    execute_process(COMMAND ${TOLVA_GZIP} -9 -n -k -f ${file} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not compress ${file}")
    endif()
endfunction()

# tolva_changelog_date(<YYYY-MM-DD> <variable>): the day as a changelog dates
# it ("Thu, 19 Dec 2024 00:00:00 +0000").
function(tolva_changelog_date day variable)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" matched "${day}")
    set(y ${CMAKE_MATCH_1})
    math(EXPR m "${CMAKE_MATCH_2}")
    math(EXPR d "${CMAKE_MATCH_3}")
    # The weekday by Zeller's congruence (January and February count as the
    # 13th and 14th months of the year before).
    set(zm ${m})
    set(zy ${y})
    if(m LESS 3)
        math(EXPR zm "${m} + 12")
        math(EXPR zy "${y} - 1")
    endif()
    math(EXPR weekday "(${d} + (13 * (${zm} + 1)) / 5 + ${zy} + ${zy} / 4 - ${zy} / 100 + ${zy} / 400) % 7")
    set(weekdays Sat Sun Mon Tue Wed Thu Fri)
    list(GET weekdays ${weekday} name)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    math(EXPR month_index "${m} - 1")
    list(GET months ${month_index} month)
    if(d LESS 10)
        set(d "0${d}")
    endif()
    set(${variable} "${name}, ${d} ${month} ${y} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# The Debian package. Its run-time dependencies come from dpkg-shlibdeps,
# which finds the private libraries through their RUNPATH ($ORIGIN).
set(CPACK_PACKAGE_NAME tolva)
set(CPACK_PACKAGE_VENDOR "The Tolva developers")
set(CPACK_PACKAGE_CONTACT "The Tolva developers <tolva@tolva.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calendars, bookings and availability")
# The lines of the long description (CPack puts a space before each) stay
# within Debian's 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A desktop calendar for an account on an Orvanta booking and availability\n"
    "server: your Google and iCloud calendars, when you can be booked, and the\n"
    "bookings that come in. A helper posts desktop notifications for reminders\n"
    "and new bookings, also while the window is closed.")
if(TOLVA_HOMEPAGE)
    set(CPACK_PACKAGE_HOMEPAGE_URL ${TOLVA_HOMEPAGE})
endif()
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs are built with debug information (-g, from dpkg-buildflags
# in scripts/deb), which goes into its own package, tolva-dbgsym (a .ddeb, as
# Debian names them), under /usr/lib/debug/.build-id/; CPack strips the
# packaged files and links each to its debug file (.gnu_debuglink). Before
# that, PackageStrip.cmake takes the .comment sections out.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_TOLVA_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# Loaded at run time rather than linked, so dpkg-shlibdeps cannot see them:
# Qt's Wayland platform (a Wayland session's own window, not XWayland's) and
# the XDG desktop portal's platform theme (the desktop's file chooser); the
# keyring's secret service, and the portal the theme asks, which a desktop
# brings with its own chooser.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, qt6-xdgdesktopportal-platformtheme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsecret-1-0, xdg-desktop-portal")
include(CPack)
