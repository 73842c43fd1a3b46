# Shared build settings of the project's own targets.

if(WEXEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for our own code only; third-party headers come in as system includes.
# g++ 12 reports a false -Wrestrict inside libstdc++ for "literal" + std::string
# when optimising (GCC bug 105329), so that one warning is off.
function(wexen_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-restrict)
endfunction()

# wexen_program(NAME target OUTPUT_NAME name [SUBDIR dir] SOURCES ... LIBS ...)
function(wexen_program target)
  cmake_parse_arguments(P "" "OUTPUT_NAME;SUBDIR" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${P_SOURCES})
  wexen_defaults(${target})
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${P_OUTPUT_NAME}
    RUNTIME_OUTPUT_DIRECTORY ${WEXEN_OUT_DIR}/${P_SUBDIR})
endfunction()

# wexen_test(name SOURCES ... LIBS ... [ENVIRONMENT VAR=value ...])
# One GoogleTest executable; every test in it is a CTest test. UI tests run on
# Qt's offscreen platform so that no display is needed.
function(wexen_test target)
  if(NOT WEXEN_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${target} ${T_SOURCES})
  wexen_defaults(${target})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE WEXEN_OUT_DIR="${WEXEN_OUT_DIR}"
    WEXEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENVIRONMENT}" TIMEOUT 120)
endfunction()

# wexen_benchmark(name SOURCES ... LIBS ...): built by `./run bench` only.
function(wexen_benchmark target)
  if(NOT WEXEN_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${B_SOURCES})
  wexen_defaults(${target})
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY WEXEN_BENCHMARK_TARGETS ${target})
endfunction()

# A library whose parts are still to come gets an empty unit so that it links.
function(wexen_ensure_sources target)
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
endfunction()
