# Backend process, frame exchange and requests.
# target_sources(wexen_settings_backend PRIVATE ...)
# list(APPEND WEXEN_BACKEND_TEST_SOURCES ...)
