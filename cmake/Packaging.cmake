# The Debian package: `cpack -G DEB` in the build directory makes loomvane_<version>-<release>_<arch>.deb
# and loomvane-dbgsym_<version>-<release>_<arch>.ddeb with its debug information. The "deb" preset
# builds with Debian's hardened flags (cmake/debian-buildflags.cmake); .ci/package-check uses it.
#
# cmake --install puts in place what any installation needs (app/desktop). The package adds the
# files Debian's policy asks of every package, as the install component "deb", which a plain
# cmake --install leaves out.

set(LOOMVANE_MAINTAINER "The Loomvane developers <loomvane@example.org>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loomvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Loomvane developers")
set(CPACK_PACKAGE_CONTACT ${LOOMVANE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "live, scrolling bar chart for the desktop")
# The extended description; its lines go into the control file as they are, so keep each within
# 79 characters.
set(CPACK_PACKAGE_DESCRIPTION [=[
Loomvane shows one window with a live bar chart. Start empties the chart and
then adds a bar every second, with a random height from 0 to 999 and the date
and time it was added as its label. The chart holds the last 20 bars, so they
scroll to the left. Stop halts the feed and leaves the bars on screen.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
# A Debian revision makes it a non-native package: its history is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LOOMVANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is worked out from the binary's shared libraries by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland plugin, so the program runs natively on a Wayland desktop; X11 needs nothing more.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The debug information goes into the -dbgsym package, found by the binary's build id, and the
# binary in the main package is stripped. CPACK_STRIP_FILES would strip it before the split.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/dbgsym-fixup.cmake)
# Every time stamp in the package is the last commit's, so that two builds of one commit give the
# same bytes. cpack reads this file when it runs, so a new commit needs no new configure.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [=[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git log -1 --format=%ct
                    WORKING_DIRECTORY "@PROJECT_SOURCE_DIR@"
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    endif()
endif()
]=])
# Directories the install creates get 0755 whatever the packager's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Everything a plain install gets, and the package's own component.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};deb;/")

# The copyright file in Debian's machine-readable format, with the licence text of LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" start)
string(SUBSTRING "${license}" ${start} -1 license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " LOOMVANE_LICENSE_TEXT " ${license}")
set(deb_dir ${PROJECT_BINARY_DIR}/deb)
configure_file(${PROJECT_SOURCE_DIR}/app/desktop/deb/copyright.in ${deb_dir}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/app/desktop/deb/changelog.in ${deb_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${deb_dir}/changelog.Debian.gz
    COMMAND gzip -9nc ${deb_dir}/changelog > ${deb_dir}/changelog.Debian.gz
    DEPENDS ${deb_dir}/changelog
    COMMENT "Compressing the Debian changelog")
add_custom_target(loomvane_deb_changelog ALL DEPENDS ${deb_dir}/changelog.Debian.gz)
install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME}
        COMPONENT deb EXCLUDE_FROM_ALL)
# The tags we accept, each with its reason, in the file lintian reads from the package.
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/deb/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME}
        COMPONENT deb EXCLUDE_FROM_ALL)
# Debian's tools also drop the notes and the compiler's comment from the binary, which only take
# space; CPack's debug split strips the rest.
install(CODE [=[
    set(binary "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/loomvane")
    if(EXISTS "${binary}")
        execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note
                                "${binary}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
]=] COMPONENT deb EXCLUDE_FROM_ALL)

include(CPack)
