# import ratolin: the engine as an extension module of Debian's python3,
# built from pybind11's headers where python3-dev and pybind11-dev are
# installed, and skipped with a notice where not. The module links the rooms
# of `python` in src/rooms.txt, so those are built position independent.
option(RATOLIN_PYTHON "Build the Python module (needs python3-dev and pybind11-dev)" ON)
set(RATOLIN_PYTHON_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The interpreter the Python module is built for")

if(EMSCRIPTEN)
  return()
endif()
# make bench's figures of ratolin.table, where the module is built.
add_custom_target(bench_python)

# Every static library the module links, itself position independent (on
# every build, so the programs are built alike with or without the module),
# with no semantic interposition, so the code the programs link stays as fast.
ratolin_room_links(python python_uses)
set(todo ${python_uses})
set(seen "")
while(todo)
  list(POP_FRONT todo lib)
  if(lib IN_LIST seen OR NOT TARGET ${lib})
    continue()
  endif()
  list(APPEND seen ${lib})
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${lib} PRIVATE -fno-semantic-interposition)
  endif()
  get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
  if(deps)
    list(APPEND todo ${deps})
  endif()
endwhile()

set(ratolin_python_missing "")
if(NOT RATOLIN_PYTHON)
  return()
endif()
# A sanitized module runs in an interpreter that is not: GCC's runtimes are
# preloaded, and the interpreter's own memory left at exit is no leak of ours.
set(RATOLIN_PYTHON_ENV "")
set(RATOLIN_PYTHON_PRELOAD "")
if(RATOLIN_FUZZ OR (RATOLIN_SANITIZE AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
  message(NOTICE "The Python module is not built in this sanitized build (GCC's ASan runtime is preloaded for it)")
  return()
elseif(RATOLIN_SANITIZE)
  # The C++ runtime too, which the interpreter does not link: ASan finds the
  # real __cxa_throw only in what is loaded when it starts.
  foreach(runtime libasan.so libstdc++.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(APPEND RATOLIN_PYTHON_PRELOAD " ${path}")
  endforeach()
  string(STRIP "${RATOLIN_PYTHON_PRELOAD}" RATOLIN_PYTHON_PRELOAD)
  set(RATOLIN_PYTHON_ENV "LD_PRELOAD=${RATOLIN_PYTHON_PRELOAD}" "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
if(NOT EXISTS ${RATOLIN_PYTHON_EXECUTABLE})
  set(ratolin_python_missing "no ${RATOLIN_PYTHON_EXECUTABLE}")
else()
  execute_process(
    COMMAND ${RATOLIN_PYTHON_EXECUTABLE} -c
            "import sysconfig as s; print(s.get_paths()['include']); print(s.get_config_var('EXT_SUFFIX')); print(s.get_config_var('VERSION'))"
    OUTPUT_VARIABLE python_facts OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE python_rc)
  string(REPLACE "\n" ";" python_facts "${python_facts}")
  list(LENGTH python_facts n)
  if(NOT python_rc EQUAL 0 OR NOT n EQUAL 3)
    set(ratolin_python_missing "${RATOLIN_PYTHON_EXECUTABLE} does not say where its headers are")
  else()
    list(GET python_facts 0 RATOLIN_PYTHON_INCLUDE)
    list(GET python_facts 1 RATOLIN_PYTHON_SUFFIX)
    list(GET python_facts 2 RATOLIN_PYTHON_VERSION)
    find_path(RATOLIN_PYBIND11_INCLUDE pybind11/pybind11.h)
    if(NOT EXISTS ${RATOLIN_PYTHON_INCLUDE}/Python.h)
      set(ratolin_python_missing "no Python.h for ${RATOLIN_PYTHON_EXECUTABLE} (python3-dev)")
    elseif(NOT RATOLIN_PYBIND11_INCLUDE)
      set(ratolin_python_missing "no pybind11 headers (pybind11-dev)")
    endif()
  endif()
endif()
if(ratolin_python_missing)
  if(RATOLIN_TESTS AND RATOLIN_TESTS_REQUIRED)
    message(FATAL_ERROR "the tests need the Python module: ${ratolin_python_missing} (scripts/bootstrap.sh test)")
  endif()
  message(NOTICE "The Python module is not built: ${ratolin_python_missing} (scripts/bootstrap.sh build installs it)")
  return()
endif()

file(GLOB python_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/python/*.cpp)
set(RATOLIN_PYTHON_DIR ${PROJECT_BINARY_DIR}/python)
add_library(ratolin-python MODULE ${python_sources})
target_include_directories(ratolin-python SYSTEM PRIVATE ${RATOLIN_PYTHON_INCLUDE} ${RATOLIN_PYBIND11_INCLUDE})
target_link_libraries(ratolin-python PRIVATE ${python_uses})
target_compile_definitions(ratolin-python PRIVATE RATOLIN_VERSION="${RATOLIN_VERSION}"
                                                  RATOLIN_LOCALEDIR="${CMAKE_INSTALL_LOCALEDIR}")
# Linked against no libpython: the interpreter that loads it has its symbols.
set_target_properties(ratolin-python PROPERTIES
  OUTPUT_NAME ratolin PREFIX "" SUFFIX "${RATOLIN_PYTHON_SUFFIX}"
  LIBRARY_OUTPUT_DIRECTORY ${RATOLIN_PYTHON_DIR}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# The typing stubs, a PEP 561 stub package beside the module: their
# attributes are the module's own keys, so they follow the column table.
set(ratolin_python_stub ${RATOLIN_PYTHON_DIR}/ratolin-stubs/__init__.pyi)
add_custom_command(
  OUTPUT ${ratolin_python_stub}
  COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${RATOLIN_PYTHON_DIR} ${RATOLIN_PYTHON_ENV}
          ${RATOLIN_PYTHON_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tools/python_stub.py
          ${PROJECT_SOURCE_DIR}/src/python/ratolin.pyi.in ${ratolin_python_stub}
  DEPENDS ratolin-python ${PROJECT_SOURCE_DIR}/src/python/ratolin.pyi.in ${PROJECT_SOURCE_DIR}/tools/python_stub.py
  COMMENT "Writing the Python module's typing stubs" VERBATIM)
add_custom_target(ratolin-python-stub ALL DEPENDS ${ratolin_python_stub})
add_dependencies(bench_python ratolin-python)

# Into the interpreter's own directory for the prefix, decided when the
# install runs (make install PREFIX=... chooses it then): Debian's
# dist-packages for /usr and /usr/local, site-packages for any other.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(ratolin_python_dir lib/python3/dist-packages)
  elseif(CMAKE_INSTALL_PREFIX STREQUAL \"/usr/local\")
    set(ratolin_python_dir lib/python${RATOLIN_PYTHON_VERSION}/dist-packages)
  else()
    set(ratolin_python_dir lib/python${RATOLIN_PYTHON_VERSION}/site-packages)
  endif()" COMPONENT python)
install(TARGETS ratolin-python LIBRARY DESTINATION "\${ratolin_python_dir}" COMPONENT python)
install(FILES ${ratolin_python_stub} DESTINATION "\${ratolin_python_dir}/ratolin-stubs" COMPONENT python)
