# Settings every Quorvel target shares, applied per target.
function(quorvel_configure_target target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive-)
        if(QUORVEL_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    else()
        # Implicit conversions and shadowed names too: the scanner's arithmetic mixes widths and signs.
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            # GCC 12 at -O3 warns of overlapping copies inside std::string concatenation that cannot happen.
            target_compile_options(${target} PRIVATE -Wno-restrict)
        endif()
        if(QUORVEL_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
    if(WIN32)
        # windows.h without its rarely used parts and without the min/max macros that break std::min.
        target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
    endif()
    if(QUORVEL_WITH_THREAD_SANITIZER)
        target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
        target_link_options(${target} PUBLIC -fsanitize=thread)
    endif()
    if(QUORVEL_WITH_SANITIZERS)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                 -fno-omit-frame-pointer)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()

# Makes a folder of the source tree a target's include folder, reached by its path from the source root
# ("platform/desktop.h") or by the name given after AS, without the rest of the tree: a link to the folder in
# a folder of the target's own in the build tree. So a target sees only the folders it or what it links
# exports, and an include of any other folder does not compile.
function(quorvel_include_folder target scope folder)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "AS" "")
    set(name ${folder})
    if(arg_AS)
        set(name ${arg_AS})
    endif()
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
    target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
endfunction()
