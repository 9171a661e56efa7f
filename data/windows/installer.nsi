; The per-user installer of the Windows program, made by scripts/windows-package.sh:
;   makensis -DVERSION=1.1.0.1 -DSTAGE=folder -DICON=file.ico -DOUTFILE=setup.exe installer.nsi
; No administrator rights: the program goes under the user's own programs
; folder, its entry into the user's Start menu and the user's list of
; installed programs. Uninstalling leaves the user's settings where they are.
; A 64-bit installer for the 64-bit program, which also runs where only a
; 64-bit wine is.
Target amd64-unicode
!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vintrel"

Name "Vintrel"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Vintrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Vintrel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages speak the user's UI language when it is Japanese, English otherwise
; (the first language is the one a language without pages of its own gets).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Vintrel"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Vintrel Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Oskaby"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Oskaby"

Section
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${STAGE}\Vintrel.exe"
    File "${STAGE}\vintrel-convert.exe"
    File "${STAGE}\README.md"
    File "${STAGE}\COPYRIGHT.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Vintrel.lnk" "$INSTDIR\Vintrel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vintrel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Oskaby"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vintrel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Vintrel.lnk"
    Delete "$INSTDIR\Vintrel.exe"
    Delete "$INSTDIR\vintrel-convert.exe"
    Delete "$INSTDIR\README.md"
    Delete "$INSTDIR\COPYRIGHT.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The settings under HKCU\Software\Oskaby\Vintrel stay for a later install.
SectionEnd
