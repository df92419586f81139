# Checks the include direction of the sources under ROOT:
#   cmake -DROOT=<source tree> -P check_layers.cmake
# The libraries under lib/ are layers, lowest first: platform, protocol,
# frontend, export. A library may include its own folder and the layers below
# it. A tool group (tools/<group>/) or the launcher (gui/<group>/) may include
# the libraries and its own folder, never another group's. An include without
# a folder must name a file beside the including file. Includes in angle
# brackets (the standard library, the system) are not checked. Every
# offending line is listed; the script fails when there is one.
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layers.cmake")
endif()

set(layers platform protocol frontend export)

file(GLOB_RECURSE sources RELATIVE ${ROOT} LIST_DIRECTORIES false
     ${ROOT}/lib/* ${ROOT}/tools/* ${ROOT}/gui/*)
list(FILTER sources INCLUDE REGEX "\\.(h|hpp|c|cpp|rc)$")
list(SORT sources)

set(faults "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^([^/]+)/([^/]+)/" folder_path ${source})
  if(NOT folder_path)
    list(APPEND faults "${source}: lies in no layer or group folder")
    continue()
  endif()
  set(area ${CMAKE_MATCH_1})
  set(own ${CMAKE_MATCH_2})
  if(area STREQUAL "lib")
    list(FIND layers ${own} own_rank)
    if(own_rank EQUAL -1)
      list(APPEND faults "${source}: lib/${own} is no known layer (add it to the layer list of the check)")
      continue()
    endif()
  else()
    set(own_rank 99)  # a program group: above every library
  endif()
  get_filename_component(source_folder ${ROOT}/${source} DIRECTORY)
  file(STRINGS ${ROOT}/${source} include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS include_lines)
    string(REGEX MATCH "\"([^\"]*)\"" quoted "${line}")
    set(included ${CMAKE_MATCH_1})
    if(NOT included MATCHES "/")
      if(NOT EXISTS ${source_folder}/${included})
        list(APPEND faults "${source}: \"${included}\" names no folder and no file beside it")
      endif()
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" target ${included})
    if(target STREQUAL own)
      continue()
    endif()
    list(FIND layers ${target} target_rank)
    if(target_rank EQUAL -1)
      list(APPEND faults "${source}: \"${included}\": ${own} may not include another group's folder")
    elseif(target_rank GREATER own_rank)
      list(APPEND faults "${source}: \"${included}\": ${own} lies below ${target}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "includes against the layers:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files include along the layers")
