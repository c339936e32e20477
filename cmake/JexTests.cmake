# jex_add_tests(PREFIX LIBS... [PRECOMPILE HEADERS...]): one test program per *_test.cpp in the
# calling folder, so areas build and fail independently; each links gtest_main and the given
# libraries.
#
# Test sources compile without optimisation (-O0) and with line tables only (-g1), whatever
# the build type's own level (a Debug build keeps its full debug information): finding faults
# needs neither optimisation nor variable locations, and the two take a test source a third
# of the build type's compile time. The libraries under test keep the build type, so the
# tests still run the optimised code. The programs of a folder share one precompiled
# header set: GoogleTest, the headers precompiled for the libraries they link, and the
# PRECOMPILE headers (test support headers of the folder, "name.h", or library headers,
# "<path>"). Only headers without effects of their own belong there (a header that registers
# a GoogleTest environment would register it in every program of the folder).
#
# The folder's *_support.cpp sources, the out-of-line parts of its support headers, form one
# static library PREFIX_test_support: each program takes from it only what it uses. Test
# folders whose libraries link all the libraries of an earlier folder with such support (the
# core library's tests and the runtime's, say) link that support too, see its folder's
# headers and precompile its PRECOMPILE headers.
#
# A folder that sets JEX_LONG_TESTS to test source names (without their ending) before the call
# gives those programs' tests three times the time: walks through a whole application.

# What every target of a test folder compiles with, the shared precompiled set's included.
function(jex_test_target_setup target)
  # The base library's test support (log capture, fatal-line routing) serves every area.
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/lib/jexbase/tests)
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest)
  target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O0;-g1>")
  # The sanitizer tree checks the dynamic type of every cast and member call of test code,
  # which needs the type of each class named there from the library that holds it. The other
  # trees check the types of test code the same way, so that a test reaching a class whose
  # type its library keeps to itself fails to link in every tree, not only there.
  if(NOT JEX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=vptr -fno-sanitize-recover=vptr)
    target_link_options(${target} PRIVATE -fsanitize=vptr)
  endif()
endfunction()

# jex_link_closure(OUT TARGETS...): the targets and every target they link publicly.
function(jex_link_closure out)
  set(closure)
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib} OR lib IN_LIST closure)
      continue()
    endif()
    list(APPEND closure ${lib})
    get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
    if(links)
      jex_link_closure(inherited ${links})
      list(APPEND closure ${inherited})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# jex_test_support_for(OUT LIBS...): the test support libraries of earlier folders whose
# libraries the given ones all link.
function(jex_test_support_for out)
  jex_link_closure(closure ${ARGN})
  get_property(supports GLOBAL PROPERTY JEX_TEST_SUPPORT_LIBRARIES)
  set(found)
  foreach(support ${supports})
    get_target_property(needs ${support} JEX_TEST_SUPPORT_FOR)
    set(linked TRUE)
    foreach(lib ${needs})
      if(NOT lib IN_LIST closure)
        set(linked FALSE)
      endif()
    endforeach()
    if(linked)
      list(APPEND found ${support})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(jex_add_tests prefix)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PRECOMPILE")
  set(libs ${arg_UNPARSED_ARGUMENTS})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp)
  jex_test_support_for(supports ${libs})

  # The folder's precompiled set, built once by an object library of no code of its own.
  set(headers_target ${prefix}_test_headers)
  set(headers_source ${CMAKE_CURRENT_BINARY_DIR}/${headers_target}.cpp)
  file(CONFIGURE OUTPUT ${headers_source} CONTENT "// Builds the precompiled headers of ${prefix}'s tests.\n")
  add_library(${headers_target} OBJECT ${headers_source})
  jex_test_target_setup(${headers_target} ${libs} ${supports})
  jex_precompiled_headers(lib_headers ${libs} ${supports})
  set(own_headers)
  foreach(header ${arg_PRECOMPILE})
    if(header MATCHES "^<")
      list(APPEND own_headers ${header})
    else()
      list(APPEND own_headers ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    endif()
  endforeach()
  set(headers <gtest/gtest.h> ${lib_headers} ${own_headers})
  list(REMOVE_DUPLICATES headers)
  target_precompile_headers(${headers_target} PRIVATE ${headers})

  if(support_sources)
    set(support ${prefix}_test_support)
    add_library(${support} STATIC ${support_sources})
    jex_test_target_setup(${support} ${libs} ${supports})
    target_include_directories(${support} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_precompile_headers(${support} REUSE_FROM ${headers_target})
    # Later folders find it by the libraries it serves and precompile what this folder does.
    set_target_properties(${support} PROPERTIES JEX_TEST_SUPPORT_FOR "${libs}"
      JEX_PRECOMPILED_HEADERS "${headers}")
    set_property(GLOBAL APPEND PROPERTY JEX_TEST_SUPPORT_LIBRARIES ${support})
    list(APPEND supports ${support})
  endif()

  # The sanitizer tree runs several times slower, and its programs that draw on an X display
  # unwind the stack of every allocation the slow way (support/xcb_leak_stacks.h).
  set(timeout 120)
  if(JEX_SANITIZE)
    set(timeout 600)
  endif()
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${prefix}_${name} ${src})
    jex_test_target_setup(${prefix}_${name} ${libs} ${supports})
    target_link_libraries(${prefix}_${name} PRIVATE GTest::gtest_main)
    target_precompile_headers(${prefix}_${name} REUSE_FROM ${headers_target})
    set(limit ${timeout})
    if(name IN_LIST JEX_LONG_TESTS)
      math(EXPR limit "${timeout} * 3")
    endif()
    gtest_discover_tests(${prefix}_${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${limit})
  endforeach()
endfunction()
