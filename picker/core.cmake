# Favorites file and picker protocol.
# target_sources(wexen_picker PRIVATE ...)
# list(APPEND WEXEN_PICKER_TEST_SOURCES ...)
