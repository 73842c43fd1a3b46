# Grid shapes and the terminal layer.
target_sources(wexen_picker PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/grid_shapes/grid_shapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/cell_width.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/event_poll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/input_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/output_buffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/tty.cpp)
list(APPEND WEXEN_PICKER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/grid_shapes/grid_shapes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/cell_width_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/event_poll_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/input_decoder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/output_buffer_test.cpp)
