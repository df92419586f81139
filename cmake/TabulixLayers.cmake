# tabulix_include_root(<target> <folder>): gives a layer or tool group its own
# include root. The root is a folder in the build tree that holds nothing but
# a link named after the source folder ("platform", "vda", ...) to that
# folder; it is the target's PUBLIC include directory. So "vda/records.h"
# resolves only in targets that link vda_core, and a library can include
# only what it links: the layers below it.
include_guard(GLOBAL)

function(tabulix_include_root target folder)
  get_filename_component(name ${folder} NAME)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
  if(NOT IS_SYMLINK ${root}/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
