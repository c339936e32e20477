# jex_add_tests(PREFIX LIBS...): one test program per *_test.cpp in the calling folder, so
# areas build and fail independently; each links gtest_main and the given libraries.
#
# Test sources compile at -O1 with line tables only (-g1), whatever the build type's own level
# (a Debug build keeps its full debug information): finding faults needs neither the full
# optimisation nor variable locations, and the two halve a test source's compile time. The
# libraries under test keep the build type. The programs of a folder share one precompiled
# header set: GoogleTest and the headers precompiled for the libraries they link.

# What every target of a test folder compiles with, the shared precompiled set's included.
function(jex_test_target_setup target)
  # The base library's test support (log capture, fatal-line routing) serves every area.
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/lib/jexbase/tests)
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest)
  target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O1;-g1>")
endfunction()

function(jex_add_tests prefix)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  # The folder's precompiled set, built once by an object library of no code of its own.
  set(headers_target ${prefix}_test_headers)
  set(headers_source ${CMAKE_CURRENT_BINARY_DIR}/${headers_target}.cpp)
  file(CONFIGURE OUTPUT ${headers_source} CONTENT "// Builds the precompiled headers of ${prefix}'s tests.\n")
  add_library(${headers_target} OBJECT ${headers_source})
  jex_test_target_setup(${headers_target} ${ARGN})
  jex_precompiled_headers(lib_headers ${ARGN})
  target_precompile_headers(${headers_target} PRIVATE <gtest/gtest.h> ${lib_headers})
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${prefix}_${name} ${src})
    jex_test_target_setup(${prefix}_${name} ${ARGN})
    target_link_libraries(${prefix}_${name} PRIVATE GTest::gtest_main)
    target_precompile_headers(${prefix}_${name} REUSE_FROM ${headers_target})
    gtest_discover_tests(${prefix}_${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endfunction()
