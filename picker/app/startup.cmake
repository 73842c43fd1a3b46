# Start-up, connection and exit.
target_sources(wexen_picker_app PRIVATE
  arguments.cpp
  environment.cpp
  connect.cpp
  handshake.cpp
  reader_thread.cpp
  startup.cpp
  exit_signals.cpp
  picker_terminal.cpp
  event_loop.cpp)
list(APPEND WEXEN_PICKER_APP_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp)
