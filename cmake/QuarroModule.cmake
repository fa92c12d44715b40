# Test files that cannot share a unity source with others: file-local names that repeat elsewhere, or
# (touchpad_test) a variant that GCC 12 at -O1 takes for uninitialized once inlined among other files.
set(QUARRO_UNITY_APART tests/host/tween/tween_test.cpp tests/host/platform/stored_notifications_test.cpp
  tests/game/app/window_render_test.cpp tests/game/flow/touchpad_test.cpp)

# What every test program gets: the assets' folder, and its files compiled in unity sources
# (QUARRO_UNITY_TESTS at a time): a test file's cost is mostly the headers and GoogleTest code it
# shares with the others.
function(quarro_test_program target)
  target_compile_definitions(${target} PRIVATE ${QUARRO_ASSET_DIR_DEFINITION})
  if(QUARRO_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUARRO_UNITY_TESTS})
  endif()
endfunction()

# quarro_module(<target> <source dir> [GL_TESTS] [EXTRA_DIRS ...] [DEPS ...] [TEST_DEPS ...])
# GL_TESTS: the tests open GL contexts (see QUARRO_GL_TEST_ENV); GL_TEST_REGEX: only the test files
# matching it do, and they get a binary of their own.
# One static library per source folder (EXTRA_DIRS join folders that call each other); tests live in
# tests/<source dir>.
function(quarro_module target dir)
  cmake_parse_arguments(ARG "GL_TESTS" "GL_TEST_REGEX" "EXTRA_DIRS;DEPS;TEST_DEPS" ${ARGN})
  set(dirs ${dir} ${ARG_EXTRA_DIRS})
  set(source_globs)
  set(test_globs)
  foreach(d ${dirs})
    list(APPEND source_globs ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND test_globs ${CMAKE_SOURCE_DIR}/tests/${d}/*.cpp)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_globs})
  # A folder's web_*.cpp files stand in, in the web build, for the desktop files QUARRO_DESKTOP_ONLY
  # names (paths from the source root).
  if(EMSCRIPTEN)
    foreach(file ${QUARRO_DESKTOP_ONLY})
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
    endforeach()
  else()
    list(FILTER sources EXCLUDE REGEX "/web_[^/]*\\.cpp$")
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    # Header-only or not yet written: still a target others can link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()

  if(QUARRO_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${test_globs})
    foreach(file ${QUARRO_UNITY_APART})
      if(${CMAKE_SOURCE_DIR}/${file} IN_LIST tests)
        set_property(SOURCE ${CMAKE_SOURCE_DIR}/${file} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    if(ARG_GL_TEST_REGEX)
      # Tests that open GL contexts get a binary of their own, run with QUARRO_GL_TEST_ENV.
      set(gl_tests ${tests})
      list(FILTER gl_tests INCLUDE REGEX "${ARG_GL_TEST_REGEX}")
      list(FILTER tests EXCLUDE REGEX "${ARG_GL_TEST_REGEX}")
      if(gl_tests)
        add_executable(${target}_gl_tests ${gl_tests})
        target_include_directories(${target}_gl_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
        target_link_libraries(${target}_gl_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
        quarro_test_program(${target}_gl_tests)
        gtest_discover_tests(${target}_gl_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
          PROPERTIES LABELS ${target} ENVIRONMENT "${QUARRO_GL_TEST_ENV}")
      endif()
    endif()
    if(tests)
      add_executable(${target}_tests ${tests})
      target_include_directories(${target}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
      quarro_test_program(${target}_tests)
      set(test_properties LABELS ${target})
      if(ARG_GL_TESTS)
        list(APPEND test_properties ENVIRONMENT "${QUARRO_GL_TEST_ENV}")
      endif()
      # Parameterized tests are named by their index: a case without a printer would name itself in bytes.
      gtest_discover_tests(${target}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${test_properties})
    endif()
  endif()
endfunction()
