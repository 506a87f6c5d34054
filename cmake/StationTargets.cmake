# Shared compile options and helpers for the station's targets.

# STATION_SANITIZE=thread, or address,undefined: every target of the build is instrumented, and
# the tests run with the options and suppressions of tests/sanitizers (the system libraries are
# not instrumented). A finding fails the test.
set(STATION_SANITIZE "" CACHE STRING "Sanitizers to build with: thread, or address,undefined")
set(STATION_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8")
if(STATION_SANITIZE)
    add_compile_options(-fsanitize=${STATION_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${STATION_SANITIZE})
    set(vSupp ${PROJECT_SOURCE_DIR}/tests/sanitizers)
    if(STATION_SANITIZE MATCHES "thread")
        list(APPEND STATION_TEST_ENVIRONMENT
            # The lock-order detector is off: the embedded database engine nests more locks than
            # it can follow (and a process stopped by it inside the engine leaves the engine's
            # shared lock files locked). A child forked by a threaded process may start threads.
            "TSAN_OPTIONS=suppressions=${vSupp}/tsan.supp:detect_deadlocks=0:die_after_fork=0:history_size=4")
    endif()
    if(STATION_SANITIZE MATCHES "address")
        list(APPEND STATION_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1"
            "LSAN_OPTIONS=suppressions=${vSupp}/lsan.supp:print_suppressions=0")
    endif()
    if(STATION_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=all)
        list(APPEND STATION_TEST_ENVIRONMENT
            "UBSAN_OPTIONS=suppressions=${vSupp}/ubsan.supp:print_stacktrace=1:halt_on_error=1")
    endif()
endif()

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
    if(name IN_LIST STATION_THREAD_SUITES)
        list(APPEND ARG_LABELS threads)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(STATION_SANITIZE)
        # Instrumented code runs several times slower; the time-outs only catch a hang.
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "${STATION_TEST_ENVIRONMENT}"
        SKIP_REGULAR_EXPRESSION "${STATION_NO_SERVER_SKIP}"
        LABELS "${ARG_LABELS}")
endfunction()

# station_ship_files(<sub-folder> <file>...)
# Files the station ships (pictures, sounds, the manual): laid into the build's station folder,
# the executable's folder, and installed under share/station for every station folder to copy.
# Each is listed with its SHA-256 in the manifest station_ship_manifest() writes.
function(station_ship_files sub)
    foreach(file ${ARGN})
        get_filename_component(name ${file} NAME)
        configure_file(${file} ${STATION_BUILD_FOLDER}/${sub}/${name} COPYONLY)
        file(SHA256 ${CMAKE_CURRENT_SOURCE_DIR}/${file} hash)
        set_property(GLOBAL APPEND PROPERTY STATION_SHIPPED "${hash}  ${sub}/${name}")
    endforeach()
    install(FILES ${ARGN} DESTINATION ${STATION_SHARE_DIR}/${sub})
endfunction()

# station_ship_manifest(<earlier>)
# shipped.sha256 (sha256sum's format) beside the shipped files: which files a station folder
# receives, and what each is, so that an upgrade can tell a user's change from an old version.
# <earlier> lists the versions shipped before (shipped-earlier.sha256), for station folders
# that have no record of what they received.
function(station_ship_manifest earlier)
    get_property(lines GLOBAL PROPERTY STATION_SHIPPED)
    list(JOIN lines "\n" text)
    file(CONFIGURE OUTPUT ${STATION_BUILD_FOLDER}/shipped.sha256 CONTENT "${text}\n" @ONLY)
    configure_file(${earlier} ${STATION_BUILD_FOLDER}/shipped-earlier.sha256 COPYONLY)
    install(FILES ${STATION_BUILD_FOLDER}/shipped.sha256 ${STATION_BUILD_FOLDER}/shipped-earlier.sha256
        DESTINATION ${STATION_SHARE_DIR})
endfunction()
