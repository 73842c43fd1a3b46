# Backend process, frame exchange and requests.
target_sources(wexen_settings_backend PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cancellation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_loop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/async_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipe_end.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_drain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_requests.cpp)
list(APPEND WEXEN_BACKEND_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/cancellation_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/async_gate_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_io_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_process_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_drain_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_client_test.cpp)
