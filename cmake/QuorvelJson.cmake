# quorvel_json: the header-only JSON library Debian ships (nlohmann-json3-dev), for native and cross builds
# alike. A cross build must not search the build machine's /usr/include, where the C library's headers
# would be taken for the target's; so it gets a folder of its own that links to nlohmann/ alone.
if(TARGET quorvel_json)
    return()
endif()
add_library(quorvel_json INTERFACE)
if(NOT CMAKE_CROSSCOMPILING)
    find_package(nlohmann_json 3.10 REQUIRED CONFIG)
    target_link_libraries(quorvel_json INTERFACE nlohmann_json::nlohmann_json)
    return()
endif()
find_path(QUORVEL_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH)
if(NOT QUORVEL_NLOHMANN_JSON_INCLUDE_DIR)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
set(quorvel_json_dir ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${quorvel_json_dir})
file(CREATE_LINK ${QUORVEL_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann ${quorvel_json_dir}/nlohmann SYMBOLIC)
target_include_directories(quorvel_json SYSTEM INTERFACE ${quorvel_json_dir})
