# Layer lists: entries "folder:dep1,dep2" in the order they may be built.

# Fails the configuration when a folder below the current source folder has no entry in `layers`.
function(zep_require_layer_places layers label)
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} AND NOT ";${layers};" MATCHES ";${dir}:")
      message(FATAL_ERROR "${label}/${dir} has no place in the layer list of ${label}/CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# Splits one entry into its folder and the list of folders it stands on.
function(zep_layer_entry entry out_sub out_deps)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 sub)
  list(LENGTH parts n)
  set(deps)
  if(n GREATER 1)
    list(GET parts 1 deps)
    string(REPLACE "," ";" deps "${deps}")
  endif()
  set(${out_sub} ${sub} PARENT_SCOPE)
  set(${out_deps} ${deps} PARENT_SCOPE)
endfunction()
