# tabulix_program(<target>): makes a target one of the suite's programs. It is
# built into <build>/bin/ (which holds the suite's programs and nothing else),
# links the shared front end (help, version) and is installed into bin/.
# A new program folder joins the suite with one call per program. The call
# also records the program in the global property TABULIX_PROGRAMS, the one
# list of the suite's programs: the help test and the bad-input matrix check
# against it, and it is written to <build>/programs.txt (one name a line)
# for scripts/check-install.
include_guard(GLOBAL)
include(GNUInstallDirs)

# The target "programs" builds every program and the manual pages.
if(NOT TARGET programs)
  add_custom_target(programs)
endif()

function(tabulix_program target)
  add_dependencies(programs ${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  target_link_libraries(${target} PRIVATE tabulix_frontend)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY TABULIX_PROGRAMS ${target})
endfunction()

# Once every program folder is read: the list as a file of the build.
function(tabulix_write_program_list)
  get_property(programs GLOBAL PROPERTY TABULIX_PROGRAMS)
  list(JOIN programs "\n" lines)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/programs.txt CONTENT "${lines}\n")
endfunction()
