# What an installation holds besides the programs (tabulix_program) and the
# manual pages (man/), and the packages CPack makes of it.
include_guard(GLOBAL)
include(GNUInstallDirs)

# tabread reads tabulix.ini beside the program when neither the folder nor the
# current folder has one; the same sample, commented, in the documentation.
install(FILES examples/tabulix.ini DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md examples/tabulix.ini packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples DESTINATION ${CMAKE_INSTALL_DOCDIR} PATTERN .gitattributes EXCLUDE)

# Debian wants the package's change log compressed in the documentation; its
# version is the project's, with the package release behind it.
set(tabulix_debian_release 1)
if(NOT WIN32)
  set(debian_changelog_text ${PROJECT_BINARY_DIR}/changelog.Debian)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in ${debian_changelog_text} @ONLY)
  set(debian_changelog ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
  add_custom_command(OUTPUT ${debian_changelog}
    COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${debian_changelog_text} ${debian_changelog}
    DEPENDS ${debian_changelog_text} VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog})
  install(FILES ${debian_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME tabulix)
set(CPACK_PACKAGE_VENDOR "tabulix")
set(CPACK_PACKAGE_CONTACT "tabulix developers <tabulix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measurement protocol printouts into tables, XML, workbooks and HTML")
set(CPACK_PACKAGE_DESCRIPTION
    "Small command-line programs for quality engineers: they turn the printed\n"
    "measurement protocols of coordinate measuring machines into semicolon\n"
    "tables, XML, workbooks and HTML tables, work on VDA-FS point files and\n"
    "help batch scripts along.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(package_platform windows-x86_64)
  else()
    set(package_platform windows-i686)
  endif()
  set(CPACK_GENERATOR ZIP)
else()
  set(package_platform linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_GENERATOR "DEB;TGZ")
endif()
set(CPACK_PACKAGE_FILE_NAME tabulix-${PROJECT_VERSION}-${package_platform})

# The Debian package: dependencies from what the programs link.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The terminal menu's settings editor falls back on sensible-editor.
set(CPACK_DEBIAN_PACKAGE_DEPENDS sensible-utils)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ghostscript)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS zenity)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${tabulix_debian_release})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
