# Precompiled headers: a library's sources read the heavy headers that nearly all of them include
# (the standard library, Qt Core, the base types and the library's own core) from one
# precompiled set instead of parsing them again in every source. The test folders precompile
# the same headers once per folder (cmake/JexTests.cmake).
#
# The generated error catalogues (*_errors.h) stay out of every set: they begin with a
# byte-order mark, and a precompiled header then loses their "#pragma once", so a source that
# includes one again declares its functions twice.

include(${CMAKE_CURRENT_LIST_DIR}/JexBatches.cmake)

# jex_precompiled_headers(OUT TARGETS...): the headers precompiled for the given libraries and,
# through their public links, for the libraries beneath them; empty for those without a set.
function(jex_precompiled_headers out)
  set(headers)
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(own ${lib} JEX_PRECOMPILED_HEADERS)
    if(own)
      list(APPEND headers ${own})
    else()
      get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
      if(links)
        jex_precompiled_headers(inherited ${links})
        list(APPEND headers ${inherited})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# jex_precompile_headers(TARGET HEADERS...): the library's sources compile against one
# precompiled set: the sets of the libraries it links publicly, then the given headers (as
# "<name>", found on its include path). Its users' sets (test folders, libraries above it)
# take the same headers. The library's sources compile in batches (cmake/JexBatches.cmake).
function(jex_precompile_headers target)
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  set(inherited)
  if(links)
    jex_precompiled_headers(inherited ${links})
  endif()
  set(headers ${inherited} ${ARGN})
  list(REMOVE_DUPLICATES headers)
  set_target_properties(${target} PROPERTIES JEX_PRECOMPILED_HEADERS "${headers}")
  target_precompile_headers(${target} PRIVATE ${headers})
  jex_batch_sources(${target})
endfunction()
