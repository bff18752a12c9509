# Packages of the installed tree: on Windows a portable zip and an installer (`cpack -G ZIP`,
# `cpack -G NSIS`), elsewhere a Debian package (`cpack -G DEB`), each in the build folder. Every package
# carries the license.
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_CONTACT "Quorvel developers <quorvel@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Checks the command menu files of Half-Life engine games")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The values reach CPack as written here: the NSIS lines below carry backslashes and $ of their own, which
# would otherwise be read once more as CMake escapes (a "\r" in "$INSTDIR\readme.html" became a line break).
set(CPACK_VERBATIM_VARIABLES ON)

if(WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    # The read-me describes the programs the package holds.
    set(QUORVEL_README_WINDOW "")
    if(TARGET quorvel)
        string(JOIN "\n" QUORVEL_README_WINDOW
               ""
               "quorvel.exe is the window. Start it in the folder of a menu pack (or drop"
               "a menu file on it) and press Enter: the report box shows what is broken,"
               "line by line. Open Menu in Notepad opens the file to mend it, and Help (F1)"
               "opens readme.html. The window closes itself when Counter-Strike starts."
               "")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/README.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY
                   NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

    # A 64-bit installer for the 64-bit programs: it installs where 64-bit programs go, and it runs where
    # only 64-bit programs can (Wine on a kernel without 32-bit support).
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(CPACK_SYSTEM_NAME win64)
        set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
        set(quorvel_nsis_target "Target amd64-unicode")
    else()
        set(CPACK_SYSTEM_NAME win32)
        set(quorvel_nsis_target "Unicode true")
    endif()
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY Quorvel)
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quorvel)
    set(CPACK_NSIS_PACKAGE_NAME Quorvel)
    set(CPACK_NSIS_DISPLAY_NAME Quorvel)
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/app_icon.ico)
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/app_icon.ico)
    set(CPACK_NSIS_INSTALLED_ICON_NAME quorvel-check.exe)
    # Apps & features shows the entry with its icon, publisher, version and (above) where it lies, its size
    # and a link: the address of the window's link label when the build has one, else the help page.
    if(QUORVEL_LINK_URL)
        set(CPACK_NSIS_URL_INFO_ABOUT "${QUORVEL_LINK_URL}")
    else()
        set(CPACK_NSIS_URL_INFO_ABOUT "$INSTDIR\\readme.html")
    endif()
    set(quorvel_uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvel")
    string(JOIN "\n" quorvel_uninstall_entry_commands
           "  WriteRegStr SHCTX '${quorvel_uninstall_key}' 'InstallLocation' '$INSTDIR'"
           "  \${GetSize} '$INSTDIR' '/S=0K' $0 $1 $2"
           "  WriteRegDWORD SHCTX '${quorvel_uninstall_key}' 'EstimatedSize' $0")
    set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "${quorvel_uninstall_entry_commands}")
    # An administrator installs for all users; anyone else for themselves, without being asked to elevate.
    # The installer keeps its settings in Software\Quorvel\Quorvel; the uninstaller removes that key, and
    # here the then empty Software\Quorvel too, so that nothing is left behind.
    string(JOIN "\n" CPACK_NSIS_DEFINES
           "${quorvel_nsis_target}"
           "RequestExecutionLevel highest"
           "!include FileFunc.nsh"
           "Function un.onUninstSuccess"
           "  DeleteRegKey /ifempty SHCTX 'Software\\${CPACK_PACKAGE_VENDOR}'"
           "FunctionEnd")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    # Start menu: the window and the help page.
    if(TARGET quorvel)
        set(CPACK_PACKAGE_EXECUTABLES quorvel Quorvel)
        set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
        set(CPACK_NSIS_INSTALLED_ICON_NAME quorvel.exe)
        # "Open with" offers Quorvel for .txt files, but it never becomes what opens them: the application's
        # own key names the type it supports, and .txt only lists it; the type's default stays untouched.
        # ($\" is a quotation mark to NSIS.)
        set(quorvel_app_key "Software\\Classes\\Applications\\quorvel.exe")
        set(quorvel_open_with_key "Software\\Classes\\.txt\\OpenWithList\\quorvel.exe")
        string(JOIN "\n" CPACK_NSIS_EXTRA_INSTALL_COMMANDS
               "${quorvel_uninstall_entry_commands}"
               "  WriteRegStr SHCTX '${quorvel_app_key}' 'FriendlyAppName' 'Quorvel'"
               "  WriteRegStr SHCTX '${quorvel_app_key}\\DefaultIcon' '' '$INSTDIR\\quorvel.exe,0'"
               "  WriteRegStr SHCTX '${quorvel_app_key}\\SupportedTypes' '.txt' ''"
               "  WriteRegStr SHCTX '${quorvel_app_key}\\shell\\open\\command' '' '$\\\"$INSTDIR\\quorvel.exe$\\\" $\\\"%1$\\\"'"
               "  WriteRegStr SHCTX '${quorvel_open_with_key}' '' ''"
               "  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'")
        string(JOIN "\n" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
               "  DeleteRegKey SHCTX '${quorvel_app_key}'"
               "  DeleteRegKey SHCTX '${quorvel_open_with_key}'"
               "  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'")
    endif()
    set(CPACK_NSIS_MENU_LINKS readme.html "Quorvel Help")
else()
    # What Debian asks of every package: the copyright file and the changelog in the package's doc folder,
    # compressed as the manual pages are.
    set(quorvel_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quorvel)
    set(quorvel_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
    add_custom_command(OUTPUT ${quorvel_changelog}
                       COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/cmake/debian/changelog > ${quorvel_changelog}
                       DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog VERBATIM)
    add_custom_target(quorvel_changelog ALL DEPENDS ${quorvel_changelog})
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${quorvel_changelog} DESTINATION ${quorvel_doc_dir})

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY quorvel)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # Shared-library dependencies come from the binaries themselves; xdg-open is started by name.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
    # CPack puts the summary above this, the extended description.
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Quorvel checks the command menu file (commandmenu.txt) of Half-Life engine
games, Counter-Strike first, and tells you line by line what is broken:
quotation marks that do not pair up, stray text between the quoted strings,
and curly brackets that do not balance.
.
The package holds the desktop window quorvel and the command-line checker
quorvel-check, which prints the same report or one line per finding for
editors and scripts.")
endif()

include(CPack)
