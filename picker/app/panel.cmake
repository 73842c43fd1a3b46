# Panel layout, drawing and the event loop.
# target_sources(wexen_picker_app PRIVATE ...)
# list(APPEND WEXEN_PICKER_APP_TEST_SOURCES ...)
