# Read by CPack for every generator: the installer is named ...-setup.exe
# beside the zip of the same installation.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
