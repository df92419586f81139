' assist_sheet.vbs: the Express Wizard of the tabulix dialog ("wscript assist_sheet.vbs 0|1",
' 1 for HTML-Debug). Starts tabassist.exe from this script's folder, else
' from the search path, as "tabassist sheet 0|1" (it asks on dialog pages, so its
' console window stays hidden), waits for it and ends with its exit code.
Option Explicit
Dim shell, files, program, debug
Set shell = WScript.CreateObject("WScript.Shell")
Set files = WScript.CreateObject("Scripting.FileSystemObject")
debug = "0"
If WScript.Arguments.Count > 0 Then
  If WScript.Arguments(0) = "1" Then debug = "1"
End If
program = files.BuildPath(files.GetParentFolderName(WScript.ScriptFullName), "tabassist.exe")
If Not files.FileExists(program) Then program = "tabassist.exe"
WScript.Quit shell.Run("""" & program & """ sheet " & debug, 0, True)
