; The Windows installer of verluhe, made by scripts/package-windows with
; Debian's makensis: verluhe.exe and its console twin verluhe.com into
; Program Files with a Start menu entry, verluhe.scr into the system
; folder where the Screen Saver Settings dialog lists it, and an
; uninstaller in Apps & features that removes all of it. /S installs and uninstalls silently.
; Defines given by the build: VERSION, STAGE (the folder of the files),
; OUTFILE.

; A 64-bit installer, as the programs are: the system folder it writes is
; the 64-bit one, and the registry its view.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "FileFunc.nsh"

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\verluhe"

Name "Verluhe 1995"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Verluhe"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Verluhe 1995"
VIAddVersionKey "FileDescription" "Verluhe 1995 setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Verluhe maintainers"
VIAddVersionKey "LegalCopyright" "MIT License"

!define MUI_ICON "${STAGE}\verluhe.ico"
!define MUI_UNICON "${STAGE}\verluhe.ico"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Verluhe 1995"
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
  WriteRegStr HKLM "${KEY}" "Publisher" "Verluhe maintainers"
  WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\verluhe.exe,0"
  WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
  ; The size Apps & features shows: what was installed, measured (in KB).
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${GetSize} "$SYSDIR" "/M=verluhe.scr /S=0K /G=0" $3 $1 $2
  IntOp $0 $0 + $3
  WriteRegDWORD HKLM "${KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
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
