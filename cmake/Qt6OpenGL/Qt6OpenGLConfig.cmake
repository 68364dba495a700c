# Stands in for Qt6OpenGL's CMake package where the runtime library is installed without it (Debian 12's
# qt6-charts-dev needs it but does not pull in libqt6opengl6-dev). Qt Charts only links the library.
if(NOT TARGET Qt6::OpenGL)
    find_library(KIVU_QT6_OPENGL_LIBRARY NAMES Qt6OpenGL libQt6OpenGL.so.6 REQUIRED)
    get_target_property(_kivu_gui_includes Qt6::Gui INTERFACE_INCLUDE_DIRECTORIES)
    list(GET _kivu_gui_includes 0 _kivu_qt_include)
    get_filename_component(_kivu_qt_include "${_kivu_qt_include}" DIRECTORY)
    add_library(Qt6::OpenGL SHARED IMPORTED)
    set_target_properties(Qt6::OpenGL PROPERTIES IMPORTED_LOCATION "${KIVU_QT6_OPENGL_LIBRARY}"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${_kivu_qt_include}/QtOpenGL"
                                                 INTERFACE_LINK_LIBRARIES Qt6::Gui)
endif()
if(NOT TARGET Qt::OpenGL)
    add_library(Qt::OpenGL INTERFACE IMPORTED)
    set_target_properties(Qt::OpenGL PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::OpenGL)
endif()
set(Qt6OpenGL_FOUND TRUE)
