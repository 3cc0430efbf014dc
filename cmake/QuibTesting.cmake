# quib_add_gtest(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>])
# Builds a GoogleTest executable under build/tests/ (outside the program folder)
# and registers each of its cases with CTest. Every test runs headless: Qt on
# its offscreen platform, the audio library on its null output.
function(quib_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${QUIB_PROGRAM_DIR};${CMAKE_BINARY_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    QUIB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUIB_BINARY_DIR="${CMAKE_BINARY_DIR}"
    QUIB_PROGRAM_DIR="${QUIB_PROGRAM_DIR}/")
  # gtest_discover_tests keeps only the first entry of a list-valued
  # ENVIRONMENT property, so the environment comes through env(1), which both
  # the discovery and every test run go through.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;QT_QPA_PLATFORM=offscreen;QUIB_AUDIO_DEVICE=0;${ARG_ENV}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

include(GoogleTest)

# quib_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>])
# A libFuzzer target, built only with -DQUIB_FUZZ=ON into build-fuzz/fuzz/.
# Its seed corpus lives in tests/fuzz/corpus/<name>/.
if(QUIB_FUZZ)
  add_custom_target(quib_fuzzers)
endif()
function(quib_add_fuzzer name)
  if(NOT QUIB_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(quib_fuzzers ${name})
endfunction()

# quib_add_bench(<name> SOURCES <files...> [LIBS <targets...>])
# A benchmark program in build/bench/, run by `make bench`.
function(quib_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    BUILD_RPATH "${QUIB_PROGRAM_DIR}")
  target_compile_definitions(${name} PRIVATE
    QUIB_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QUIB_BINARY_DIR="${CMAKE_BINARY_DIR}"
    QUIB_PROGRAM_DIR="${QUIB_PROGRAM_DIR}/")
endfunction()
