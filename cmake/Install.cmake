# What `cmake --install` puts where, and the Debian package CPack makes of it
# (`cpack -G DEB` in the build folder; scripts/deb does both).
#
#   bin/tolva, bin/tolva-notifier
#   lib/<arch>/tolva/        the project's own shared libraries (a Debug build has
#                            them), found from bin through the RPATH, and the web
#                            engine's plugin libtolva-webengine.so (src/app/web/)
#   share/applications/tolva.desktop
#   share/icons/hicolor/scalable/apps/tolva.svg, .../256x256/apps/tolva.png
#   share/metainfo/org.tolva.calendar.metainfo.xml
#
# An install like this has no identity file, so the self-updater never
# replaces it in place: it opens the release page instead.

include(GNUInstallDirs)

set(TOLVA_HOMEPAGE "https://tolva.example" CACHE STRING "The project's web page, named in the AppStream file")
set(TOLVA_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "The SPDX licence of the program, for the AppStream file")
set(TOLVA_RELEASE_DATE "2026-12-19" CACHE STRING "The date of this version's release (YYYY-MM-DD)")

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
set(CPACK_PACKAGE_HOMEPAGE_URL ${TOLVA_HOMEPAGE})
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
