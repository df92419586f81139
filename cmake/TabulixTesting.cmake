# Test framework setup and the helper every test folder uses.
include_guard(GLOBAL)

if(CMAKE_CROSSCOMPILING)
  # The cross build compiles GoogleTest from the sources Debian ships.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()

# tabulix_add_test(<name> SOURCES <files...> [LIBS <libs...>] [DEPENDS <targets...>]
#                  [READS_SOURCES] [ALL_PROGRAMS])
# One test program, run by ctest as one test (under the emulator when cross-compiling).
# DEPENDS names the programs an end-to-end test starts; they are built first.
# READS_SOURCES: the test reads files of the source tree, found through
# TABULIX_SOURCE_DIR (the tree) and TABULIX_EXAMPLES_DIR (its examples/,
# ending with "/"). ALL_PROGRAMS: the test runs every program of the suite
# (tabulix_program), built first and named in TABULIX_PROGRAMS, separated by
# blanks.
function(tabulix_add_test name)
  cmake_parse_arguments(T "READS_SOURCES;ALL_PROGRAMS" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tabulix_testsupport GTest::gtest_main)
  if(T_READS_SOURCES)
    target_compile_definitions(${name} PRIVATE TABULIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               TABULIX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples/")
  endif()
  if(T_ALL_PROGRAMS)
    get_property(programs GLOBAL PROPERTY TABULIX_PROGRAMS)
    list(APPEND T_DEPENDS ${programs})
    list(JOIN programs " " program_names)
    target_compile_definitions(${name} PRIVATE TABULIX_PROGRAMS="${program_names}")
  endif()
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "WINEDEBUG=-all" TIMEOUT 600)
endfunction()
