# What an installation holds besides the programs (tabulix_program) and the
# manual pages (man/), and the packages CPack makes of it.
include_guard(GLOBAL)
include(GNUInstallDirs)

# tabread reads tabulix.ini (the SPC exports tabspc.ini) beside the program when neither the folder nor the
# current folder has one; the same sample, commented, in the documentation.
install(FILES examples/tabulix.ini examples/tabspc.ini DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md examples/tabulix.ini examples/tabspc.ini packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples DESTINATION ${CMAKE_INSTALL_DOCDIR} PATTERN .gitattributes EXCLUDE)

# The Windows installation's manual index: one link per HTML manual page (man/
# renders them), with the page's one-line description.
if(WIN32)
  file(GLOB manual_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1* ${PROJECT_SOURCE_DIR}/man/*.5*)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manual_sources})
  list(SORT manual_sources)
  set(manual_rows "")
  foreach(section 1 5)
    foreach(page IN LISTS manual_sources)
      get_filename_component(page_file ${page} NAME)
      string(REGEX REPLACE "\\.in$" "" page_file "${page_file}")
      if(NOT page_file MATCHES "^(.+)\\.${section}$")
        continue()
      endif()
      set(title "${CMAKE_MATCH_1}")
      file(STRINGS ${page} lines)
      list(FIND lines ".SH NAME" at)
      math(EXPR at "${at} + 1")
      list(GET lines ${at} summary)
      string(REGEX REPLACE "^.* \\\\- " "" summary "${summary}")
      string(REPLACE "&" "&amp;" summary "${summary}")
      string(REPLACE "<" "&lt;" summary "${summary}")
      string(APPEND manual_rows
             "<tr><td><a href=\"${page_file}.html\">${title}(${section})</a></td><td>${summary}</td></tr>\n")
    endforeach()
  endforeach()
  set(manual_index ${PROJECT_BINARY_DIR}/manual/index.html)
  file(WRITE ${manual_index}
       "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>tabulix ${PROJECT_VERSION} manual</title>\n"
       "</head>\n<body>\n<h1>tabulix ${PROJECT_VERSION} manual</h1>\n<table>\n${manual_rows}</table>\n</body>\n</html>\n")
  install(FILES ${manual_index} DESTINATION ${CMAKE_INSTALL_DOCDIR}/man)
endif()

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
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_TABULIX_REGISTRY_VIEW 64)
  set(CPACK_TABULIX_NSIS_TARGET amd64-unicode)
  set(CPACK_TABULIX_PROGRAM_FILES "$PROGRAMFILES64")
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_TABULIX_REGISTRY_VIEW 32)
    set(CPACK_TABULIX_NSIS_TARGET x86-unicode)
    set(CPACK_TABULIX_PROGRAM_FILES "$PROGRAMFILES")
  endif()
else()
  set(package_platform linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_GENERATOR "DEB;TGZ")
endif()
set(CPACK_PACKAGE_FILE_NAME tabulix-${PROJECT_VERSION}-${package_platform})

# The Windows installer: our own script (packaging/windows/NSIS.template.in),
# the installation as the zip holds it, named ...-setup.exe. It carries the
# PATH helper (tools/userpath), built beside the test programs.
if(WIN32)
  set(CPACK_MODULE_PATH ${CMAKE_MODULE_PATH} ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(CPACK_TABULIX_USERPATH ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/userpath.exe)
  set(CPACK_TABULIX_ICON ${PROJECT_SOURCE_DIR}/gui/tabulix/tabulix.ico)
  # Backslashes doubled: CPack writes the value into its configuration file as
  # it stands, and that file is read as CMake code again.
  string(REPLACE "/" "\\\\" CPACK_TABULIX_MANUAL_INDEX "${CMAKE_INSTALL_DOCDIR}/man/index.html")
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/generator_names.cmake)
endif()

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
