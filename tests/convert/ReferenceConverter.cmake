# The plain reference converter, shared by the tests, the benchmark and the fuzz
# target. Each of those folders includes this file; the first one defines it.
if(NOT TARGET vintrel_reference)
    add_library(vintrel_reference STATIC
        ${CMAKE_CURRENT_LIST_DIR}/ReferenceConverter.h
        ${CMAKE_CURRENT_LIST_DIR}/ReferenceConverter.cpp)
    target_include_directories(vintrel_reference PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(vintrel_reference PUBLIC vintrel_core)
endif()
