@echo off
rem collect.bat: written by the Extended Wizard of tabulix (tabassist).
rem Run it again whenever new protocols have come; the Task Scheduler can run it at set times.
rem
rem Copies every protocol (*.txt) of the source folders into this folder
rem under a name of its own: the source's number, '_' and its file name (the
rem protocols of one measuring program share their protocol number, and their
rem numbered copies would overwrite each other). Converts each copy here with
rem tabcsv, names its output after it (.csv, and tabread's table .htm) and skips a
rem protocol converted before (its copy with the same bytes and its output are
rem here). At the end tallybook makes the statistics of this folder.

setlocal EnableExtensions
set "bin=BIN\"
set "target=WORK\out\"
set header_lines=21
set converted=0
set skipped=0
set failed=0

pushd "WORK\a\" && (
  for %%F in (*.txt) do (
    set "source_path=%%~fF"
    set "source_name=%%~nxF"
    set "source_stem=%%~nF"
    call :convert 1
  )
  popd
)
pushd "WORK\b\" && (
  for %%F in (*.txt) do (
    set "source_path=%%~fF"
    set "source_name=%%~nxF"
    set "source_stem=%%~nF"
    call :convert 2
  )
  popd
)

"%bin%tallybook.exe" "%target%" >nul
echo %converted% protocols converted, %skipped% converted before, %failed% failed.
echo Statistics: %target%tallybook.htm
if %failed%==0 (exit /b 0) else exit /b 1

rem One protocol: the source's number; its path, name and name without ending
rem in source_path, source_name, source_stem.
:convert
set "name=%~1_%source_name%"
set "stem=%~1_%source_stem%"
if not exist "%target%%name%" goto copy
if not exist "%target%%stem%.csv" goto copy
fc /b "%source_path%" "%target%%name%" >nul
if errorlevel 1 goto copy
set /a skipped+=1
goto :eof
:copy
copy /y "%source_path%" "%target%%name%" >nul
if errorlevel 1 goto failed
set "number="
"%bin%tabcsv.exe" "%target%" "%name%" %header_lines% 0 >"%target%collect.number"
for /f "usebackq delims=" %%N in ("%target%collect.number") do set "number=%%N"
del "%target%collect.number"
if not exist "%target%tabcsv.csv" goto not_converted
move /y "%target%tabcsv.csv" "%target%%stem%.csv" >nul
rem The exporter's numbered copies: the file's own name stands for them.
del "%target%%number%.txt" "%target%%number%.csv" 2>nul
"%bin%tabread.exe" "%target%" "%name%" %header_lines% 0 "%target%collect.ini" >nul
if exist "%target%tabread.htm" move /y "%target%tabread.htm" "%target%%stem%.htm" >nul
set /a converted+=1
goto :eof
:not_converted
rem Through a for variable: its text is never read as commands.
for %%P in ("%source_path%") do echo not converted: %%~P 1>&2
:failed
set /a failed+=1
goto :eof
