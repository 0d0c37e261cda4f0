# Build time. Most of a clean build is the compiler reading the same large
# third-party headers again for every file (Qt, GoogleTest, CLI11, JSON):
# the targets with many files get them precompiled once per target.
# QX17_PCH=OFF builds without, which also shows a file that forgot an include.
#
# The test programs' own code is also compiled with less optimisation (below).
# Included at the end of the top-level CMakeLists.txt, once every target exists.

option(QX17_PCH "Precompile the large third-party headers of the big targets" ON)

set(_qx17_std_headers
  <algorithm> <array> <cstdint> <filesystem> <functional> <map> <memory> <optional> <set>
  <string> <string_view> <utility> <vector>)
set(_qx17_test_headers <gtest/gtest.h> <gmock/gmock.h>)
set(_qx17_qt_headers
  <QApplication> <QColor> <QDialog> <QEvent> <QFont> <QImage> <QKeyEvent> <QMouseEvent>
  <QObject> <QPainter> <QPixmap> <QPoint> <QRect> <QString> <QStringList> <QTimer> <QWidget>)
set(_qx17_cli_headers <CLI/CLI.hpp> <nlohmann/json.hpp>)

# ccache reuses objects built against a precompiled header only when told the
# header's time stamps and the compiler's own defines may be trusted.
function(_qx17_precompile target)
  if(NOT TARGET ${target})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without it clang stamps the header's time into the .pch and refuses a
    # .pch that ccache brings back.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()

if(QX17_PCH)
  _qx17_precompile(qx17core ${_qx17_std_headers})
  _qx17_precompile(qx17cli ${_qx17_std_headers} ${_qx17_cli_headers})
  _qx17_precompile(qx17gui ${_qx17_std_headers} ${_qx17_qt_headers})
  _qx17_precompile(qx17_core_tests ${_qx17_std_headers} ${_qx17_test_headers})
  _qx17_precompile(qx17_desktop_tests ${_qx17_std_headers} ${_qx17_test_headers})
  _qx17_precompile(qx17_cli_tests ${_qx17_std_headers} ${_qx17_test_headers} ${_qx17_cli_headers})
  _qx17_precompile(qx17_gui_tests ${_qx17_std_headers} ${_qx17_test_headers} ${_qx17_qt_headers} <QTest>)
endif()

# The test programs' own code (the cases, GoogleTest's expansions) is compiled
# with -O1 in the optimised builds: it costs the compiler about 40 % less than
# -O2, and the libraries under test keep their build type's optimisation, so
# the tests still run the code as it ships. Independent of QX17_PCH.
foreach(_target qx17_core_tests qx17_desktop_tests qx17_cli_tests qx17_gui_tests qx17_packaging_tests)
  if(TARGET ${_target})
    target_compile_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)
  endif()
endforeach()
