# Helpers that keep the per-folder build files short.

# The program's libraries are static; the test tree builds them shared
# (KESTRIN_SHARED_LIBS), so that its many test programs do not each carry a
# copy of the program.
if(KESTRIN_SHARED_LIBS)
  set(KESTRIN_LIBRARY_TYPE SHARED)
else()
  set(KESTRIN_LIBRARY_TYPE STATIC)
endif()

# moc reads every header a source includes, to learn its macros. The
# standard library's and the system's headers (the compiler's own include
# folders) define none that moc needs, and reading them was half of moc's
# time: moc runs through a small script that leaves those folders out.
get_target_property(KESTRIN_MOC_REAL Qt6::moc LOCATION)
set(KESTRIN_MOC_SKIPPED "--no-folder-to-skip")
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  string(APPEND KESTRIN_MOC_SKIPPED "|'-I${dir}'")
endforeach()
configure_file("${CMAKE_CURRENT_LIST_DIR}/moc-lean.sh.in" "${PROJECT_BINARY_DIR}/moc-lean" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(KESTRIN_MOC "${PROJECT_BINARY_DIR}/moc-lean")

# kestrin_engine_library(NAME DIR [DEPS ...])
# A library of every .cpp directly in DIR. Engine code gets no Qt
# include path, so a stray Qt include fails to compile.
function(kestrin_engine_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} ${KESTRIN_LIBRARY_TYPE} ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# kestrin_ui_library(NAME DIR [DEPS ...])
# A library of the windows in DIR (.cpp files and their forms).
function(kestrin_ui_library name dir)
  # Headers are listed too, so that moc sees every Q_OBJECT class even when
  # files are added to an existing build folder.
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  if(NOT sources)
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} ${KESTRIN_LIBRARY_TYPE} ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOMOC_EXECUTABLE "${KESTRIN_MOC}" AUTOUIC ON
    AUTOUIC_SEARCH_PATHS "${PROJECT_SOURCE_DIR}/resources/forms")
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARGN})
endfunction()

# kestrin_gtest(NAME DIR [DEPS ...])
# One GoogleTest program of every *_test.cpp in DIR; each test case becomes
# a ctest test.
function(kestrin_gtest name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE kestrin_test_support GTest::gtest GTest::gmock GTest::gtest_main ${ARGN})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "KESTRIN_SOURCE_DIR=${PROJECT_SOURCE_DIR};QT_QPA_PLATFORM=offscreen")
endfunction()
