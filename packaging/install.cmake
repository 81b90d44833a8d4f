# What `cmake --install` puts on a Linux desktop, and the Debian package of it
# (scripts/build-deb.sh).
include(GNUInstallDirs)

# Directories the package creates are rwxr-xr-x whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

# udev does not look for rules under an arbitrary prefix: the rule goes to
# udev's own directory whatever the prefix.
pkg_get_variable(NP72_UDEV_DIR_FOUND udev udevdir)
if(NOT NP72_UDEV_DIR_FOUND)
  set(NP72_UDEV_DIR_FOUND /lib/udev)
  message(WARNING "pkg-config does not know udev (Debian package udev): the udev rule goes to ${NP72_UDEV_DIR_FOUND}")
endif()
set(NP72_UDEV_DIR "${NP72_UDEV_DIR_FOUND}" CACHE PATH "udev's own directory; its rules.d takes the sensor's rule")
set(NP72_UDEV_RULES_FILE "${NP72_UDEV_DIR}/rules.d/60-np72.rules")

set(NP72_MAINTAINER "NP72 service tool maintainers <maintainers@users.noreply.c-seed-9fb30fff.example>"
    CACHE STRING "The package's maintainer, name and mail address")

# Debian wants the manual pages and the changelog compressed, without a time stamp.
set(NP72_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/np72.1)
set(NP72CTL_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/np72ctl.1)
configure_file(${CMAKE_CURRENT_LIST_DIR}/np72.1.in ${NP72_MAN_PAGE} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/np72ctl.1.in ${NP72CTL_MAN_PAGE} @ONLY)
set(NP72_PACKAGE_DOCS ${CMAKE_CURRENT_BINARY_DIR}/package-docs)
add_custom_command(
  OUTPUT ${NP72_MAN_PAGE}.gz ${NP72CTL_MAN_PAGE}.gz ${NP72_PACKAGE_DOCS}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NP72_PACKAGE_DOCS}
  COMMAND sh -c "gzip -9n < '${NP72_MAN_PAGE}' > '${NP72_MAN_PAGE}.gz'"
  COMMAND sh -c "gzip -9n < '${NP72CTL_MAN_PAGE}' > '${NP72CTL_MAN_PAGE}.gz'"
  COMMAND sh -c "gzip -9n < '${CMAKE_CURRENT_LIST_DIR}/changelog' > '${NP72_PACKAGE_DOCS}/changelog.gz'"
  DEPENDS ${NP72_MAN_PAGE} ${NP72CTL_MAN_PAGE} ${CMAKE_CURRENT_LIST_DIR}/changelog
  VERBATIM)
add_custom_target(np72_package_docs ALL DEPENDS ${NP72_MAN_PAGE}.gz ${NP72CTL_MAN_PAGE}.gz
                                                ${NP72_PACKAGE_DOCS}/changelog.gz)

install(TARGETS np72 np72ctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/np72.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${NP72_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/60-np72.rules DESTINATION ${NP72_UDEV_DIR}/rules.d)
install(FILES ${NP72_MAN_PAGE}.gz ${NP72CTL_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${NP72_PACKAGE_DOCS}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/np72)

set(CPACK_PACKAGE_NAME "np72")
set(CPACK_PACKAGE_VENDOR "NP72 service tool maintainers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for the NP72 pressure sensor")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Shows the live readings of an NP72 pressure sensor on a USB port (a virtual
serial port, USB 0483:5740): pressure, output voltage with a chart of the
last 200 readings, and five status flags. Reads and writes the settings
stored in the sensor, triggers its set-zero, zero-adjustment and
calibration commands, and reads its firmware version and CRC32. The sensor
is opened as soon as it is plugged in; a udev rule gives its port to the
dialout group. Beside the window, np72ctl does the same from the command line
for scripts and production test stations, with JSON or CSV output, settings
files and exit codes that tell what went wrong.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NP72_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_NP72_BUILD_TYPE "${CMAKE_BUILD_TYPE}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake")
include(CPack)
