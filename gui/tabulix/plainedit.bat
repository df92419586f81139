@echo off
rem plainedit.bat: the Batch-Editor of the tabulix dialog. Lists the batch
rem files of the current folder (*.bat, *.cmd) and opens the chosen one in
rem Notepad (or in the editor that TABULIX_EDITOR names).
rem
rem The dialog starts it minimised; it then starts itself again in a console
rem window of its own, which shows the list, and waits for it. "plainedit.bat
rem /list" lists and asks in the console it runs in.
setlocal EnableExtensions
if /i "%~1"=="/list" goto list
start "Batch-Editor" /wait "%COMSPEC%" /c ""%~f0" /list"
goto :eof

:list
setlocal EnableDelayedExpansion
if not defined TABULIX_EDITOR set "TABULIX_EDITOR=notepad.exe"
set count=0
echo.
echo Batch files in %CD%
echo.
for %%F in (*.bat *.cmd) do (
  set /a count+=1
  set "file_!count!=%%F"
  echo   !count!  %%F
)
if %count%==0 (
  echo No batch files ^(*.bat, *.cmd^) in %CD%.
  pause
  goto :eof
)

:ask
set "choice="
echo.
set /p "choice=Number of the file to edit (Enter: none): "
if not defined choice goto :eof
rem The answer counts only as a number (set /a reads the variable, never
rem runs it); one that is not the number's own text names no file.
set "number=0"
set /a "number=choice" 2>nul
if not "!number!"=="!choice!" goto nofile
if !number! LSS 1 goto nofile
if !number! GTR !count! goto nofile
set "chosen=!file_%number%!"
"%TABULIX_EDITOR%" "!chosen!"
goto :eof

:nofile
echo No file !choice!.
goto ask
