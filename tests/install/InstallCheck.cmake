# Installs the build into a temporary prefix, checks what landed there and starts the installed kivu-cli; then
# builds the Debian package and checks its contents and declared dependencies.
#   cmake -DBUILD_DIR=... -DEXPECTED_VERSION=... -P InstallCheck.cmake
set(prefix ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${prefix})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(f bin/kivu bin/kivu-cli share/applications/kivu.desktop share/icons/hicolor/scalable/apps/kivu.svg
          share/kivu/database/README.md share/kivu/database/bank/01_app_tables.sql
          share/kivu/database/bank/02_report_tables.sql share/kivu/database/bank/03_reference_tables.sql
          share/kivu/database/bank/04_functions.sql share/kivu/database/bank/05_views.sql
          share/kivu/database/demo/01_core_tables.sql share/kivu/database/demo/07_demo_data.sql
          share/kivu/database/demo/08_demo_transaksi.sql)
    if(NOT EXISTS ${prefix}/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()
# The demo scripts run in file-name order: no two share a number, the data after every table.
file(GLOB demo RELATIVE ${prefix}/share/kivu/database/demo ${prefix}/share/kivu/database/demo/*.sql)
list(SORT demo)
string(REPLACE ";" " " demo_order "${demo}")
if(NOT demo_order STREQUAL "01_core_tables.sql 02_app_tables.sql 03_report_tables.sql 04_reference_tables.sql \
05_functions.sql 06_views.sql 07_demo_data.sql 08_demo_transaksi.sql")
    message(FATAL_ERROR "demo scripts out of order: ${demo_order}")
endif()
foreach(f 01_app_tables 02_report_tables 03_reference_tables)
    file(READ ${prefix}/share/kivu/database/bank/${f}.sql text)
    if(NOT text MATCHES "CREATE TABLE IF NOT EXISTS")
        message(FATAL_ERROR "${f}.sql would replace a bank's tables")
    endif()
    # Only the script's own staging tables are ever dropped.
    string(REGEX MATCHALL "DROP TABLE[^;]*" drops "${text}")
    foreach(drop ${drops})
        if(NOT drop MATCHES "_baru$")
            message(FATAL_ERROR "${f}.sql drops a table: ${drop}")
        endif()
    endforeach()
endforeach()
file(READ ${prefix}/share/applications/kivu.desktop desktop)
if(NOT desktop MATCHES "\nExec=kivu\n" OR NOT desktop MATCHES "\nIcon=kivu\n")
    message(FATAL_ERROR "desktop entry does not start kivu with its icon:\n${desktop}")
endif()

# Started from the prefix, away from the build tree.
run(${prefix}/bin/kivu-cli --version)
if(NOT out STREQUAL "kivu-cli ${EXPECTED_VERSION}\n")
    message(FATAL_ERROR "installed kivu-cli --version printed '${out}'")
endif()
# The installed program itself, as far as its login window.
run(${CMAKE_CURRENT_LIST_DIR}/start-kivu.sh ${prefix} ${EXPECTED_VERSION})
message(STATUS "${out}")

set(packages ${BUILD_DIR}/package-check)
file(REMOVE_RECURSE ${packages})
run(${CMAKE_CPACK_COMMAND} -G DEB -B ${packages} --config ${BUILD_DIR}/CPackConfig.cmake)
file(GLOB deb ${packages}/*.deb)
if(NOT deb)
    message(FATAL_ERROR "cpack made no .deb")
endif()
run(dpkg-deb -f ${deb} Package Version Depends)
foreach(expected "Package: kivu" "Version: ${EXPECTED_VERSION}" libqt6widgets6 libqt6charts6 libqt6sql6-mysql
                 libmariadb3 libssl3)
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package's control lacks ${expected}:\n${out}")
    endif()
endforeach()
# Every library the programs and the plugins Qt loads for them name comes with what Depends brings.
string(REPLACE "," ";" plugins "${PLUGINS}")
run(${CMAKE_CURRENT_LIST_DIR}/check-depends.sh ${deb} ${prefix}/bin/kivu ${prefix}/bin/kivu-cli ${plugins})
run(dpkg-deb -c ${deb})
foreach(expected ./usr/bin/kivu ./usr/bin/kivu-cli ./usr/share/applications/kivu.desktop
                 ./usr/share/kivu/database/bank/01_app_tables.sql)
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${expected}:\n${out}")
    endif()
endforeach()
file(REMOVE_RECURSE ${prefix} ${packages})
