# Shared compile options and helpers for the station's targets.

function(station_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
    if(STATION_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# station_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per subsystem folder, include root at src/.
function(station_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    station_warnings(${name})
endfunction()

# A suite whose database tests skipped for want of the server (ZR_REQUIRE_SERVER) and where
# nothing failed is reported as skipped, not passed.
set(STATION_NO_SERVER_SKIP "SKIP +: [^\n]*No database server: .*Totals: [0-9]+ passed, 0 failed")

# station_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s])
# A Qt Test executable registered with CTest; GUI tests draw offscreen.
function(station_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test station_testsupport ${ARG_LIBS})
    station_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        SKIP_REGULAR_EXPRESSION "${STATION_NO_SERVER_SKIP}"
        LABELS "${ARG_LABELS}")
endfunction()

# station_ship_files(<sub-folder> <file>...)
# Files the station ships (pictures, sounds, the manual): laid into the build's station folder,
# the executable's folder, and installed under share/station for an installed station to copy.
function(station_ship_files sub)
    foreach(file ${ARGN})
        get_filename_component(name ${file} NAME)
        configure_file(${file} ${STATION_BUILD_FOLDER}/${sub}/${name} COPYONLY)
    endforeach()
    install(FILES ${ARGN} DESTINATION ${STATION_SHARE_DIR}/${sub})
endfunction()
