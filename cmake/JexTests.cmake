# jex_add_tests(PREFIX LIBS...): one test program per *_test.cpp in the calling folder, so
# areas build and fail independently; each links gtest_main and the given libraries.
#
# Test sources compile at -O1 with line tables only (-g1), whatever the build type's own level
# (a Debug build keeps its full debug information): finding faults needs neither the full
# optimisation nor variable locations, and the two halve a test source's compile time. The
# libraries under test keep the build type.
function(jex_add_tests prefix)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${prefix}_${name} ${src})
    # The base library's test support (log capture, fatal-line routing) serves every area.
    target_include_directories(${prefix}_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
      ${PROJECT_SOURCE_DIR}/lib/jexbase/tests)
    target_link_libraries(${prefix}_${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
    target_compile_options(${prefix}_${name} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O1;-g1>")
    gtest_discover_tests(${prefix}_${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endfunction()
