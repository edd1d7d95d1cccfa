# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
# Lays out the folder the program runs from: the program, the libraries it loads, Qt's plugins and
# Italian translation, a qt.conf that finds them beside the program, and the licences.
# cmake -DFOLDER= -DPROGRAM= -DQT= -DCXX= -DSTRIP= -DSOURCE= -DICON= -P folder.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/platforms ${FOLDER}/styles ${FOLDER}/translations ${FOLDER}/licenses)
execute_process(COMMAND ${CXX} -print-file-name=libstdc++-6.dll OUTPUT_VARIABLE libstdcxx
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(gcc_dir ${libstdcxx} DIRECTORY)
file(COPY ${PROGRAM} ${QT}/bin/Qt6Core.dll ${QT}/bin/Qt6Gui.dll ${QT}/bin/Qt6Widgets.dll
     ${gcc_dir}/libstdc++-6.dll ${gcc_dir}/libgcc_s_seh-1.dll /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
     ${ICON} DESTINATION ${FOLDER})
file(COPY ${QT}/plugins/platforms/qwindows.dll DESTINATION ${FOLDER}/platforms)
file(COPY ${QT}/plugins/styles/qwindowsvistastyle.dll DESTINATION ${FOLDER}/styles)
file(COPY /usr/share/qt6/translations/qtbase_it.qm DESTINATION ${FOLDER}/translations)
# Without their symbols: the GCC runtime alone would be 24 MB.
file(GLOB_RECURSE binaries ${FOLDER}/*.dll ${FOLDER}/*.exe)
execute_process(COMMAND ${STRIP} --strip-unneeded ${binaries} COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${FOLDER}/qt.conf "[Paths]\nPrefix=.\nPlugins=.\nTranslations=translations\n")

# Licences: the program's, Qt's (LGPL-3, with where its source is), the compiler's runtime libraries'.
file(COPY ${SOURCE}/LICENSE DESTINATION ${FOLDER}/licenses)
file(RENAME ${FOLDER}/licenses/LICENSE ${FOLDER}/licenses/Contavel-GPL-3.0-or-later.txt)
file(COPY ${QT}/licenses/ DESTINATION ${FOLDER}/licenses/Qt)
file(COPY ${SOURCE}/windows/README-licenses.txt DESTINATION ${FOLDER}/licenses)
foreach(runtime gcc-mingw-w64-base mingw-w64-common)
  if(EXISTS /usr/share/doc/${runtime}/copyright)
    file(COPY_FILE /usr/share/doc/${runtime}/copyright ${FOLDER}/licenses/${runtime}-copyright.txt)
  endif()
endforeach()
