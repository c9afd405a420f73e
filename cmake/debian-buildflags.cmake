# The compiler and linker flags Debian builds its packages with, as dpkg-buildflags gives them,
# with every hardening feature on: the stack protector, _FORTIFY_SOURCE, format checks, PIE and
# full RELRO (bind-now is not in dpkg's default set). The "deb" preset builds the package with it.
#
# dpkg-buildflags maps the source directory to "." in debug information and file names; the build
# directory is mapped to a fixed name too, so that the package does not depend on where it was
# built.
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND dpkg-buildflags --get ${kind}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE debian_${kind}
                    OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CMAKE_CXX_FLAGS_INIT
    "${debian_CPPFLAGS} ${debian_CXXFLAGS} -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${debian_LDFLAGS}")
