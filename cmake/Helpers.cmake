# Compiler warnings shared by every target of the project.
function(tilematch_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
  # GCC 12 reports out-of-bounds reads inside std::map wherever the JSON library keeps parent links (which
  # its errors need to name a field); they are false positives of that compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds)
  endif()
  if(TILEMATCH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Components register themselves by name from static initialisers; a plain static link would drop
# the objects nobody references by symbol, so every link to one of our libraries takes it whole.
# CMake refuses one library linked both ways, so libraries use this for each other too. A target names
# only its top-most libraries (game brings dbg, dbg brings engine): naming both would take one twice.
function(tilematch_link_whole target scope)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
