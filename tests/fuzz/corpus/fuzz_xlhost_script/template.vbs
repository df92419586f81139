Option Explicit
DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook
Dim Outputfile
Outputfile="/tmp/qv2excel.xls"
Set objXLApp = WScript.CreateObject ("Excel.Application")
Set objXlWorkbook = objXlApp.Workbooks.Open(Outputfile)
Set objXlSheet = objXlWorkbook.Sheets("Messwerte")
Set objXlActiveWorkbook =objXlApp.ActiveWorkbook
objXlSheet.Cells(3, 2).Value = "x"
objXlSheet.Cells(1048576, 16384).Value = 1.5
objXlActiveWorkbook.Save
objXlWorkbook.Close
objXlApp.Quit
WScript.Quit
