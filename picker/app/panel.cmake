# Panel layout, drawing and the event loop.
target_sources(wexen_picker_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/panel_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picker_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picker_state.cpp)
list(APPEND WEXEN_PICKER_APP_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/panel_draw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picker_entry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picker_state_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_loop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picker_terminal_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_model.cpp)

wexen_benchmark(panel_draw_benchmark
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_draw_benchmark.cpp
  LIBS wexen_picker_app)
