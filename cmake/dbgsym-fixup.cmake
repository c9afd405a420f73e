# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS). CMake 3.25 writes the
# -dbgsym package's md5sums with the build directory's absolute paths and gives the .debug files
# the binary's mode. This rebuilds that package the way Debian's own dbgsym packages are: paths
# relative to the root, .debug files 0644, and the documentation directory a link to the main
# package's. The time stamps stay those of SOURCE_DATE_EPOCH, so it stays reproducible.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.ddeb$")
        continue()
    endif()
    set(root ${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-fixup)
    file(REMOVE_RECURSE ${root})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${root} COMMAND_ERROR_IS_FATAL ANY)

    file(STRINGS ${root}/DEBIAN/md5sums lines)
    list(TRANSFORM lines REPLACE "^([0-9a-f]+  ).*-dbgsym/" "\\1")
    list(JOIN lines "\n" lines)
    file(WRITE ${root}/DEBIAN/md5sums "${lines}\n")

    file(GLOB_RECURSE debug_files ${root}/usr/lib/debug/*.debug)
    foreach(file IN LISTS debug_files)
        file(CHMOD ${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()

    execute_process(COMMAND dpkg-deb --field ${package} Package Depends
                    OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "Package: ([^\n]+)" _ "${fields}")
    set(name ${CMAKE_MATCH_1})
    string(REGEX MATCH "Depends: ([^ \n]+)" _ "${fields}")
    file(MAKE_DIRECTORY ${root}/usr/share/doc)
    file(CREATE_LINK ${CMAKE_MATCH_1} ${root}/usr/share/doc/${name} SYMBOLIC)

    set(epoch $ENV{SOURCE_DATE_EPOCH})
    if(epoch)
        execute_process(COMMAND find ${root} -exec touch --no-dereference --date=@${epoch} {} +
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(REMOVE ${package})
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${root} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${root})
endforeach()
