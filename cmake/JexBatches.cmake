# Batched compiles: a library's sources compile a few at a time, as one unit per batch of up
# to JEX_BATCH_SIZE sources of one folder. The sources of a folder read mostly the same headers
# and instantiate the same templates, and a unit parses and instantiates them once: a cold build
# of a library takes about 40% less processor time than one unit per source. A change of one
# source compiles its batch again.
#
# Unlike CMake's own unity builds, a batch names its sources by paths relative to itself, so
# that checkouts in other folders build the same batch text and share the compiler cache.
#
# Names at file scope (anonymous namespaces, static functions, using-directives, macros) must
# then differ between the sources of one folder: name a helper after what its file holds, or
# share one in a header of the library when two files need the same thing. Two equal names fail
# with a redefinition; overloads of one name would silently change which function a call picks,
# so a helper name is never reused from file to file, with other parameters or not.
#
# A source with compile options or definitions of its own, a generated one and one marked
# JEX_OWN_UNIT (a hot path whose inlining was tuned alone) or SKIP_UNITY_BUILD_INCLUSION stay
# units of their own; the libraries named in JEX_UNBATCHED (given when configuring) compile
# each source alone. When a batch fails, the compiler names the sources' own lines (a batch
# only includes them); to find the pair that clashes, keep one suspect alone, e.g.
# set_source_files_properties(src/objects/x.cpp PROPERTIES JEX_OWN_UNIT ON) in the library's
# CMakeLists.txt before its jex_precompile_headers call, or configure with
# -DJEX_UNBATCHED=<target> (one library) or -DJEX_BATCH_SIZE=1 (everything).

set(JEX_BATCH_SIZE 8 CACHE STRING "Sources of one folder compiled as one unit (1: each alone)")
set(JEX_UNBATCHED "" CACHE STRING "Libraries whose sources compile each alone")

# jex_batch_sources(TARGET): the target's own C++ sources compile in batches.
function(jex_batch_sources target)
  if(JEX_BATCH_SIZE LESS 2 OR target IN_LIST JEX_UNBATCHED)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(folders)
  foreach(src ${sources})
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${source_dir})
    if(NOT path MATCHES "\\.cpp$" OR path MATCHES "^${PROJECT_BINARY_DIR}/" OR NOT EXISTS ${path})
      continue()
    endif()
    get_source_file_property(own ${path} JEX_OWN_UNIT)
    get_source_file_property(skipped ${path} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(options ${path} COMPILE_OPTIONS)
    get_source_file_property(definitions ${path} COMPILE_DEFINITIONS)
    if(own OR skipped OR options OR definitions)
      continue()
    endif()
    get_filename_component(folder ${path} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT key IN_LIST folders)
      list(APPEND folders ${key})
      set(name_${key} ${folder})
      set(members_${key})
    endif()
    list(APPEND members_${key} ${path})
  endforeach()

  foreach(key ${folders})
    list(SORT members_${key})
    list(LENGTH members_${key} count)
    if(count LESS 2)
      continue()
    endif()
    # As many batches as the size asks for, of equal sizes.
    math(EXPR batches "(${count} + ${JEX_BATCH_SIZE} - 1) / ${JEX_BATCH_SIZE}")
    math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
    file(RELATIVE_PATH folder_name ${source_dir} ${name_${key}})
    string(MAKE_C_IDENTIFIER "${folder_name}" batch_name)
    set(index 0)
    set(text)
    set(taken 0)
    foreach(path ${members_${key}})
      file(RELATIVE_PATH rel ${batch_dir} ${path})
      string(APPEND text "#include \"${rel}\"\n")
      math(EXPR taken "${taken} + 1")
      math(EXPR left "${count} - ${index} * ${size} - ${taken}")
      if(taken EQUAL size OR left EQUAL 0)
        set(batch ${batch_dir}/${batch_name}_${index}.cpp)
        file(CONFIGURE OUTPUT ${batch}
          CONTENT "// One unit of ${target}'s sources in ${folder_name} (cmake/JexBatches.cmake).\n${text}")
        target_sources(${target} PRIVATE ${batch})
        math(EXPR index "${index} + 1")
        set(text)
        set(taken 0)
      endif()
    endforeach()
    set_source_files_properties(${members_${key}} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
endfunction()
