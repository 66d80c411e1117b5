# Helpers that keep the per-folder build files short.

# The program's libraries are static; the test tree builds them shared
# (KESTRIN_SHARED_LIBS), so that its many test programs do not each carry a
# copy of the program.
if(KESTRIN_SHARED_LIBS)
  set(KESTRIN_LIBRARY_TYPE SHARED)
else()
  set(KESTRIN_LIBRARY_TYPE STATIC)
endif()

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
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON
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
