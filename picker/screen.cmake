# Grid shapes and the terminal layer.
# target_sources(wexen_picker PRIVATE ...)
# list(APPEND WEXEN_PICKER_TEST_SOURCES ...)
