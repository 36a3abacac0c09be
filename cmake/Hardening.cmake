# The hardening that Debian builds its own packages with, as dpkg-buildflags gives it
# (everything under hardening=+all), for the program, the tests and the benchmarks alike.
#
# Only the hardening flags are taken: -O2 and -g belong to the build type, -Wdate-time and
# -ffile-prefix-map to reproducible builds (the map is made from the configuring shell's folder,
# so a debugger would no longer find the sources of a developer's build). _FORTIFY_SOURCE needs
# an optimizing build: glibc warns without one, so a Debug build goes without it.
function(vantick_harden)
    find_program(VANTICK_DPKG_BUILDFLAGS dpkg-buildflags)
    set(compile "")
    set(link "")
    set(fortify "")
    if(VANTICK_DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                        ${VANTICK_DPKG_BUILDFLAGS} --get ${kind}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            foreach(flag IN LISTS flags)
                if(flag MATCHES "^-Wl,-z,")
                    list(APPEND link ${flag})
                elseif(flag MATCHES "^-D_FORTIFY_SOURCE=")
                    set(fortify ${flag})
                elseif(flag MATCHES "^-(fstack-protector|fstack-clash-protection|fcf-protection|mbranch-protection|Wformat|Werror=format-security|fPIE$|pie$)")
                    if(kind STREQUAL LDFLAGS)
                        list(APPEND link ${flag})
                    else()
                        list(APPEND compile ${flag})
                    endif()
                endif()
            endforeach()
        endforeach()
    else()
        message(WARNING "No dpkg-buildflags: the build is hardened only as far as the compiler is by default")
    endif()
    # Newer dpkg gives it too; Debian 12's does not.
    if(NOT compile MATCHES "-fcf-protection")
        include(CheckCXXCompilerFlag)
        check_cxx_compiler_flag(-fcf-protection VANTICK_HAVE_CF_PROTECTION)
        if(VANTICK_HAVE_CF_PROTECTION)
            list(APPEND compile -fcf-protection)
        endif()
    endif()
    list(REMOVE_DUPLICATES compile)
    list(REMOVE_DUPLICATES link)
    list(JOIN compile " " shown)
    list(JOIN link " " shown_link)
    if(fortify)
        string(APPEND shown_link "; ${fortify} unless Debug")
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:${fortify}>)
    endif()
    message(STATUS "Hardening: ${shown} ${shown_link}")
    add_compile_options(${compile})
    add_link_options(${link})
endfunction()
