# orvik_library(NAME DIR [NO_UNITY] [EXCLUDE subdir ...] [PUBLIC_LIBS ...] [PUBLIC_INCLUDES ...])
# One static library per subsystem folder, from every .cpp below it. A folder
# without sources yet becomes an interface target, so dependants link it already.
# NO_UNITY compiles every file on its own even when ORVIK_UNITY_BUILD batches them.
function(orvik_library name dir)
  cmake_parse_arguments(ARG "NO_UNITY" "" "EXCLUDE;PUBLIC_LIBS;PUBLIC_INCLUDES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  # Subfolders that make libraries of their own.
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/${sub}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${ARG_PUBLIC_INCLUDES})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
    if(ARG_NO_UNITY)
      set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${ARG_PUBLIC_INCLUDES})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# Lets static subsystem libraries that call into each other link in any order.
function(orvik_link_cycle)
  foreach(a IN LISTS ARGN)
    get_target_property(type ${a} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      foreach(b IN LISTS ARGN)
        get_target_property(btype ${b} TYPE)
        if(NOT a STREQUAL b AND btype STREQUAL "STATIC_LIBRARY")
          target_link_libraries(${a} PUBLIC ${b})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()

# orvik_test(NAME DIR [NO_UNITY] [COMPUTES] [LIBS ...]): one GoogleTest binary per test
# folder; NO_UNITY as for orvik_library. COMPUTES: the test code itself does heavy
# sums (references rendered sample by sample, spectra, pixel walks), so it stays
# optimised (see below).
function(orvik_test name dir)
  cmake_parse_arguments(ARG "NO_UNITY;COMPUTES" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE orvik_test_support ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  if(NOT ARG_COMPUTES)
    # Test code that only drives and asserts is compiled at -O0, the library code the
    # tests drive keeping the build's level: optimising the framework's assertion
    # code takes about twice as long (three times once instrumented) and saves the
    # tests nothing, and the sanitizers check every access at any level. Test code
    # that computes much would run several times slower.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(ORVIK_TESTS_PER_SUITE)
    orvik_discover_suites(${name} ${dir})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${dir} ENVIRONMENT "${ORVIK_TEST_ENV}")
  endif()
endfunction()

# orvik_discover_suites(TARGET LABEL): after each link, one CTest entry per test suite
# of TARGET (cmake/OrvikSuiteTests.cmake), labelled LABEL.
function(orvik_discover_suites target label)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${ctest_file}
    COMMAND ${CMAKE_COMMAND} -E env ${ORVIK_RUN_ENV}
            ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D CTEST_FILE=${ctest_file}
            -D LABEL=${label}
            "-D TEST_ENVIRONMENT=${ORVIK_TEST_ENV}"
            -D DISCOVERY_TIMEOUT=60
            -P ${CMAKE_SOURCE_DIR}/cmake/OrvikSuiteTests.cmake
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${ctest_file}\")\n"
    "  include(\"${ctest_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# orvik_factory_presets(TARGET DIR): the factory presets, written by orvik-presets from
# their descriptions, sit in "Factory Presets" inside DIR, beside the plug-in file. They
# are rewritten whenever the generator changed (it leaves unchanged files alone).
function(orvik_factory_presets target dir)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_factory_presets.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env ${ORVIK_RUN_ENV}
            $<TARGET_FILE:orvik-presets> --out "${dir}/Factory Presets"
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS orvik-presets
    COMMENT "Writing the factory presets beside ${target}"
    VERBATIM)
  add_custom_target(${target}_factory_presets ALL DEPENDS ${stamp})
  add_dependencies(${target} ${target}_factory_presets)
endfunction()

# orvik_plugin(ADAPTER lib SDK lib MODULE target ENTRY file EXPORTS map DIR dir OUTPUT_NAME name)
# One deliverable from the .cpp files of the calling folder: the adapter, a static
# library tests can drive in their own process, from every file but ENTRY; the
# module from ENTRY, exporting only what the version script EXPORTS lists (the
# standard library's template instances included stay hidden), written to
# DIR/OUTPUT_NAME.so with our own factory presets in "Factory Presets" beside it.
function(orvik_plugin)
  cmake_parse_arguments(ARG "" "ADAPTER;SDK;MODULE;ENTRY;EXPORTS;DIR;OUTPUT_NAME" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${ARG_ENTRY})
  add_library(${ARG_ADAPTER} STATIC ${sources})
  target_include_directories(${ARG_ADAPTER} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ARG_ADAPTER} PUBLIC orvik_synth ${ARG_SDK})

  add_library(${ARG_MODULE} MODULE ${ARG_ENTRY})
  target_link_libraries(${ARG_MODULE} PRIVATE ${ARG_ADAPTER} -Wl,--no-undefined -Wl,--version-script=${ARG_EXPORTS})
  set_target_properties(${ARG_MODULE} PROPERTIES
    PREFIX "" OUTPUT_NAME ${ARG_OUTPUT_NAME} SUFFIX ".so"
    LINK_DEPENDS ${ARG_EXPORTS}
    LIBRARY_OUTPUT_DIRECTORY ${ARG_DIR})
  orvik_factory_presets(${ARG_MODULE} ${ARG_DIR})
endfunction()
