; The Windows installer of verluhe, made by scripts/package-windows with
; Debian's makensis: verluhe.exe and its console twin verluhe.com into
; Program Files with a Start menu entry, verluhe.scr into the system
; folder where the Screen Saver Settings dialog lists it, the folder on the
; PATH when chosen (so that `verluhe` works in cmd), and an uninstaller in
; Apps & features that removes all of it. /S installs and uninstalls
; silently, /D= sets the folder.
; Defines given by the build: VERSION, STAGE (the folder of the files),
; OUTFILE, PUBLISHER and HOMEPAGE (VERLUHE_MAINTAINER's name and
; VERLUHE_HOMEPAGE, cmake/identity.cmake).

; A 64-bit installer, as the programs are: the system folder it writes is
; the 64-bit one, and the registry its view.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"
!include "WinMessages.nsh"

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\verluhe"
; The PATH of all users: the installer installs for all of them.
!define ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

Name "Verluhe 1995"
Caption "Verluhe 1995 ${VERSION} Setup"
UninstallCaption "Verluhe 1995 ${VERSION} Uninstall"
BrandingText "Verluhe 1995 ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Verluhe"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Verluhe 1995"
VIAddVersionKey "FileDescription" "Verluhe 1995 setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "MIT License"

!define MUI_ICON "${STAGE}\verluhe.ico"
!define MUI_UNICON "${STAGE}\verluhe.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${STAGE}\wizard.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${STAGE}\wizard.bmp"
!define MUI_WELCOMEPAGE_TITLE "Verluhe 1995 ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "A self-running particle show from 1995, for a DOS PC with a VGA card, played frame for frame as it ran then: in a window, in the console and as a screensaver.$\r$\n$\r$\nClick Next to continue."
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\verluhe.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Run Verluhe 1995"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Verluhe 1995" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\verluhe.exe"
  File "${STAGE}\verluhe.com"
  File "${STAGE}\verluhe.scr"
  File "${STAGE}\README.txt"
  File "${STAGE}\CHANGELOG.txt"
  File "${STAGE}\LICENSE.txt"
  ; Where the Screen Saver Settings dialog lists screensavers: the system folder.
  SetOutPath "$SYSDIR"
  File "${STAGE}\verluhe.scr"
  SetOutPath "$INSTDIR"
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\Verluhe 1995.lnk" "$INSTDIR\verluhe.exe" "" "$INSTDIR\verluhe.exe" 0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${KEY}" "DisplayName" "Verluhe 1995"
  WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\verluhe.exe,0"
  WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

; The folder on the PATH of all users. A PATH too long for the installer's
; strings (1024 characters) is left as it is, never cut: the folder is then
; to be added by hand, and the installer says so.
Section "Add the folder to the PATH (verluhe in cmd)" SectionPath
  ClearErrors
  ; An error: no PATH, or one longer than the installer's strings.
  ReadRegStr $0 HKLM "${ENVIRONMENT}" "Path"
  StrLen $1 "$0;$INSTDIR"
  ${If} ${Errors}
  ${OrIf} $1 >= 1000
    DetailPrint "The PATH is too long to be changed here: add $INSTDIR to it yourself."
    MessageBox MB_OK|MB_ICONINFORMATION "The PATH is too long for the installer to change safely. To type verluhe in cmd, add $INSTDIR to it yourself." /SD IDOK
  ${Else}
    ; Added once: an install over an earlier one finds it there.
    ${WordReplace} ";$0;" ";$INSTDIR;" ";" "+" $2
    ${If} $2 == ";$0;"
      ${If} $0 == ""
        WriteRegExpandStr HKLM "${ENVIRONMENT}" "Path" "$INSTDIR"
      ${Else}
        WriteRegExpandStr HKLM "${ENVIRONMENT}" "Path" "$0;$INSTDIR"
      ${EndIf}
    ${EndIf}
    WriteRegDWORD HKLM "${KEY}" "AddedToPath" 1
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
SectionEnd

; What Apps & features shows as the size: what was installed, measured (in KB).
Section "-size"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${GetSize} "$SYSDIR" "/M=verluhe.scr /S=0K /G=0" $3 $1 $2
  IntOp $0 $0 + $3
  WriteRegDWORD HKLM "${KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ; The folder taken off the PATH again, when the installer put it there.
  ReadRegDWORD $0 HKLM "${KEY}" "AddedToPath"
  ${If} $0 == 1
    ClearErrors
    ReadRegStr $1 HKLM "${ENVIRONMENT}" "Path"
    ${IfNot} ${Errors}
      ; Every entry that is the folder, wherever it stands.
      ${un.WordReplace} ";$1;" ";$INSTDIR;" ";" "+" $1
      StrCpy $2 $1 1 -1
      ${If} $2 == ";"
        StrCpy $1 $1 -1
      ${EndIf}
      StrCpy $1 $1 "" 1
      WriteRegExpandStr HKLM "${ENVIRONMENT}" "Path" "$1"
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
  ${EndIf}
  ; The screensaver unselected where it was the user's chosen one.
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  StrCpy $1 $0 11 -11
  ${If} $1 == "verluhe.scr"
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${EndIf}
  ; The settings are kept unless the user asks otherwise (a silent uninstall keeps them).
  SetShellVarContext current
  ${If} ${FileExists} "$APPDATA\verluhe\*.*"
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Remove the settings of Verluhe 1995 too (the window's place and the screensaver's settings, in $APPDATA\verluhe)?" /SD IDNO IDNO keep
    RMDir /r "$APPDATA\verluhe"
    keep:
  ${EndIf}
  SetShellVarContext all
  Delete "$SMPROGRAMS\Verluhe 1995.lnk"
  Delete "$SYSDIR\verluhe.scr"
  Delete "$INSTDIR\verluhe.exe"
  Delete "$INSTDIR\verluhe.com"
  Delete "$INSTDIR\verluhe.scr"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\CHANGELOG.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
