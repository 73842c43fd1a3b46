# Wire records, JSON codec, diagnostic log and path display.
target_sources(wexen_settings_backend PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/response_reader.cpp)
# list(APPEND WEXEN_BACKEND_TEST_SOURCES ...)
