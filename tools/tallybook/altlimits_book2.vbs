' altlimits_book2.vbs: the statistics of the current folder with the
' alternate tolerances of tallybook.ini (its Sondertoleranz lines). Runs
' tallybook_xlsm2.exe from this script's folder, else from the search path,
' waits for it and ends with its exit code.
Option Explicit
Dim shell, files, program
Set shell = WScript.CreateObject("WScript.Shell")
Set files = WScript.CreateObject("Scripting.FileSystemObject")
program = files.BuildPath(files.GetParentFolderName(WScript.ScriptFullName), "tallybook_xlsm2.exe")
If Not files.FileExists(program) Then program = "tallybook_xlsm2.exe"
WScript.Quit shell.Run("""" & program & """ --alternate", 1, True)
