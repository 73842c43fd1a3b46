# Wire records, JSON codec, diagnostic log, path display and absolute paths.
target_sources(wexen_settings_backend PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/response_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/diagnostics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/absolute_path.cpp)
list(APPEND WEXEN_BACKEND_TEST_SOURCES
  records_test.cpp
  backend_json_encode_test.cpp
  backend_json_decode_test.cpp
  diagnostics_test.cpp
  settings_path_test.cpp
  absolute_path_test.cpp)

wexen_benchmark(backend_json_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/backend_json_bench.cpp
  LIBS wexen_settings_backend)
