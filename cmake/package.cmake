# A Debian package of the programs, built by CPack (make package at the top
# of the tree configures the Release build it is made from). Everything the
# package holds comes from the install rules; this file adds the files
# Debian wants beside them and the control fields.

set(DUDAV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/dudav)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${DUDAV_DOC_DIR})
# The changelog is compressed like the manual pages, for the same reasons.
set(dudav_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${dudav_changelog} COPYONLY)
add_custom_command(OUTPUT ${dudav_changelog}.gz
                   COMMAND ${DUDAV_GZIP} -9nkf ${dudav_changelog}
                   DEPENDS ${dudav_changelog}
                   COMMENT "Compressing the changelog"
                   VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${dudav_changelog}.gz)
install(FILES ${dudav_changelog}.gz DESTINATION ${DUDAV_DOC_DIR})
# Only a package carries its lintian overrides; an installation from source
# under /usr/local has no use for them.
option(DUDAV_DEBIAN_PACKAGE "Install the files only a Debian package carries" OFF)
if(DUDAV_DEBIAN_PACKAGE)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME dudav)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dudav)
set(CPACK_PACKAGE_VERSION ${DUDAV_VERSION})
set(CPACK_PACKAGE_CONTACT "DUDAV developers <dudav@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "almanac of birthdays, events, holidays and the sky of a day")
set(CPACK_PACKAGE_DESCRIPTION [=[
dudav prints a day and what it holds: people born on that day, historical
events, the start of a season and the principal phases of the moon with
their local clock times and a note when a lunar eclipse is possible,
religious holidays and the user's own anniversaries.

Its knowledge lives in plain-text database files whose lines start with a
date expression: Gregorian, Julian, Hebrew or Islamic dates, weekday rules
and days relative to Easter. A database of birthdays, events and holidays
is included; users add files of their own in their data directory. The
database files may be stored compressed: duzud compresses them and zoradov
expands them.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# xz as dpkg-deb itself uses; CPack's gzip members would carry the name of
# the build directory in their headers.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Directories made for the package get the usual modes whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
