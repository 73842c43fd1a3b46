# Wire records, JSON codec, diagnostic log and path display.
# target_sources(wexen_settings_backend PRIVATE ...)
# list(APPEND WEXEN_BACKEND_TEST_SOURCES ...)
