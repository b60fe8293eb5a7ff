# orvik_library(NAME DIR [PUBLIC_LIBS ...] [PUBLIC_INCLUDES ...])
# One static library per subsystem folder, from every .cpp below it. A folder
# without sources yet becomes an interface target, so dependants link it already.
function(orvik_library name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PUBLIC_INCLUDES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${ARG_PUBLIC_INCLUDES})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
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

# orvik_test(NAME DIR [LIBS ...]): one GoogleTest binary per test folder.
function(orvik_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE orvik_test_support ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${dir})
endfunction()

# orvik_factory_presets(TARGET DIR): after TARGET is built, the factory presets
# (our own, from resources/) sit in "Factory Presets" inside DIR, beside the plug-in file.
function(orvik_factory_presets target dir)
  set(factory_presets ${CMAKE_SOURCE_DIR}/resources/factory-presets)
  if(EXISTS ${factory_presets})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${factory_presets} "${dir}/Factory Presets")
  else()
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}/Factory Presets")
  endif()
endfunction()
