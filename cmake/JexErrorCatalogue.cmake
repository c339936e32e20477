# jex_error_catalogue(TARGET DEFINITION HEADER COMMENT): the target's error catalogue, generated
# at build time from its definition file (relative to the calling folder) by the jexexp tool of
# the compiler library: the header at HEADER below the generated include folder, which the
# target publishes, the source and the table of its entries. The source's path is left in
# <TARGET>_ERRORS_SOURCE for options of its own.
function(jex_error_catalogue target definition header comment)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  get_filename_component(name ${header} NAME_WE)
  get_filename_component(folder ${header} DIRECTORY)
  file(MAKE_DIRECTORY ${generated}/include/${folder} ${generated}/src)
  set(header_file ${generated}/include/${header})
  set(source_file ${generated}/src/${name}.cpp)
  add_custom_command(
    OUTPUT ${header_file} ${source_file} ${generated}/src/${name}.csv
    COMMAND jexexp --quiet ${CMAKE_CURRENT_SOURCE_DIR}/${definition} ${header_file} ${source_file}
    DEPENDS jexexp ${definition}
    COMMENT "${comment}")
  target_sources(${target} PRIVATE ${header_file} ${source_file})
  target_include_directories(${target} PUBLIC ${generated}/include)
  set(${target}_ERRORS_SOURCE ${source_file} PARENT_SCOPE)
endfunction()
