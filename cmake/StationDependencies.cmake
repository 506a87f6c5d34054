# System libraries of the station, as imported targets.

# Firebird client (object API in firebird/Interface.h); Debian ships no pkg-config file.
find_path(FBCLIENT_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FBCLIENT_LIBRARY fbclient REQUIRED)
add_library(Station::fbclient INTERFACE IMPORTED)
target_include_directories(Station::fbclient SYSTEM INTERFACE ${FBCLIENT_INCLUDE_DIR})
target_link_libraries(Station::fbclient INTERFACE ${FBCLIENT_LIBRARY})

find_package(OpenSSL REQUIRED)

# cpp-httplib: use Debian's own flags, or class layouts differ from the ones it was built with.
# Only 0.11: the HTTP server overrides a private virtual of it (see ZRGatedServer).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
if(HTTPLIB_VERSION VERSION_LESS 0.11 OR NOT HTTPLIB_VERSION VERSION_LESS 0.12)
    message(FATAL_ERROR "cpp-httplib ${HTTPLIB_VERSION} found; the HTTP server needs 0.11.x")
endif()

pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)

# The service manager's notifications (sd_notify).
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)

# Spreadsheet files: the headless station reads and writes them too.
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
