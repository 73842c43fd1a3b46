# Favorites file and picker protocol.
target_sources(wexen_picker PRIVATE
  error.cpp
  utf8.cpp
  unicode_text.cpp
  favorites.cpp
  favorites_toml.cpp
  socket.cpp
  protocol.cpp
  reader.cpp)
list(APPEND WEXEN_PICKER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/favorites_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channel_test.cpp)
