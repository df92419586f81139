# Runs the include check on small trees, one planted file each, and compares
# its verdict with the expected one:
#   cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -P layer_cases.cmake
# Each case: the file planted, the lines it holds ("|" separates lines), and
# whether the check must pass or fail.
set(cases
  "lib/protocol/a.cpp"  "#include \"platform/textfile.h\"|#include \"protocol/text.h\""  pass
  "lib/platform/a.cpp"  "#include \"protocol/text.h\""                                   fail
  "lib/protocol/a.h"    "#include \"frontend/frontend.h\""                               fail
  "lib/frontend/a.cpp"  "#include \"export/exporter.h\""                                 fail
  "lib/export/a.cpp"    "#include \"frontend/frontend.h\"|#include <string>"             pass
  "lib/export/a.cpp"    "#include \"tallybook/tally.h\""                                 fail
  "lib/spare/a.cpp"     "#include \"platform/textfile.h\""                               fail
  "lib/a.h"             "#include \"platform/textfile.h\""                               fail
  "tools/vda/a.cpp"     "#include \"vda/records.h\"|#include \"export/exporter.h\""      pass
  "tools/vda/a.cpp"     "#include \"tabread/record.h\""                                  fail
  "tools/vda/a.cpp"     "  #  include   \"tallybook/tally.h\"  // spaced"                fail
  "gui/tabulix/a.cpp"   "#include \"exporters/workbook_export.h\""                       fail
  "tools/helpers/a.cpp" "#include \"tabulix/launcher.h\""                                fail
  "gui/tabulix/a.rc"    "#include \"a.rc\""                                              pass
  "gui/tabulix/a.rc"    "#include \"resource.h\""                                        fail
  "tools/vda/a.txt"     "#include \"tabread/record.h\""                                  pass
)

set(failures "")
set(index 0)
list(LENGTH cases length)
while(index LESS length)
  math(EXPR text_index "${index} + 1")
  math(EXPR verdict_index "${index} + 2")
  list(GET cases ${index} file)
  list(GET cases ${text_index} lines)
  list(GET cases ${verdict_index} expected)
  math(EXPR index "${index} + 3")

  set(tree ${WORK}/case-${index})
  file(REMOVE_RECURSE ${tree})
  string(REPLACE "|" "\n" content "${lines}")
  file(WRITE ${tree}/${file} "${content}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    set(verdict pass)
  else()
    set(verdict fail)
  endif()
  if(NOT verdict STREQUAL expected)
    list(APPEND failures "${file} with '${lines}': check gave ${verdict}, expected ${expected}")
  endif()
endwhile()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
